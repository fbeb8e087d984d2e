// The solver's speed: distinct boards explored per second on one core, by the search on board simulations
// against the search that rebuilds the stage and replays the line for every child. Both run stage by stage
// in turn on the same shipped stages with the same bounds, so load on the machine falls on both alike.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/level/LevelDatabase.h"
#include "platform/util/Log.h"
#include "tools/solver/SearchFigures.h"

using namespace Tallowick;

int main(int argc, char** argv) {
    // Every tenth level by default; a smaller step measures more of the set.
    const int every = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    LevelDatabase db;
    if (!LevelDatabase::Load(LevelDatabase::FILE_NAME, db) || db.AmountOfLevels() == 0) {
        std::fprintf(stderr, "search bench: %s could not be read\n", LevelDatabase::FILE_NAME);
        return 1;
    }
    std::vector<int> levels;
    for (int l = 0; l < db.AmountOfLevels(); l += every)
        levels.push_back(l);
    // The bounds of `tallowick-levels speed`, so that the two print the same figure.
    const int maxStates = SPEED_MAX_STATES;
    const double maxSeconds = SPEED_MAX_SECONDS;
    const SpeedFigures f = MeasureSpeed(db, levels, maxStates, maxSeconds);
    const double ratio = f.RateOnSimulation() / std::max(f.RateByReplay(), 1e-9);
    std::printf("search: %d stages of %zu levels, at most %d boards and %.0f s per stage and search\n", f.stages,
                levels.size(), maxStates, maxSeconds);
    std::printf("  replaying every line: %d boards in %.2f s; on simulations: %d boards in %.2f s\n",
                f.statesByReplay, f.secondsByReplay, f.statesOnSimulation, f.secondsOnSimulation);
    std::printf("goal|20|solver boards/s per core, simulations / replaying|%.1fx|ratio|>= 10x\n", ratio);
    return 0;
}
