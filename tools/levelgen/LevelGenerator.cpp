// Choosing layouts: a request names a pattern and its parameters; seeds vary the pattern's free choices
// and which holes start free, and the validator keeps what it clears inside the difficulty band.
#include "LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <fmt/format.h>

namespace Tallowick::LevelGen {

namespace {

uint64_t Mix(uint64_t a, uint64_t b) {
    uint64_t x = a * 0x9E3779B97F4A7C15ull + b + 0x632BE59BD9B4E019ull;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    return x;
}

int Distance(const Difficulty& d, const Verdict& v) {
    if (v.moves < d.minMoves) return d.minMoves - v.moves;
    if (v.moves > d.maxMoves) return v.moves - d.maxMoves;
    return 0;
}

}  // namespace

std::optional<Difficulty> Difficulty::Named(const std::string& name) {
    if (name == "easy") return Difficulty{2, 8, 0, 0.3};
    if (name == "medium") return Difficulty{6, 14, 0, 0.6};
    if (name == "hard") return Difficulty{10, 24, 0.05, 1};
    if (name == "expert") return Difficulty{16, 1000, 0.15, 1};
    return std::nullopt;
}

std::optional<StageData> LayStage(const StageRequest& request, uint64_t seed, std::string& problem) {
    const Pattern* pattern = FindPattern(request.pattern);
    if (!pattern) {
        problem = "no pattern named \"" + request.pattern + "\"";
        return std::nullopt;
    }
    std::mt19937_64 rng(seed);
    std::function<uint64_t()> pick = [&rng] { return rng(); };
    BoardSketch sketch;
    pattern->lay(sketch, request.params, pick);
    auto stage = sketch.Finish(request.screws, rng());
    if (!stage) problem = sketch.Problem();
    return stage;
}

GenerateResult GenerateStage(const StageRequest& request, const Difficulty& difficulty,
                             const Validator& validator, int attempts) {
    GenerateResult result;
    int bestDistance = 1 << 30;
    for (int i = 0; i < attempts; ++i) {
        uint64_t seed = Mix(request.seed, static_cast<uint64_t>(i));
        std::string problem;
        auto stage = LayStage(request, seed, problem);
        if (!stage) {
            result.lastProblem = problem;
            continue;
        }
        ++result.layouts;
        GeneratedStage g{*stage, {}, seed, {}};
        if (!validator) {
            g.verdict.solved = true;
            g.comment = Describe(request, g);
            result.stage = std::move(g);
            result.inBand = true;
            return result;
        }
        ++result.tried;
        g.verdict = validator(*stage);
        if (!g.verdict.solved) continue;
        g.comment = Describe(request, g);
        if (difficulty.Accepts(g.verdict)) {
            result.stage = std::move(g);
            result.inBand = true;
            return result;
        }
        int d = Distance(difficulty, g.verdict);
        if (d < bestDistance) {
            bestDistance = d;
            result.stage = std::move(g);
        }
    }
    return result;
}

std::string Describe(const StageRequest& request, const GeneratedStage& stage) {
    std::string text = fmt::format("{}: count {}, layers {}, spacing {}; {} spare, {} parking; seed {}",
                                   request.pattern, request.params.count, request.params.layers,
                                   request.params.spacing, request.screws.spare, request.screws.parking,
                                   stage.seed);
    if (stage.verdict.moves > 0)
        text += fmt::format("; solved in {} moves, {:.0f}% dead ends", stage.verdict.moves,
                            stage.verdict.deadEndShare * 100);
    return text;
}

std::vector<LevelPlan> PlanLevelSet(int levels, uint64_t seed) {
    using T = PlankType;
    // Early levels draw from the plain patterns only; the rest come in as the set goes on.
    const std::vector<std::string> easy{"ladder", "fan", "twins", "lattice", "frame"};
    const std::vector<std::string> all{"ladder", "twins", "fan", "pyramid", "lattice",
                                       "pinwheel", "frame", "diamond"};
    // Shape mixes in turn, so that every shape shows up early and often.
    const std::vector<std::vector<T>> mixes{
        {T::Custom_shape_Square_big, T::Custom_size_Circle, T::Custom_shape_Triangle},
        {T::Custom_shape_Rect, T::Custom_shape_Plus, T::Custom_shape_U},
        {T::Custom_size_Donut, T::Custom_shape_Star, T::Custom_shape_Rhombus},
        {T::Custom_shape_Dot, T::Custom_shape_Square_small, T::Custom_size_C},
        {T::Custom_shape_E, T::Custom_shape_L, T::Custom_shape_Square_big},
        {T::Custom_shape_Triangle, T::Custom_shape_Rhombus, T::Custom_shape_L, T::Custom_size_Circle},
    };
    const std::vector<std::string> rewards{"DestroyPlank", "AddExtraHole", "RemoveScrew", "Timer"};
    std::vector<LevelPlan> plans;
    int turn = 0;
    for (int number = 2; number <= levels; ++number) {
        double t = levels > 2 ? static_cast<double>(number - 2) / (levels - 2) : 0;
        LevelPlan plan;
        plan.number = number;
        int stages = number < 5 ? 1 : t < 0.25 ? 1 + number % 2 : t < 0.6 ? 2 + (number % 3 == 0) : 2 + number % 2;
        if (number >= 5 && number < 8) stages = 2;
        for (int s = 0; s < stages; ++s) {
            StageRequest r;
            const auto& list = t < 0.12 ? easy : all;
            r.pattern = list[static_cast<size_t>(turn) % list.size()];
            r.params.shapes = mixes[static_cast<size_t>(turn) % mixes.size()];
            ++turn;
            // Later stages of a level a little harder than its first.
            double u = std::min(1.0, t + 0.08 * s);
            r.params.layers = std::min(4, 2 + static_cast<int>(std::floor(u * 2.6 + (number >= 4 ? 0.5 : 0))));
            r.params.count = 2 + static_cast<int>(std::floor(u * 2.5 + (number % 3) * 0.34));
            r.params.spacing = number % 2 == 0 ? 2 : 1;
            if (r.pattern == "fan") r.params.spacing = u > 0.5 ? 3 : 2;
            r.screws.parking = u < 0.15 ? 2 : u < 0.5 ? 1 + number % 2 : number % 3 == 0 ? 1 : 0;
            r.screws.spare = u < 0.2 ? 2 : u < 0.6 ? 1 : number % 2;
            r.seed = Mix(seed, static_cast<uint64_t>(number * 8 + s));
            plan.stages.push_back(std::move(r));
        }
        int lo = 2 + static_cast<int>(t * 8), hi = 8 + static_cast<int>(t * 24);
        plan.difficulty = Difficulty{lo, hi, t > 0.5 ? 0.02 : 0, t < 0.2 ? 0.4 : 1};
        if (number % 7 == 0) plan.timer = static_cast<float>(60 + 15 * (number % 3));
        if (number % 10 == 0) plan.powerUp = rewards[static_cast<size_t>(number / 10) % rewards.size()];
        plans.push_back(std::move(plan));
    }
    return plans;
}

}  // namespace Tallowick::LevelGen
