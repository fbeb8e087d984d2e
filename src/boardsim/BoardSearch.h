// Best-first search over settled boards on simulations: a child is reached by restoring its parent's
// snapshot and playing one move, never by replaying the line from the start.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "boardsim/BoardSnapshot.h"

namespace Tallowick {

class BoardSimulation;

// When the taps of a move fall, in seconds; a script built from a found line keeps the same rhythm.
struct MoveTiming {
    float firstMove = 0.5f;    // the least wait after the build before the first tap
    float selectGap = 0.3f;    // from the tap on the screw to the tap on the hole
    float minSettle = 0.4f;    // the least wait after a move
    float maxSettle = 4.0f;    // a plank still swinging after this counts as settled
    float afterSettle = 0.1f;  // a little air before the next move
    // A plank still swinging may cover every free hole for a while: the longest a player waits for one to
    // clear before the board counts as a dead end.
    float maxWaitForMove = 4.0f;
    // The next move waits, as for a player who reads a hint first, until the board is at rest again and
    // the planks at rest have fallen asleep: a plank asleep on a screw stays where it is when the screw
    // leaves.
    bool untilAsleep = false;
    // A board still moving when the player reads the hint moves on this long at most before the move
    // (the next hint's settle, and the search's model of it).
    float readSettle = 1.0f;
};

int ToFrames(float seconds);

struct SearchStep {
    int from = 0, to = 0;  // base holes
    int waitFrames = 0;    // frames from the tap on the hole to the next move
    // The first pushes of the swings the move set off, as the line that found it had them (bit i set:
    // the i-th was 1): a line played again meets the same swings.
    uint32_t pushSigns = 0;
    int pushes = 0;
};

// One move with the taps' rhythm on a settled board: the tap on the screw, the gap, the tap on the hole,
// then the wait, measured by settling when `measure` (kept in the step, with the pushes given), else the
// step's own. False when the move was refused.
bool PlayMove(BoardSimulation& board, const MoveTiming& timing, SearchStep& step, bool measure);

// The wait after a move just made (or passed, `BoardSimulation::PassMove`), as `PlayMove` waits.
void WaitAfterMove(BoardSimulation& board, const MoveTiming& timing, SearchStep& step, bool measure);

// The frames to wait on a board before tapping a screw so that, after the gap, a free hole takes it (the
// hole `to` when given): 0 when one does now, -1 when none does within `maxWaitForMove` or the board comes
// to rest first.
int FramesUntilMove(const BoardSnapshot& board, const MoveTiming& timing, int to = -1);

struct SearchOptions {
    int maxStates = 20000;
    double maxSeconds = 60;
    // One per start: the generator of each line of simulations. A move must work, and the stage clear,
    // under every one of them; the first sets the timing.
    std::vector<uint64_t> seeds{1};
    MoveTiming timing;
    // Moves not to try from the start (from, to).
    std::vector<std::pair<int, int>> skipFirst;
    // Boards a line is already known to clear from, by their key (as `SearchBoard` keys a board: each
    // line's `Key` followed by -2): the search ends on one as on a cleared board. The id the function
    // gives a known board, or -1.
    std::function<int(const std::vector<int>&)> known;
    // Set from another thread to stop the search early.
    const std::atomic<bool>* cancel = nullptr;
    // Called every `progressEvery` seconds with the boards reached, the moves waiting and the time.
    std::function<void(int, std::size_t, double)> progress;
    double progressEvery = 5;
};

struct SearchResult {
    bool solved = false;
    bool exhausted = false;  // every reachable board was seen without a clear
    bool cancelled = false;
    bool noMoveAtStart = false;
    std::vector<SearchStep> path;
    int knownAt = -1;        // the id of the known board the path ends on, -1 when it clears the stage
    int startWaitFrames = 0;  // frames to wait on the start before the first move (a swinging plank)
    int statesExplored = 0;  // distinct boards reached, the start included
    int movesTried = 0;
    int deadEnds = 0;  // boards with planks left and no move
    double seconds = 0;
};

// `starts`: the board under each seed (as many as `options.seeds`), settled.
SearchResult SearchBoard(std::span<const BoardSnapshot> starts, const SearchOptions& options);

}  // namespace Tallowick
