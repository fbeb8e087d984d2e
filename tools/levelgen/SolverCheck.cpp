// Validation by the solver: the stage is searched on the game's own board under every seed in lockstep,
// so a kept stage does not depend on one lucky run of the physics.
#include "SolverCheck.h"

#include <fstream>
#include <iostream>
#include <map>
#include <vector>

#include <fmt/format.h>

#include "tools/solver/LevelFile.h"
#include "tools/solver/SolutionScript.h"
#include "tools/solver/StageSolver.h"

namespace Tallowick::LevelGen {

namespace {

SolveOptions Options(const SolverSettings& s, bool lockstep) {
    SolveOptions o;
    o.maxStates = s.maxStates;
    o.maxSeconds = s.maxSeconds;
    o.seed = 1;
    if (lockstep)
        for (int i = 2; i <= s.seeds; ++i)
            o.extraSeeds.push_back(static_cast<uint64_t>(i));
    return o;
}

// A solution found under the first seed and replayed under the others is as good as one found under all of
// them in lockstep, and far cheaper to find; the lockstep search is the fallback when a replay fails.
SolveResult SolveRobustly(const StageData& stage, const SolverSettings& s) {
    SolveResult r = SolveStage(stage, Options(s, false));
    if (!r.solved || s.seeds <= 1) return r;
    bool everywhere = true;
    for (int seed = 2; seed <= s.seeds && everywhere; ++seed)
        everywhere = ReplayOnBoard(stage, r, static_cast<uint64_t>(seed));
    if (everywhere) return r;
    return SolveStage(stage, Options(s, true));
}

// The solutions the validator found, by the stage's text, so that a kept stage needs no second search.
std::map<std::string, SolveResult>& Solutions() {
    static std::map<std::string, SolveResult> solutions;
    return solutions;
}

std::string KeyOf(const StageData& stage) {
    StageData bare = stage;
    bare.timerOverride = {};
    return FormatJson(StageToJson(bare, ""));
}

}  // namespace

bool WriteLevelScript(int displayedLevel, const std::vector<StageData>& stages, const std::string& dir) {
    std::vector<SolveResult> results;
    std::string summary;
    for (const StageData& stage : stages) {
        auto found = Solutions().find(KeyOf(stage));
        if (found == Solutions().end()) return false;
        results.push_back(found->second);
        summary += fmt::format("{}{} moves", summary.empty() ? "" : ", ", found->second.moves.size());
    }
    ReplayScript script = SolutionScript::Build(displayedLevel, results);
    std::ofstream out(fmt::format("{}/level{}.tap", dir, displayedLevel), std::ios::binary);
    out << fmt::format("# Level {}: solution found by the solver ({}; {} stage{}).\n", displayedLevel,
                       summary, results.size(), results.size() == 1 ? "" : "s")
        << script.ToText();
    return static_cast<bool>(out);
}

Validator MakeSolverValidator(const SolverSettings& settings) {
    return [settings](const StageData& stage) {
        SolveResult r = SolveRobustly(stage, settings);
        if (r.solved) Solutions()[KeyOf(stage)] = r;
        Verdict v;
        v.solved = r.solved;
        v.moves = static_cast<int>(r.moves.size());
        v.deadEndShare = r.deadEndShare;
        v.states = r.statesExplored;
        if (!r.solved)
            v.note = !r.error.empty() ? r.error
                     : r.exhausted    ? "unsolvable"
                                      : "no solution within the bounds";
        return v;
    };
}

bool WriteSolutionScripts(const std::string& levelsFile, const std::string& dir, int first, int last,
                          const SolverSettings& settings, std::string& error) {
    LevelDatabase db;
    if (!LevelFile::Load(levelsFile, db, error)) return false;
    bool all = true;
    if (last <= 0 || last > db.AmountOfLevels()) last = db.AmountOfLevels();
    for (int number = std::max(1, first); number <= last; ++number) {
        const LevelData& level = *db.GetLevel(number - 1);
        std::vector<SolveResult> results;
        std::string summary;
        bool solved = true;
        for (const StageData& stage : level.Stages()) {
            results.push_back(SolveRobustly(stage, settings));
            const SolveResult& r = results.back();
            solved = solved && r.solved;
            summary += fmt::format("{}{} moves", summary.empty() ? "" : ", ", r.moves.size());
        }
        if (!solved) {
            error += fmt::format("level {}: a stage is not solved under {} seeds; ", number, settings.seeds);
            all = false;
            continue;
        }
        ReplayScript script = SolutionScript::Build(number, results);
        std::ofstream out(fmt::format("{}/level{}.tap", dir, number), std::ios::binary);
        out << fmt::format("# Level {}: solution found by the solver ({}; {} stage{}).\n", number, summary,
                           results.size(), results.size() == 1 ? "" : "s")
            << script.ToText();
        std::cerr << fmt::format("level {}: {}\n", number, summary);
    }
    return all;
}

}  // namespace Tallowick::LevelGen
