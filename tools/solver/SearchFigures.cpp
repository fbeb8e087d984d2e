/*
 * Measures the solver's speed and the hint's quality over a set of levels. The speed pass runs
 * both searches on each stage and sums states and processor time. The hint pass first collects
 * boards as a level, a stage and a list of moves, then rebuilds each one, asks for a hint, and
 * either classifies the answer or follows hints to the end under several seeds. When the first
 * hint is not a move, a longer search decides whether a way out exists, so the verdict does not
 * rest on the hint's own budget.
 */
#include "tools/solver/SearchFigures.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <random>

#include <time.h>

#include "boardsim/BoardHintSearch.h"
#include "boardsim/BoardSimulation.h"
#include "boardsim/BoardSnapshot.h"
#include "game/level/LevelDatabase.h"
#include "tools/solver/BoardSim.h"
#include "tools/solver/StageSolver.h"

namespace Tallowick {

namespace {

struct Board {
    int level = 0, stage = 0;
    std::vector<std::pair<int, int>> prefix;  // the random moves that reach it from the start
};

// The stage built under `seed`, settled, and the prefix played; false when a move of it was refused.
bool Reach(BoardSim& live, const StageData& stage, uint64_t seed, const Board& b, const MoveTiming& t) {
    // Building again before playing the prefix lets one BoardSim be reused for board after board
    // and seed after seed.
    if (!live.Build(stage, seed)) return false;
    live.Settle(ToFrames(t.firstMove), ToFrames(t.maxSettle));
    for (const auto& [from, to] : b.prefix)
        if (!PlayOnBoard(live, t, from, to)) return false;
    return true;
}

std::string Name(const Board& b) {
    return fmt::format("level {} stage {}{}", b.level + 1, b.stage + 1,
                       b.prefix.empty() ? std::string(" (start)")
                                        : fmt::format(" after {} random moves", b.prefix.size()));
}

// This thread's processor time: a figure per core that other work on the machine does not inflate.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

// Runs one search per generator from the same settled board and stops at the first line that
// clears. With the default bounds the searches may take three times 20 seconds. The caller must
// ask for at least one generator, because None is concluded from searches that ran.
WayOut ProveWayOut(const BoardSnapshot& board, const MoveTiming& t, const ProofBounds& bounds) {
    BoardSimulation sim;
    if (!sim.Restore(board)) return WayOut::Undecided;
    sim.Settle(0, ToFrames(t.maxSettle));
    // The search should start from a board that can take a move, so any wait still due is stepped
    // through before the snapshot is taken.
    if (const int wait = FramesUntilMove(sim.Snapshot(), t); wait > 0) sim.Step(wait);
    if (sim.StageComplete()) return WayOut::Found;
    const BoardSnapshot settled = sim.Snapshot();
    bool seenAll = true;
    for (int g = 1; g <= bounds.generators; ++g) {
        SearchOptions o;
        o.seeds = {static_cast<uint64_t>(g)};
        o.timing = t;
        o.maxStates = bounds.maxStates;
        o.maxSeconds = bounds.seconds;
        const SearchResult r = SearchBoard({&settled, 1}, o);
        if (r.solved) return WayOut::Found;
        // One generator stopped by its bounds is enough to turn None into Undecided. A start with
        // no move at all counts as fully seen.
        seenAll = seenAll && (r.exhausted || r.noMoveAtStart);
    }
    return seenAll ? WayOut::None : WayOut::Undecided;
}

// Takes the values by copy, so sorting leaves the caller's order alone. For five values and q =
// 0.5 the rank is ceil(2.5) = 3, which is index 2; q = 0 gives rank 0, which is held at index 0.
double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
    return values[std::min(values.size() - 1, rank > 0 ? rank - 1 : 0)];
}

// Levels the database does not have are skipped. Both searches get the same options on the same
// stage, so their sums can be compared.
SpeedFigures MeasureSpeed(const LevelDatabase& db, const std::vector<int>& levels, int maxStates,
                          double maxSeconds) {
    SpeedFigures f;
    SolveOptions o;
    o.maxStates = maxStates;
    o.maxSeconds = maxSeconds;
    for (int level : levels) {
        const LevelData* data = db.GetLevel(level);
        if (!data) continue;
        for (const StageData& stage : data->Stages()) {
            double began = CpuSeconds();
            const SolveResult before = SolveStageByReplay(stage, o);
            f.secondsByReplay += CpuSeconds() - began;
            began = CpuSeconds();
            const SolveResult after = SolveStage(stage, o);
            f.secondsOnSimulation += CpuSeconds() - began;
            ++f.stages;
            f.statesByReplay += before.statesExplored;
            f.statesOnSimulation += after.statesExplored;
        }
    }
    return f;
}

// Works in two passes: the first gathers boards by their move lists, the second rebuilds each from
// its list. Keeping moves rather than live boards is what lets the same position be reached again
// under other seeds.
HintFigures MeasureHints(const LevelDatabase& db, const HintOptions& options) {
    HintFigures f;
    const MoveTiming& t = options.timing;
    std::vector<Board> boards;
    // The boards: every stage's start and a few reached by random legal play under the first seed.
    for (int level : options.levels) {
        const LevelData* data = db.GetLevel(level);
        if (!data) continue;
        for (int s = 0; s < data->StagesCount(); ++s) {
            const StageData& stage = data->Stages()[static_cast<std::size_t>(s)];
            boards.push_back({level, s, {}});
            // Seeded from level and stage, so level 2, stage 1 uses 2001 and a repeated run draws
            // the same numbers. The generator is shared by all of the stage's random boards, so
            // each one continues the sequence.
            std::mt19937 pick(static_cast<uint32_t>(level * 1000 + s));
            // Board k aims at k random moves: with randomBoards = 2 a stage adds at most one board
            // after one move and one after two.
            for (int k = 1; k <= options.randomBoards; ++k) {
                BoardSim live;
                Board b{level, s, {}};
                if (!Reach(live, stage, options.firstSeed, b, t)) break;
                for (int m = 0; m < k && !live.StageComplete(); ++m) {
                    const auto moves = live.CandidateMoves();
                    if (moves.empty()) break;
                    const auto [from, to] = moves[pick() % moves.size()];
                    if (!PlayOnBoard(live, t, from, to)) break;
                    // Recorded only once the board has accepted the move, so the prefix holds
                    // nothing that was refused here.
                    b.prefix.emplace_back(from, to);
                }
                // An empty prefix would repeat the start board, and a completed stage has nothing
                // left to hint at.
                if (!b.prefix.empty() && !live.StageComplete()) boards.push_back(std::move(b));
            }
        }
    }

    for (const Board& b : boards) {
        // The level pointer needs no check, since only levels found in the first pass have boards.
        const StageData& stage = db.GetLevel(b.level)->Stages()[static_cast<std::size_t>(b.stage)];
        ++f.boards;
        f.startBoards += b.prefix.empty();
        BoardSim live;
        // A board that cannot be reached again stays in the board count but adds no hint time and
        // no runs.
        if (!Reach(live, stage, options.firstSeed, b, t)) continue;
        const BoardSnapshot start = CaptureBoard(*live.Loader());
        const Hint first = BoardHintSearch::Find(start, options.budgetSeconds, nullptr, t);
        f.firstHintSeconds.push_back(first.seconds);
        f.hintSeconds.push_back(first.seconds);
        if (first.kind != Hint::Kind::Move) {
            // Only a board proven to have no way out leaves the runs; any other counts as failed in each.
            const WayOut exists = ProveWayOut(start, t);
            if (exists == WayOut::None) {
                // Leaves before runs is increased, so a board proven to have no way out does not
                // lower the share of cleared runs.
                ++f.noWayOut;
                if (first.kind != Hint::Kind::NoWayOut) f.failures.push_back(Name(b) + ": no way out, but the hint ran out of time");
                continue;
            }
            if (exists == WayOut::Undecided) {
                ++f.unproven;
                f.undecidedRuns += options.seeds;
            }
            const std::string why = first.kind == Hint::Kind::NoWayOut   ? "the hint says no way out, but a line clears"
                                    : first.kind == Hint::Kind::OutOfTime ? "no hint within the budget"
                                                                          : "no hint";
            (first.kind == Hint::Kind::NoWayOut ? f.wrongNoWayOut : f.outOfTime) += 1;
            // No run is played here, yet each seed is counted: with five seeds this adds five
            // runs, none cleared, and a single failure entry.
            f.runs += options.seeds;
            f.failures.push_back(fmt::format("{}: {}{}", Name(b), why,
                                             exists == WayOut::Undecided ? " (a way out neither found nor ruled out)" : ""));
            continue;
        }
        ++f.withWayOut;
        // Following the hints from this board, under every game seed, on the game's own board.
        for (int k = 0; k < options.seeds; ++k) {
            const uint64_t seed = options.firstSeed + static_cast<uint64_t>(k);
            ++f.runs;
            std::string failure;
            // Every seed starts from a fresh build, as the previous run has played the board on.
            if (!Reach(live, stage, seed, b, t)) failure = "the random moves do not replay";
            for (int m = 0; failure.empty() && !live.StageComplete(); ++m) {
                // Checked before asking, so a run plays at most maxMoves hinted moves.
                if (m >= options.maxMoves) {
                    failure = fmt::format("not cleared after {} hinted moves", m);
                    break;
                }
                const Hint h = BoardHintSearch::Find(CaptureBoard(*live.Loader()), options.budgetSeconds, nullptr, t);
                // The position at m = 0 already had its first hint timed above, so only the later
                // hints are added.
                if (m > 0) f.hintSeconds.push_back(h.seconds);
                if (h.kind != Hint::Kind::Move) {
                    failure = fmt::format("after {} hinted moves the hint is {}", m,
                                          h.kind == Hint::Kind::NoWayOut ? "no way out" : "out of time");
                    break;
                }
                // The hint is for the board once it has come to rest, as it has by the time a player
                // reads it, and the planks at rest have fallen asleep.
                if (!live.IsAtRest()) live.Settle(0, ToFrames(t.readSettle));
                // Done before the wait and the taps, so that the move is played on the board in
                // the state described above.
                live.SleepResting();
                // A swinging plank may cover the hole a while; the player taps once it is clear.
                if (const int wait = FramesUntilMove(CaptureBoard(*live.Loader()), t, h.toHole); wait > 0)
                    live.Frames(wait);
                if (!PlayOnBoard(live, t, h.fromHole, h.toHole))
                    failure = fmt::format("the board refused hinted move {} ({} -> {})", m + 1, h.fromHole, h.toHole);
            }
            if (failure.empty())
                ++f.cleared;
            else
                f.failures.push_back(fmt::format("{}, seed {}: {}", Name(b), seed, failure));
        }
    }
    return f;
}

}  // namespace Tallowick
