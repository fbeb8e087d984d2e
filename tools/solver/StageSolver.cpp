// The stage is built once per seed on the headless board and settled; the search then runs on board
// simulations restored from those starts. The older search, which reaches each child by building the stage
// again and replaying the moves that lead to it, stays as the peer of the speed figures.
#include "tools/solver/StageSolver.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <queue>
#include <set>
#include <unordered_set>

#include "board/StageLoader.h"
#include "boardsim/BoardRules.h"
#include "boardsim/BoardSnapshot.h"
#include "leveldata/StageData.h"
#include "tools/solver/BoardSim.h"

namespace Tallowick {

namespace {

// waitFrames counts the frames after the second tap; it is 0 until Apply measures it.
struct Step {
    int from = 0, to = 0, waitFrames = 0;
};

// One board reached by the replaying search, held as a link in a tree. The root is index 0 with
// parent -1 and an unused step; elsewhere step is the move that leads here from the parent. The
// board itself is not stored, which is why reaching a node again means replaying its path.
struct Node {
    int parent = -1;
    Step step;
    int depth = 0;
    int planksLeft = 0;
};

using BoardRules::Candidate;
using BoardRules::KeyHash;

// The build and the wait before the first move; `measure` settles, otherwise waits the given frames.
bool Start(BoardSim& board, const StageData& stage, uint64_t seed, const MoveTiming& t, bool measure,
           int& waitFrames) {
    // When measuring, waitFrames is an output; otherwise it is an input. Callers measure with the
    // first seed and pass the result on, so every seed waits equally long.
    if (!board.Build(stage, seed)) return false;
    if (measure) {
        board.Settle(ToFrames(t.firstMove), ToFrames(t.maxSettle));
        waitFrames = board.Frame();
    } else {
        board.Frames(waitFrames);
    }
    return true;
}

// One move by taps; false when the game refused it.
bool Apply(BoardSim& board, const MoveTiming& t, Step& step, bool measure) {
    // The source must hold a screw and the target must be free before any tap is sent, so a
    // refusal here leaves the board untouched.
    if (!board.HoleHasScrew(step.from) || board.HoleHasScrew(step.to)) return false;
    board.Tap(board.HolePosition(step.from));
    // The gap is one frame short because the tap is counted as a frame of its own, matching the
    // timing in TimeMoves.
    board.Frames(ToFrames(t.selectGap) - 1);
    board.Tap(board.HolePosition(step.to));
    // Whether the game took the move is read from the holes: the screw must have arrived and left
    // its old place. A refusal here comes after the taps, so the board may have changed.
    if (!board.HoleHasScrew(step.to) || board.HoleHasScrew(step.from)) return false;
    if (measure) {
        // Measured from after the second tap, so that tap is not part of waitFrames. The extra
        // afterSettle pause is left out once the stage is complete, since no move follows.
        const int start = board.Frame();
        board.Settle(ToFrames(t.minSettle), ToFrames(t.maxSettle));
        if (!board.StageComplete()) board.Frames(ToFrames(t.afterSettle));
        step.waitFrames = board.Frame() - start;
    } else {
        board.Frames(step.waitFrames);
    }
    return true;
}

// Climbs the parent links and turns the result round. If node 3 has parent 1 and node 1 has parent
// 0, steps 3 and 1 are collected and returned as 1, 3. Index 0 gives an empty path.
std::vector<Step> PathTo(const std::vector<Node>& nodes, int index) {
    std::vector<Step> path;
    for (int i = index; i > 0; i = nodes[static_cast<std::size_t>(i)].parent)
        path.push_back(nodes[static_cast<std::size_t>(i)].step);
    return {path.rbegin(), path.rend()};
}

// Rebuilds the stage and plays the path with the waits already stored in it, measuring nothing.
// The path is a copy because Apply takes its step by reference.
bool Replay(BoardSim& board, const StageData& stage, uint64_t seed, const MoveTiming& t, int initialWait,
            std::vector<Step> path) {
    if (!Start(board, stage, seed, t, false, initialWait)) return false;
    for (Step& s : path)
        if (!Apply(board, t, s, false)) return false;
    return true;
}

// The found line as taps with their times, from the build on.
void TimeMoves(const StageData& stage, const std::vector<SearchStep>& path, SolveResult& result) {
    // Needs timing and initialWaitFrames already set in the result. With an initial wait of 60
    // frames, a gap of 6 and a wait of 30, the first move selects at frame 60 and places at 66,
    // and the next selects at 66 + 1 + 30 = 97.
    result.solved = true;
    int frame = result.initialWaitFrames;
    for (const SearchStep& s : path) {
        SolverMove m;
        m.fromHole = s.from;
        m.toHole = s.to;
        m.from = stage.holePositions[static_cast<std::size_t>(s.from)].position.XY();
        m.to = stage.holePositions[static_cast<std::size_t>(s.to)].position.XY();
        m.selectTime = static_cast<float>(frame) * BoardSim::FRAME;
        frame += ToFrames(result.timing.selectGap);
        m.placeTime = static_cast<float>(frame) * BoardSim::FRAME;
        frame += 1 + s.waitFrames;
        m.waitFrames = s.waitFrames;
        result.moves.push_back(m);
    }
    // The end of the last wait; with no moves it is simply the end of the initial wait.
    result.clearTime = static_cast<float>(frame) * BoardSim::FRAME;
}

// Elapsed clock time since construction, from a steady clock that changes to the system time do
// not disturb.
struct Stopwatch {
    std::chrono::steady_clock::time_point began = std::chrono::steady_clock::now();
    double operator()() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }
};

// The first seed, which sets the timing, then the ones searched in lockstep with it.
std::vector<uint64_t> SeedsOf(const SolveOptions& o) {
    std::vector<uint64_t> seeds{o.seed};
    seeds.insert(seeds.end(), o.extraSeeds.begin(), o.extraSeeds.end());
    return seeds;
}

SolveResult Begin(const StageData& stage, const SolveOptions& o) {
    SolveResult result;
    result.figures = StageFigures::Of(stage);
    result.timing = o.timing;
    return result;
}

}  // namespace

StageFigures StageFigures::Of(const StageData& stage) {
    StageFigures f;
    f.planks = static_cast<int>(stage.planksData.size());
    f.holes = static_cast<int>(stage.holePositions.size());
    for (const auto& h : stage.holePositions)
        f.screws += h.hasScrew;
    // Counts distinct layers, not the highest number: planks on layers 1, 1 and 3 give 2.
    std::set<int> layers;
    for (const auto& p : stage.planksData)
        layers.insert(p.plankLayer);
    f.layers = static_cast<int>(layers.size());
    return f;
}

// Best-first search over boards using one BoardSim. Each candidate is a move from a known node:
// the board is brought to that node, the move is played under every seed, and the joined state
// becomes a new node unless it was seen before. A line counts as solved only when it clears the
// stage under all seeds.
SolveResult SolveStageByReplay(const StageData& stage, const SolveOptions& options) {
    const Stopwatch elapsed;
    SolveResult result = Begin(stage, options);
    const MoveTiming& t = options.timing;
    const std::vector<uint64_t> seeds = SeedsOf(options);
    const bool single = seeds.size() == 1;

    BoardSim board;
    std::vector<Node> nodes;
    std::unordered_set<std::vector<int>, KeyHash> seen;
    std::priority_queue<Candidate> frontier;
    long seq = 0;
    int deadEnds = 0;
    int live = -1;  // the node the board shows now, when it can be extended

    // Reads the board(s) after a move or the build: the joined state, whether every seed cleared it.
    std::vector<int> key;
    bool cleared = true;
    int planksLeft = 0;
    // Called once per seed in order; the first call resets the joined values and later calls add
    // to them.
    const auto readState = [&](bool first) {
        if (first) {
            key.clear();
            cleared = true;
            planksLeft = 0;
        }
        const BoardState s = board.State();
        key.insert(key.end(), s.key.begin(), s.key.end());
        // Closes this seed's part of the key, so {1}, {2, 3} and {1, 2}, {3} join into different
        // keys.
        key.push_back(-2);
        cleared = cleared && board.StageComplete();
        // The seed with the most planks left speaks for the joined board.
        planksLeft = std::max(planksLeft, s.planksLeft);
    };
    // Reads the moves from the board as it stands, so it must run right after the node was
    // reached. With several seeds that is the last seed's board; a move another seed refuses is
    // dropped when it is tried.
    const auto expand = [&](int index) {
        const Node& n = nodes[static_cast<std::size_t>(index)];
        const auto moves = board.CandidateMoves();
        if (moves.empty()) ++deadEnds;
        for (const auto& [from, to] : moves)
            frontier.push({index, from, to, n.planksLeft, n.depth, seq++});
    };

    // The start, which also fixes the first wait.
    int initialWait = 0;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        if (!Start(board, stage, seeds[i], t, i == 0, initialWait)) {
            result.error = "the stage could not be built";
            return result;
        }
        readState(i == 0);
    }
    result.initialWaitFrames = initialWait;
    nodes.push_back({-1, {}, 0, planksLeft});
    seen.insert(key);
    int solvedAt = cleared ? 0 : -1;
    if (solvedAt < 0) expand(0);
    result.noMoveAtStart = solvedAt < 0 && frontier.empty();
    // With several seeds the single board is rebuilt for each, so it can never be continued
    // directly.
    live = single ? 0 : -1;

    double nextProgress = options.progressEvery;
    while (solvedAt < 0 && !frontier.empty()) {
        const double now = elapsed();
        // Checked between candidates, so one already begun is finished even if the time runs out
        // meanwhile.
        if (static_cast<int>(nodes.size()) >= options.maxStates || now > options.maxSeconds) break;
        if (!options.progressLabel.empty() && now >= nextProgress) {
            nextProgress = now + options.progressEvery;
            std::fprintf(stderr, "%s: searching, %zu boards reached, %zu moves waiting, %.0f s\n",
                         options.progressLabel.c_str(), nodes.size(), frontier.size(), now);
        }
        const Candidate p = frontier.top();
        frontier.pop();
        ++result.movesTried;
        const std::vector<Step> path = PathTo(nodes, p.parent);
        Step step{p.from, p.to, 0};
        bool ok = true;
        for (std::size_t i = 0; i < seeds.size() && ok; ++i) {
            // A lone seed whose board still shows the parent skips the rebuild and plays the move
            // straight on.
            if (!(single && live == p.parent)) ok = Replay(board, stage, seeds[i], t, initialWait, path);
            // The first seed measures the wait and writes it into step; the other seeds then use
            // that same wait.
            ok = ok && Apply(board, t, step, i == 0);
            if (ok) readState(i == 0);
        }
        // The taps have moved the board on from the parent, even if the move was refused, so it
        // must not be reused for a sibling.
        live = -1;
        // The order of the tests matters: after a refusal the key may be incomplete and must not
        // enter seen. A joined state met before is dropped without a node.
        if (!ok || !seen.insert(key).second) continue;
        nodes.push_back({p.parent, step, p.depth + 1, planksLeft});
        const int index = static_cast<int>(nodes.size()) - 1;
        if (cleared) {
            solvedAt = index;
            break;
        }
        if (single) live = index;
        expand(index);
    }

    result.statesExplored = static_cast<int>(nodes.size());
    // The root is always a node, so the divisor is at least 1; 3 dead ends among 12 boards give
    // 0.25.
    result.deadEndShare = static_cast<double>(deadEnds) / result.statesExplored;
    // True only if every waiting move was tried; a stop at a bound leaves the frontier non-empty.
    result.exhausted = solvedAt < 0 && frontier.empty();
    if (solvedAt >= 0) {
        std::vector<SearchStep> path;
        for (const Step& st : PathTo(nodes, solvedAt))
            path.push_back({st.from, st.to, st.waitFrames});
        TimeMoves(stage, path, result);
    }
    result.seconds = elapsed();
    return result;
}

// Builds each seed's start on a BoardSim, captures it, and hands the snapshots to SearchBoard, so
// the stage is built once per seed instead of once per move tried.
SolveResult SolveStage(const StageData& stage, const SolveOptions& options) {
    const Stopwatch elapsed;
    SolveResult result = Begin(stage, options);
    SearchOptions so;
    so.seeds = SeedsOf(options);
    so.timing = options.timing;
    so.maxStates = options.maxStates;

    // Each seed's start, built and settled on the headless board as the game builds it.
    std::vector<BoardSnapshot> starts;
    int initialWait = 0;
    for (std::size_t i = 0; i < so.seeds.size(); ++i) {
        BoardSim board;
        if (!Start(board, stage, so.seeds[i], options.timing, i == 0, initialWait)) {
            result.error = "the stage could not be built";
            return result;
        }
        starts.push_back(CaptureBoard(*board.Loader()));
    }
    result.initialWaitFrames = initialWait;
    // Time spent building the starts comes out of the same budget.
    so.maxSeconds = options.maxSeconds - elapsed();
    if (!options.progressLabel.empty()) {
        so.progressEvery = options.progressEvery;
        // Holds options by reference, which is sound because the callback is used by the search
        // call below, while options is still alive.
        so.progress = [&options](int states, std::size_t waiting, double seconds) {
            std::fprintf(stderr, "%s: searching, %d boards reached, %zu moves waiting, %.0f s\n",
                         options.progressLabel.c_str(), states, waiting, seconds);
        };
    }
    const SearchResult found = SearchBoard(starts, so);
    result.statesExplored = found.statesExplored;
    result.movesTried = found.movesTried;
    result.deadEndShare = static_cast<double>(found.deadEnds) / std::max(1, found.statesExplored);
    result.exhausted = found.exhausted;
    result.noMoveAtStart = found.noMoveAtStart;
    // Must come before TimeMoves, which starts its clock at initialWaitFrames; otherwise the taps
    // would be timed too early by the search's own starting wait.
    result.initialWaitFrames += found.startWaitFrames;
    if (found.solved) TimeMoves(stage, found.path, result);
    result.seconds = elapsed();
    return result;
}

// Settles after the move as the measuring search does and discards the measured wait. The board
// must be ready for a tap when this is called.
bool PlayOnBoard(BoardSim& board, const MoveTiming& timing, int from, int to) {
    Step step{from, to, 0};
    return Apply(board, timing, step, true);
}

// Checks a solution on a freshly built board with its recorded waits, under a seed that may differ
// from the one it was found with. An unsolved result, a failed build or a refused move returns
// false.
bool ReplayOnBoard(const StageData& stage, const SolveResult& solution, uint64_t seed) {
    if (!solution.solved) return false;
    const MoveTiming& t = solution.timing;
    BoardSim board;
    std::vector<Step> path;
    for (const SolverMove& m : solution.moves)
        path.push_back({m.fromHole, m.toHole, m.waitFrames});
    if (!Replay(board, stage, seed, t, solution.initialWaitFrames, path)) return false;
    // Under another seed the last plank may need a moment longer.
    for (int i = 0; i < ToFrames(t.maxSettle) && !board.StageComplete(); ++i)
        board.Frames(1);
    return board.StageComplete();
}

}  // namespace Tallowick
