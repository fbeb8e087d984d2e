// Proves a stage solvable by playing it: distinct settled boards are searched best first (fewest planks
// left), each candidate move played on a board simulation restored from the board it starts from.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "boardsim/BoardSearch.h"
#include "platform/core/Math.h"

namespace Tallowick {

struct StageData;

struct SolveOptions {
    int maxStates = 20000;
    double maxSeconds = 60;
    uint64_t seed = 1;
    // More seeds searched in lockstep: a move must work and the stage must clear under each of them. The
    // first seed sets the timing.
    std::vector<uint64_t> extraSeeds;
    MoveTiming timing;
    // Set: a search running longer than `progressEvery` seconds says how far it got, under this name.
    std::string progressLabel;
    double progressEvery = 5;
};

struct SolverMove {
    int fromHole = 0;  // base hole indices in the stage's build order
    int toHole = 0;
    Platform::Vector2 from, to;  // where the two taps go
    float selectTime = 0;        // seconds since the stage was built
    float placeTime = 0;
    int waitFrames = 0;  // frames from the tap on the hole to the next move
};

struct StageFigures {
    int planks = 0, screws = 0, holes = 0, layers = 0;
    static StageFigures Of(const StageData& stage);
};

struct SolveResult {
    bool solved = false;
    // Every reachable board was seen without a solution: the stage is unsolvable (under these seeds).
    bool exhausted = false;
    bool noMoveAtStart = false;  // the start allows no move at all
    std::vector<SolverMove> moves;
    float clearTime = 0;  // seconds since the build when the last plank was counted
    int initialWaitFrames = 0;
    MoveTiming timing;       // the rhythm the moves were found with
    int statesExplored = 0;  // distinct boards reached, the start included
    int movesTried = 0;
    // Share of the distinct boards reached that still hold planks but allow no move.
    double deadEndShare = 0;
    double seconds = 0;
    StageFigures figures;
    std::string error;  // set when the stage could not be built
};

SolveResult SolveStage(const StageData& stage, const SolveOptions& options);
// The same search reaching every child by building the stage again and replaying its moves with taps on
// the headless board: slow, kept as the peer of the speed figures.
SolveResult SolveStageByReplay(const StageData& stage, const SolveOptions& options);

class BoardSim;
// One move by taps on the headless board, then the board left to settle; false when the game refused it.
bool PlayOnBoard(BoardSim& board, const MoveTiming& timing, int from, int to);

// Plays a found sequence again on a fresh board under `seed` with the solution's own timing; true when it
// clears the stage. A cheap pre-check before the whole game is booted.
bool ReplayOnBoard(const StageData& stage, const SolveResult& solution, uint64_t seed);

}  // namespace Tallowick
