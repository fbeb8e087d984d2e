#include "boardsim/BoardSearch.h"

#include <chrono>
#include <cmath>
#include <algorithm>
#include <queue>
#include <unordered_set>

#include "boardsim/BoardSimulation.h"

namespace Tallowick {

namespace {

struct Node {
    int parent = -1;
    SearchStep step;
    int depth = 0;
    int planksLeft = 0;
    int waiting = 0;                      // moves of this board still in the frontier
    std::vector<BoardSnapshot> boards;    // one per seed; dropped once every move is tried
};

struct Pending {
    int parent = 0;
    int from = 0, to = 0;
    int planksLeft = 0, depth = 0;
    long seq = 0;
    // Fewest planks first, then the shallowest (short solutions), then oldest.
    bool operator<(const Pending& o) const {
        if (planksLeft != o.planksLeft) return planksLeft > o.planksLeft;
        if (depth != o.depth) return depth > o.depth;
        return seq > o.seq;
    }
};

struct KeyHash {
    std::size_t operator()(const std::vector<int>& k) const {
        uint64_t h = 1469598103934665603ull;
        for (int v : k) {
            h ^= static_cast<uint32_t>(v);
            h *= 1099511628211ull;
        }
        return static_cast<std::size_t>(h);
    }
};

// A child's generator: the same for the same parent and move, whatever the order of the search.
uint64_t ChildSeed(uint64_t seed, int parent, int from, int to) {
    uint64_t h = seed ^ 0x9E3779B97F4A7C15ull;
    for (uint64_t v : {static_cast<uint64_t>(parent), static_cast<uint64_t>(from), static_cast<uint64_t>(to)}) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
    }
    return h;
}

}  // namespace

int ToFrames(float seconds) {
    return std::max(1, static_cast<int>(std::lround(seconds / (1.0f / 60.0f))));
}

bool PlayMove(BoardSimulation& board, const MoveTiming& t, SearchStep& step, bool measure) {
    if (!board.HoleHasScrew(step.from) || board.HoleHasScrew(step.to)) return false;
    // The tap on the screw is a frame, the gap the rest; the tap on the hole is routed after its frame's step.
    board.Step(ToFrames(t.selectGap) + 1);
    if (!board.Move(step.from, step.to)) return false;
    if (measure) {
        const int start = board.Frame();
        board.Settle(ToFrames(t.minSettle), ToFrames(t.maxSettle));
        if (!board.StageComplete()) board.Step(ToFrames(t.afterSettle));
        step.waitFrames = board.Frame() - start;
    } else {
        board.Step(step.waitFrames);
    }
    return true;
}

SearchResult SearchBoard(std::span<const BoardSnapshot> starts, const SearchOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - began).count(); };
    SearchResult result;
    const std::size_t lines = std::min(starts.size(), options.seeds.size());
    if (lines == 0) return result;

    BoardSimulation board;
    std::vector<Node> nodes;
    std::unordered_set<std::vector<int>, KeyHash> seen;
    std::priority_queue<Pending> frontier;
    long seq = 0;
    const auto cancelled = [&] { return options.cancel && options.cancel->load(std::memory_order_relaxed); };

    std::vector<int> key;
    const auto addKey = [&](bool first) {
        if (first) key.clear();
        const std::vector<int> k = board.Key();
        key.insert(key.end(), k.begin(), k.end());
        key.push_back(-2);
    };
    const auto expand = [&](int index) {
        Node& n = nodes[static_cast<std::size_t>(index)];
        const auto moves = board.CandidateMoves();
        if (moves.empty()) ++result.deadEnds;
        for (const auto& [from, to] : moves)
            frontier.push({index, from, to, n.planksLeft, n.depth, seq++});
        n.waiting = static_cast<int>(moves.size());
        if (n.waiting == 0) n.boards.clear();
    };

    Node root;
    bool cleared = true;
    for (std::size_t i = 0; i < lines; ++i) {
        if (!board.Restore(starts[i])) return result;
        addKey(i == 0);
        cleared = cleared && board.StageComplete();
        root.planksLeft = std::max(root.planksLeft, board.PlanksLeft());
        root.boards.push_back(starts[i]);
    }
    nodes.push_back(std::move(root));
    seen.insert(key);
    int solvedAt = cleared ? 0 : -1;
    if (solvedAt < 0) expand(0);
    result.noMoveAtStart = solvedAt < 0 && frontier.empty();

    double nextProgress = options.progressEvery;
    std::vector<BoardSnapshot> reached(lines);
    while (solvedAt < 0 && !frontier.empty()) {
        const double now = elapsed();
        if (static_cast<int>(nodes.size()) >= options.maxStates || now > options.maxSeconds) break;
        if (cancelled()) {
            result.cancelled = true;
            break;
        }
        if (options.progress && now >= nextProgress) {
            nextProgress = now + options.progressEvery;
            options.progress(static_cast<int>(nodes.size()), frontier.size(), now);
        }
        const Pending p = frontier.top();
        frontier.pop();
        ++result.movesTried;
        SearchStep step{p.from, p.to, 0};
        bool ok = true;
        cleared = true;
        int planksLeft = 0;
        for (std::size_t i = 0; i < lines && ok; ++i) {
            board.Restore(nodes[static_cast<std::size_t>(p.parent)].boards[i]);
            board.Reseed(ChildSeed(options.seeds[i], p.parent, p.from, p.to));
            ok = PlayMove(board, options.timing, step, i == 0);
            if (!ok) break;
            addKey(i == 0);
            cleared = cleared && board.StageComplete();
            planksLeft = std::max(planksLeft, board.PlanksLeft());
            reached[i] = board.Snapshot();
        }
        Node& parent = nodes[static_cast<std::size_t>(p.parent)];
        if (--parent.waiting == 0) parent.boards.clear();
        if (!ok || !seen.insert(key).second) continue;
        Node child;
        child.parent = p.parent;
        child.step = step;
        child.depth = p.depth + 1;
        child.planksLeft = planksLeft;
        child.boards = reached;
        nodes.push_back(std::move(child));
        const int index = static_cast<int>(nodes.size()) - 1;
        if (cleared) {
            solvedAt = index;
            break;
        }
        // The moves are read on the last line's board; one another line refuses fails when it is tried.
        expand(index);
    }

    result.statesExplored = static_cast<int>(nodes.size());
    result.exhausted = solvedAt < 0 && frontier.empty() && !result.cancelled;
    if (solvedAt >= 0) {
        result.solved = true;
        for (int i = solvedAt; i > 0; i = nodes[static_cast<std::size_t>(i)].parent)
            result.path.push_back(nodes[static_cast<std::size_t>(i)].step);
        std::reverse(result.path.begin(), result.path.end());
    }
    result.seconds = elapsed();
    return result;
}

}  // namespace Tallowick
