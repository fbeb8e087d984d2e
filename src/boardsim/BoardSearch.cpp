#include "boardsim/BoardSearch.h"

#include <chrono>
#include <cmath>
#include <algorithm>
#include <queue>
#include <unordered_set>

#include "boardsim/BoardRules.h"
#include "boardsim/BoardSimulation.h"

namespace Tallowick {

namespace {

// A screw's move to a bare hole, watched: where it went, the boards after the wait, the holes a plank came
// near meanwhile. Usable for the screw's other bare holes when no swing was pushed.
struct Lift {
    enum State { NONE, WATCHED, USABLE, UNUSABLE } state = NONE;
    int to = -1;
    int waitFrames = 0;
    std::vector<bool> approached;
    std::vector<BoardSnapshot> boards, gap;  // after the wait, and on through the gap
};

struct Node {
    int parent = -1;
    SearchStep step;
    int depth = 0;
    int planksLeft = 0;
    int waiting = 0;                      // moves of this board still in the frontier
    // By base hole, true under every line: a screw that moves alone, a bare hole (empty when none). A
    // move of the one to the other is made on the snapshots, without stepping.
    std::vector<bool> alone, bare;
    // By base hole, under every line: a screw that pins nothing (empty when none). Moved to a bare hole
    // while planks move, it changes nothing when no plank comes near either hole over the wait: the
    // board after it is the board after a wait without a move, `still`, worked out once for them all.
    std::vector<bool> pinsNothing;
    bool stillDone = false;
    std::vector<bool> approached;  // by base hole, on any line, over that wait
    std::vector<BoardSnapshot> still, stillGap;  // after the wait, and on through the gap
    int stillWait = 0;
    // By base hole, for a screw that pins planks: its first move to a bare hole, watched (`Lift`).
    std::vector<Lift> lifts;
    // One per seed, through the gap before the tap on a hole; dropped once every move is tried.
    std::vector<BoardSnapshot> boards;
};

using BoardRules::Candidate;
using BoardRules::KeyHash;

// A child's generator: the same for the same parent and move, whatever the order of the search.
uint64_t ChildSeed(uint64_t seed, int parent, int from, int to) {
    uint64_t h = seed ^ 0x9E3779B97F4A7C15ull;
    for (uint64_t v : {static_cast<uint64_t>(parent), static_cast<uint64_t>(from), static_cast<uint64_t>(to)}) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xBF58476D1CE4E5B9ull;
    }
    return h;
}

// How near a plank may pass a hole over the wait of a move that stirs nothing for a screw moved into or
// out of it to count as changing nothing: the screw's own size, with room for a frame's travel.
constexpr float QUIET_REACH_ROOM = 0.25f;

// The wait a move that stirs nothing measures: the screw's flight, the frames at rest, a little air.
int QuietWait(const MoveTiming& t, const BoardLayout& layout) {
    const int settle = std::max(ToFrames(t.minSettle), layout.screwFlightFrames + BoardRules::REST_FRAMES - 1);
    return std::min(settle, ToFrames(t.maxSettle)) + ToFrames(t.afterSettle);
}

}  // namespace

int ToFrames(float seconds) {
    return std::max(1, static_cast<int>(std::lround(seconds / (1.0f / 60.0f))));
}

namespace {

// The frames from the tap on the screw to the routing of the tap on the hole: the tap on the screw is a
// frame, the gap the rest, and the tap on the hole is routed after its frame's step.
int GapFrames(const MoveTiming& t) {
    return ToFrames(t.selectGap) + 1;
}

// The move on a board already through the gap, then the wait.
bool MoveAndWait(BoardSimulation& board, const MoveTiming& t, SearchStep& step, bool measure) {
    if (!board.Move(step.from, step.to)) return false;
    WaitAfterMove(board, t, step, measure);
    return true;
}

}  // namespace

void WaitAfterMove(BoardSimulation& board, const MoveTiming& t, SearchStep& step, bool measure) {
    board.ClearPushes();
    if (measure) {
        const int start = board.Frame();
        board.Settle(ToFrames(t.minSettle), ToFrames(t.maxSettle));
        if (!board.StageComplete()) board.Step(ToFrames(t.afterSettle));
        if (t.untilAsleep && !board.StageComplete()) {
            // A plank that came to rest may move on again by the time the player looks, and one that swings
            // on past the bound is let settle once more, as the next hint does with the board it reads.
            if (!board.IsAtRest()) board.Settle(0, ToFrames(t.readSettle));
            board.SleepResting();
        }
        step.waitFrames = board.Frame() - start;
        step.pushes = board.PushesGiven();
        step.pushSigns = board.PushSigns();
    } else {
        board.Step(step.waitFrames);
    }
}

bool PlayMove(BoardSimulation& board, const MoveTiming& t, SearchStep& step, bool measure) {
    if (!board.HoleHasScrew(step.from) || board.HoleHasScrew(step.to)) return false;
    board.Step(GapFrames(t));
    return MoveAndWait(board, t, step, measure);
}

namespace {

// Steps `boards` (through the gap already) a frame at a time until `takes` on the last, a board at rest
// or the bound; the frames waited, or -1.
template <class Takes>
int WaitFor(std::span<BoardSimulation> boards, const MoveTiming& t, Takes&& takes) {
    const int bound = ToFrames(t.maxWaitForMove);
    for (int waited = 0;; ++waited) {
        if (takes(boards.back())) return waited;
        if (waited >= bound || boards.back().IsAtRest()) return -1;
        for (BoardSimulation& b : boards)
            b.Step(1);
    }
}

}  // namespace

int FramesUntilMove(const BoardSnapshot& start, const MoveTiming& t, int to) {
    BoardSimulation board;
    if (!board.Restore(start)) return -1;
    board.Step(GapFrames(t));
    return WaitFor({&board, 1}, t, [to](const BoardSimulation& b) {
        return to >= 0 ? b.AcceptsScrew(to) : !b.CandidateMoves().empty();
    });
}

SearchResult SearchBoard(std::span<const BoardSnapshot> starts, const SearchOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - began).count(); };
    SearchResult result;
    const std::size_t lines = std::min(starts.size(), options.seeds.size());
    if (lines == 0) return result;

    // One simulation per line, so that each goes on from its own move without a restore.
    std::vector<BoardSimulation> boards(lines);
    std::vector<Node> nodes;
    std::unordered_set<std::vector<int>, KeyHash> seen;
    std::priority_queue<Candidate> frontier;
    long seq = 0;
    const auto cancelled = [&] { return options.cancel && options.cancel->load(std::memory_order_relaxed); };

    std::vector<int> key;
    std::vector<BoardSnapshot> quiet, quietGap;  // the boards after a move made on snapshots, and through the gap
    const auto addKey = [&](const BoardSimulation& board, bool first) {
        if (first) key.clear();
        const std::vector<int> k = board.Key();
        key.insert(key.end(), k.begin(), k.end());
        key.push_back(-2);
    };
    // A new board goes on through the gap before the tap on a hole once: every move from it starts
    // there, and the move test reads the board as the tap finds it.
    // `throughGap`: the boards are through it already. False, and nothing expanded, when the stage
    // cleared meanwhile on every line: a plank still falling at the end of the wait reached the catcher.
    const auto expand = [&](int index, bool throughGap) {
        Node& n = nodes[static_cast<std::size_t>(index)];
        if (!throughGap)
            for (BoardSimulation& board : boards)
                board.Step(GapFrames(options.timing));
        if (std::all_of(boards.begin(), boards.end(), [](const BoardSimulation& b) { return b.StageComplete(); }))
            return false;
        // The moves are read on the last line's board; one another line refuses fails when it is tried.
        auto moves = boards.back().CandidateMoves();
        // None now while a plank swings: the player waits for a hole to clear, and so does the line.
        if (moves.empty() && !boards.back().IsAtRest()) {
            const int waited = WaitFor(boards, options.timing, [&moves](const BoardSimulation& b) {
                moves = b.CandidateMoves();
                return !moves.empty();
            });
            if (waited > 0) (index == 0 ? result.startWaitFrames : n.step.waitFrames) += waited;
        }
        for (BoardSimulation& board : boards)
            n.boards.push_back(board.Snapshot());
        const auto everyLine = [&](std::vector<bool>& out, auto&& test) {
            out.assign(static_cast<std::size_t>(boards.back().HoleCount()), false);
            bool any = false;
            for (int h = 0; h < boards.back().HoleCount(); ++h) {
                const bool all = std::all_of(boards.begin(), boards.end(), [&](const BoardSimulation& b) { return test(b, h); });
                out[static_cast<std::size_t>(h)] = all;
                any = any || all;
            }
            if (!any) out.clear();
        };
        everyLine(n.alone, [](const BoardSimulation& b, int h) { return b.ScrewMovesAlone(h); });
        everyLine(n.pinsNothing, [](const BoardSimulation& b, int h) { return b.ScrewPinsNothing(h); });
        everyLine(n.bare, [](const BoardSimulation& b, int h) { return b.HoleIsBare(h); });
        if (n.bare.empty()) n.alone.clear(), n.pinsNothing.clear();
        if (index == 0 && !options.skipFirst.empty())
            std::erase_if(moves, [&](const std::pair<int, int>& m) {
                return std::find(options.skipFirst.begin(), options.skipFirst.end(), m) != options.skipFirst.end();
            });
        if (moves.empty()) ++result.deadEnds;
        for (const auto& [from, to] : moves)
            frontier.push({index, from, to, n.planksLeft, n.depth, seq++});
        n.waiting = static_cast<int>(moves.size());
        if (n.waiting == 0) n.boards.clear();
        return true;
    };

    Node root;
    bool cleared = true;
    for (std::size_t i = 0; i < lines; ++i) {
        if (!boards[i].Restore(starts[i])) return result;
        addKey(boards[i], i == 0);
        cleared = cleared && boards[i].StageComplete();
        root.planksLeft = std::max(root.planksLeft, boards[i].PlanksLeft());
    }
    nodes.push_back(std::move(root));
    seen.insert(key);
    int solvedAt = cleared ? 0 : -1;
    if (solvedAt < 0 && !expand(0, false)) solvedAt = 0;
    result.noMoveAtStart = solvedAt < 0 && frontier.empty();

    double nextProgress = options.progressEvery;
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
        const Candidate p = frontier.top();
        frontier.pop();
        ++result.movesTried;
        SearchStep step{p.from, p.to, 0};
        bool ok = true;
        cleared = true;
        int planksLeft = 0;
        Node& source = nodes[static_cast<std::size_t>(p.parent)];
        const bool bare = !source.bare.empty() && source.bare[static_cast<std::size_t>(p.to)];
        // The boards of another move with the screw in `at` moved to this move's hole instead: this move
        // made on snapshots, without stepping.
        bool onSnapshots = false;
        quietGap.clear();
        const auto moveOn = [&](const std::vector<BoardSnapshot>& from, const std::vector<BoardSnapshot>& gap, int at) {
            quietGap.assign(gap.begin(), gap.end());
            for (BoardSnapshot& b : quietGap)
                for (ScrewPlace& s : b.screws)
                    if (s.baseHole == at) s.baseHole = p.to;
            quiet.assign(from.begin(), from.end());
            key.clear();
            for (BoardSnapshot& b : quiet) {
                for (ScrewPlace& s : b.screws)
                    if (s.baseHole == at) s.baseHole = p.to;
                const std::vector<int> k = BoardSimulation::KeyOf(b);
                key.insert(key.end(), k.begin(), k.end());
                key.push_back(-2);
                planksLeft = std::max(planksLeft, static_cast<int>(b.planks.size()));
                cleared = cleared && b.planksRemoved >= b.PlankCount();
            }
            onSnapshots = true;
        };
        const float reach = source.boards.front().layout->screwRadius + QUIET_REACH_ROOM;
        if (bare && !source.alone.empty() && source.alone[static_cast<std::size_t>(p.from)]) {
            // Every plank sleeps and stays asleep: the board after the wait is this one, the screw moved.
            moveOn(source.boards, {}, p.from);
            step.waitFrames = QuietWait(options.timing, *quiet.front().layout);
        } else if (bare && !source.pinsNothing.empty() && source.pinsNothing[static_cast<std::size_t>(p.from)]) {
            if (!source.stillDone) {
                source.stillDone = true;
                SearchStep wait;
                source.approached.assign(source.bare.size(), false);
                for (std::size_t i = 0; i < lines; ++i) {
                    BoardSimulation& board = boards[i];
                    board.Restore(source.boards[i]);
                    board.Reseed(ChildSeed(options.seeds[i], p.parent, -1, -1));
                    board.WatchHoles(reach);
                    board.PassMove();
                    WaitAfterMove(board, options.timing, wait, i == 0);
                    source.still.push_back(board.Snapshot());
                    board.Step(GapFrames(options.timing));
                    source.stillGap.push_back(board.Snapshot());
                    board.AddApproached(source.approached);
                }
                source.stillWait = wait.waitFrames;
            }
            if (!source.approached[static_cast<std::size_t>(p.from)] && !source.approached[static_cast<std::size_t>(p.to)]) {
                // The planks move as they would without the move: the board after the wait is that one,
                // the screw moved.
                moveOn(source.still, source.stillGap, p.from);
                step.waitFrames = source.stillWait;
            }
        } else if (bare) {
            // The planks the screw lets go move the same whichever bare hole it goes to, so long as none
            // comes near that hole and no swing is pushed (a push's way is drawn for each move): the first
            // such move is watched, the others are made on its boards.
            if (source.lifts.empty()) source.lifts.resize(source.bare.size());
            Lift& lift = source.lifts[static_cast<std::size_t>(p.from)];
            if (lift.state == Lift::USABLE && !lift.approached[static_cast<std::size_t>(p.to)]) {
                moveOn(lift.boards, lift.gap, lift.to);
                step.waitFrames = lift.waitFrames;
            } else if (lift.state == Lift::NONE) {
                lift.state = Lift::WATCHED;
                lift.to = p.to;
            }
        }
        const bool watch = !onSnapshots && !source.lifts.empty() &&
                           source.lifts[static_cast<std::size_t>(p.from)].state == Lift::WATCHED &&
                           source.lifts[static_cast<std::size_t>(p.from)].to == p.to;
        bool pushed = false;
        std::vector<bool> approached;
        for (std::size_t i = 0; i < lines && ok && !onSnapshots; ++i) {
            BoardSimulation& board = boards[i];
            board.Restore(source.boards[i]);
            board.Reseed(ChildSeed(options.seeds[i], p.parent, p.from, p.to));
            if (watch) board.WatchHoles(reach);
            ok = MoveAndWait(board, options.timing, step, i == 0);
            if (!ok) break;
            addKey(board, i == 0);
            cleared = cleared && board.StageComplete();
            planksLeft = std::max(planksLeft, board.PlanksLeft());
            if (watch) {
                Lift& lift = source.lifts[static_cast<std::size_t>(p.from)];
                pushed = pushed || board.PushesGiven() > 0;
                lift.boards.push_back(board.Snapshot());
                // On through the gap, as the child is read there.
                board.Step(GapFrames(options.timing));
                lift.gap.push_back(board.Snapshot());
                board.AddApproached(approached);
            }
        }
        if (watch) {
            Lift& lift = source.lifts[static_cast<std::size_t>(p.from)];
            const bool usable = ok && !pushed && approached.size() == source.bare.size() &&
                                !approached[static_cast<std::size_t>(p.to)];
            lift.state = usable ? Lift::USABLE : Lift::UNUSABLE;
            lift.waitFrames = step.waitFrames;
            lift.approached = std::move(approached);
            if (!usable) lift.boards.clear(), lift.gap.clear();
        }
        if (--source.waiting == 0) source.boards.clear(), source.still.clear(), source.stillGap.clear(), source.lifts.clear();
        // `source` is not read again: the child's push may move the nodes.
        if (!ok || !seen.insert(key).second) continue;
        Node child;
        child.parent = p.parent;
        child.step = step;
        child.depth = p.depth + 1;
        child.planksLeft = planksLeft;
        nodes.push_back(std::move(child));
        const int index = static_cast<int>(nodes.size()) - 1;
        if (cleared) {
            solvedAt = index;
            break;
        }
        if (options.known) {
            if (const int id = options.known(key); id >= 0) {
                solvedAt = index;
                result.knownAt = id;
                break;
            }
        }
        if (onSnapshots)
            for (std::size_t i = 0; i < lines; ++i)
                boards[i].Restore(quietGap.empty() ? quiet[i] : quietGap[i]);
        if (!expand(index, watch || !quietGap.empty())) {
            solvedAt = index;
            break;
        }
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
