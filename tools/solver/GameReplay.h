// Plays a tap script against the whole game in this process, from start-up on, as `tallowick --headless
// --replay` would, with a given level file and random seed. One run at a time (the game's services are
// process-wide); the game is shut down again after each run.
#pragma once

#include <cstdint>
#include <string>

#include "game/replay/ReplayScript.h"

namespace Tallowick {

class LevelDatabase;

struct GameReplayResult {
    bool passed = false;
    std::string failure;  // the first unmet expectation, or why the game did not start
    int stagesCompleted = 0;
};

class GameReplay {
public:
    // `levels`: played instead of the content's own level file (the rest of the content stays).
    static GameReplayResult Play(const LevelDatabase& levels, const ReplayScript& script, uint64_t seed);
    // Removes this process's data folder (also done at exit; a worker leaving by _exit calls it).
    static void Cleanup();
};

}  // namespace Tallowick
