// Stages follow each other in the script: a stage's taps keep the times they were found with, shifted by
// the end of the stage before and the transition gap.
#include "tools/solver/SolutionScript.h"

namespace Tallowick {

std::vector<float> SolutionScript::StageOffsets(std::span<const SolveResult> stages,
                                                const ScriptTiming& timing) {
    std::vector<float> offsets;
    float at = 0;
    for (const SolveResult& s : stages) {
        offsets.push_back(at);
        at += s.clearTime + timing.stageGap;
    }
    return offsets;
}

ReplayScript SolutionScript::Build(int displayedLevel, std::span<const SolveResult> stages,
                                   const ScriptTiming& timing) {
    ReplayScript script;
    script.level = displayedLevel;
    const std::vector<float> offsets = StageOffsets(stages, timing);
    for (std::size_t i = 0; i < stages.size(); ++i) {
        for (const SolverMove& m : stages[i].moves) {
            script.taps.push_back({offsets[i] + m.selectTime, m.from.x, m.from.y});
            script.taps.push_back({offsets[i] + m.placeTime, m.to.x, m.to.y});
        }
    }
    script.endTime = stages.empty() ? 0 : offsets.back() + stages.back().clearTime + timing.endWait;
    script.expectations.push_back({"stage-complete", static_cast<int>(stages.size())});
    script.expectations.push_back({"level-complete", 1});
    script.expectations.push_back({"level-failed", 0});
    return script;
}

}  // namespace Tallowick
