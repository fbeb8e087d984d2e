// The generator's link to the solver: a validator that plays a stage with the real physics under several
// seeds, and solution scripts for the levels of a file.
#pragma once

#include <string>

#include "LevelGenerator.h"

namespace Tallowick::LevelGen {

struct SolverSettings {
    int seeds = 5;         // a stage counts as cleared only when it clears under every one of these
    int maxStates = 6000;  // search bound per stage
    double maxSeconds = 40;
};

Validator MakeSolverValidator(const SolverSettings& settings);

// Writes the solution script of one level from the solutions the validator found for its stages (the
// stages as they were validated; a timer or comment added later does not matter). False when a stage was
// never cleared by the validator of this process.
bool WriteLevelScript(int displayedLevel, const std::vector<StageData>& stages, const std::string& dir);

// Solves every stage of levels first..last (displayed numbers; 0 = to the end) of a level file and writes
// DIR/levelN.tap for each. False, with the reason in `error`, when the file is bad or a stage stays unsolved
// (the other levels are still written).
bool WriteSolutionScripts(const std::string& levelsFile, const std::string& dir, int first, int last,
                          const SolverSettings& settings, std::string& error);

}  // namespace Tallowick::LevelGen
