// Turns a level's per-stage solutions into a tap script for the replay runner, timed so that every move
// settles and every stage transition is over before the next stage's first tap.
#pragma once

#include <span>

#include "game/replay/ReplayScript.h"
#include "tools/solver/StageSolver.h"

namespace Tallowick {

struct ScriptTiming {
    // From the last plank of a stage leaving to the next stage's time 0: the transition and its build.
    float stageGap = 2.5f;
    // After the last stage clears, before the expectations are checked.
    float endWait = 2.0f;
};

class SolutionScript {
public:
    // displayedLevel: the number the player sees (index + 1). Every stage must be solved.
    static ReplayScript Build(int displayedLevel, std::span<const SolveResult> stages,
                              const ScriptTiming& timing = {});
    // When each stage's time 0 falls in the script, in seconds.
    static std::vector<float> StageOffsets(std::span<const SolveResult> stages, const ScriptTiming& timing);
};

}  // namespace Tallowick
