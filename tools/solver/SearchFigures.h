// The figures of the search on the shipped set: how fast the solver explores boards (on the simulation
// and by replaying, in the same run), and how quick and how good the hint is from the boards players meet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "boardsim/BoardSearch.h"
#include "boardsim/BoardSnapshot.h"

namespace Tallowick {

class LevelDatabase;

struct SpeedFigures {
    int stages = 0;
    int statesByReplay = 0, statesOnSimulation = 0;
    double secondsByReplay = 0, secondsOnSimulation = 0;  // processor time, the stage's set-up included
    double RateByReplay() const { return statesByReplay / std::max(secondsByReplay, 1e-9); }
    double RateOnSimulation() const { return statesOnSimulation / std::max(secondsOnSimulation, 1e-9); }
};

// The bounds of the speed figures per stage and search: enough boards for lines a few moves deep, where
// replaying starts to cost what it costs in a real search.
constexpr int SPEED_MAX_STATES = 150;
constexpr double SPEED_MAX_SECONDS = 20;

// Both searches on every stage of the given levels (0-based), each bounded alike (the bound in seconds is
// on the clock; the figures are processor time).
SpeedFigures MeasureSpeed(const LevelDatabase& db, const std::vector<int>& levels, int maxStates,
                          double maxSeconds);

struct HintOptions {
    std::vector<int> levels;   // 0-based
    int randomBoards = 2;      // boards reached by random legal play, per stage, besides the start
    int seeds = 5;             // hints are followed from each board under this many game seeds
    uint64_t firstSeed = 1;
    double budgetSeconds = 1;  // each hint's
    int maxMoves = 60;         // a run following hints gives up after this many
    MoveTiming timing;
    std::string timesFile;     // where every hint's time goes, when set
};

struct HintFigures {
    int boards = 0, startBoards = 0;
    // By the first hint asked on each board: a move; no way out, proven; out of time on a board with a
    // way out (or one not ruled out); no way out said wrongly.
    int withWayOut = 0, noWayOut = 0, outOfTime = 0, wrongNoWayOut = 0;
    int unproven = 0;           // of those out of time or said wrongly: neither a way out found nor ruled out
    int runs = 0, cleared = 0;  // following hints under each seed from every board not proven without a way out
    int undecidedRuns = 0;      // of the runs, those from a board neither proven with a way out nor without
    std::vector<double> firstHintSeconds;             // the first hint on each board
    std::vector<double> hintSeconds;                  // every hint asked
    std::vector<std::string> failures;                // the runs that did not clear, named
};

// Whether a line clears the stage from a board, for the figures: searches under a few push generators, "none"
// only when each of them saw every board it could reach. A proof may take far longer than a hint's budget:
// the figures must not rest on a verdict that only ran out of time.
enum class WayOut { Found, None, Undecided };
struct ProofBounds {
    int generators = 3;
    int maxStates = 300000;
    double seconds = 20;  // each generator's
};
WayOut ProveWayOut(const BoardSnapshot& board, const MoveTiming& timing, const ProofBounds& bounds = {});

HintFigures MeasureHints(const LevelDatabase& db, const HintOptions& options);

// The q-quantile (0..1) of the values, nearest rank; 0 for none.
double Quantile(std::vector<double> values, double q);

}  // namespace Tallowick
