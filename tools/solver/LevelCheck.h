// Proves the levels of a level file solvable and measures them: a shipped solution script is played first
// under several seeds; only when there is none, or it fails, are the stages searched and the found script
// played instead. Levels can be spread over worker processes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/level/LevelDatabase.h"
#include "tools/solver/SolutionScript.h"
#include "tools/solver/StageSolver.h"

namespace Tallowick {

struct CheckOptions {
    std::string levelsFile;
    std::string replaysDir;  // where levelN.tap scripts live; empty: search every level
    int seeds = 5;           // a level passes only when its script clears it under each of them
    uint64_t firstSeed = 1;
    // Off: a level whose shipped script fails is a failure, not searched again.
    bool searchWhenScriptFails = true;
    SolveOptions solve;
    ScriptTiming timing;
};

struct LevelOutcome {
    int level = 0;  // displayed number
    bool passed = false;
    bool fromShippedScript = false;
    std::vector<std::string> problems;  // each names the level and, where known, the stage
    std::vector<std::string> notes;     // what was tried on the way
    std::string script;                 // a newly found solution script, when the level was searched
    std::vector<SolveResult> stages;    // the search results, when searched
};

class LevelCheck {
public:
    static LevelOutcome CheckLevel(const LevelDatabase& db, int index, const CheckOptions& options);
    // Searches every stage (no game run): the figures of the report.
    static LevelOutcome MeasureLevel(const LevelDatabase& db, int index, const CheckOptions& options);
    // Every level, `jobs` worker processes at a time (1: in this process); in level order.
    static std::vector<LevelOutcome> Run(const LevelDatabase& db, const CheckOptions& options, int jobs,
                                         bool measureOnly);
    // Grows with the moves needed, the share of dead ends and the size of the search.
    static double Difficulty(const SolveResult& stage);
};

}  // namespace Tallowick
