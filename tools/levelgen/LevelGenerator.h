// Draws layouts from the pattern catalogue and keeps the ones the validator clears within the wanted
// difficulty; plans a whole level set with difficulty rising from level to level.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "LevelJson.h"
#include "PatternCatalogue.h"

namespace Tallowick::LevelGen {

struct StageRequest {
    std::string pattern;
    PatternParams params;
    ScrewPlan screws;
    uint64_t seed = 1;
};

// What the validator says of a stage. `solved` must hold under every seed it tried.
struct Verdict {
    bool solved = false;
    int moves = 0;
    double deadEndShare = 0;
    int states = 0;
    std::string note;  // why it failed, when it did
};
using Validator = std::function<Verdict(const StageData&)>;

struct Difficulty {
    int minMoves = 0;
    int maxMoves = 1000;
    double minDeadEnds = 0;
    double maxDeadEnds = 1;
    bool Accepts(const Verdict& v) const {
        return v.solved && v.moves >= minMoves && v.moves <= maxMoves && v.deadEndShare >= minDeadEnds &&
               v.deadEndShare <= maxDeadEnds;
    }
    // Named bands: easy, medium, hard, expert.
    static std::optional<Difficulty> Named(const std::string& name);
};

struct GeneratedStage {
    StageData stage;
    Verdict verdict;
    uint64_t seed = 0;  // the attempt's own seed: the same request with this seed lays the same stage
    std::string comment;
};

// The layout of one request and seed, with no validation: the same request gives the same stage.
std::optional<StageData> LayStage(const StageRequest& request, uint64_t seed, std::string& problem);

// Tries up to `attempts` seeds derived from the request's; the first stage the validator clears within
// the difficulty wins. With no validator, the first layout that works wins. When none lands inside the
// band, the solved one closest to it is returned (flagged `inBand` false).
struct GenerateResult {
    std::optional<GeneratedStage> stage;
    bool inBand = false;
    int layouts = 0;          // layouts that could be laid
    int tried = 0;            // layouts given to the validator
    int repeats = 0;          // layouts refused because the set has them already
    std::string lastProblem;  // why the last layout that could not be laid failed
};
// `fresh`, when given, refuses layouts before they reach the validator.
GenerateResult GenerateStage(const StageRequest& request, const Difficulty& difficulty,
                             const Validator& validator, int attempts,
                             const std::function<bool(const StageData&)>& fresh = {});

// What a player sees of a stage at its start: holes and planks, rounded and in a fixed order, screws left
// out. Two stages with one key would look like the same board.
std::string LayoutKey(const StageData& stage);

// Like GenerateStage, but never lays a board whose key is in `seen`. A request whose seeds give only known
// boards is varied a little (spacing, count, layers, shape mix) before it gives up.
GenerateResult GenerateFreshStage(const StageRequest& request, const Difficulty& difficulty,
                                  const Validator& validator, int attempts,
                                  const std::set<std::string>& seen);

std::string Describe(const StageRequest& request, const GeneratedStage& stage);

// A plan for the shipped set: stage requests and difficulty per displayed level (from 2 on; level 1 is
// the tutorial and stays as authored).
struct LevelPlan {
    int number = 0;  // displayed level number
    std::vector<StageRequest> stages;
    Difficulty difficulty;
    std::optional<float> timer;  // an own countdown for the level's last stage
    std::string powerUp;         // a first-completion reward, "" for none
};
std::vector<LevelPlan> PlanLevelSet(int levels, uint64_t seed);

// A stage for one request of a set's plan that repeats none of the boards in `seen`. A layout the solver
// cannot clear in time gives way to plainer patterns, so no level goes missing; `request` ends up as the
// request that made the stage.
GenerateResult GenerateForPlan(const LevelPlan& plan, int setSize, StageRequest& request,
                               const Validator& validator, int attempts, const std::set<std::string>& seen);

}  // namespace Tallowick::LevelGen
