// Choosing layouts: a request names a pattern and its parameters; seeds vary the pattern's free choices
// and which holes start free, and the validator keeps what it clears inside the difficulty band.
#include "LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <random>

#include <fmt/format.h>

#include "skins/art/PlankType.h"

namespace Tallowick::LevelGen {

namespace {

// Turns a request into a board by trial: each attempt derives a seed, lays the pattern, may refuse
// a known board by its key, and lets the validator decide what is kept. The fresh-board search
// wraps that loop with varied requests, and the per-plan search wraps it again with substitute
// patterns. The level planner runs before these and only builds requests and bands, laying
// nothing. Results depend on the order of random draws and attempts, so reordering either changes
// which boards come out of a given seed.
uint64_t Mix(uint64_t a, uint64_t b) {
    // Unsigned arithmetic wraps, and each step after the sum can be undone. For a fixed a,
    // different b values therefore give different results, so the attempts of one request never
    // share a seed.
    uint64_t x = a * 0x9E3779B97F4A7C15ull + b + 0x632BE59BD9B4E019ull;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    return x;
}

// Measures the gap in moves alone: with a band of 2 to 8, 11 moves gives 3 and 1 move gives 1.
// Dead ends play no part, so a stage refused only for its dead-end share has distance 0.
int Distance(const Difficulty& d, const Verdict& v) {
    if (v.moves < d.minMoves) return d.minMoves - v.moves;
    if (v.moves > d.maxMoves) return v.moves - d.maxMoves;
    return 0;
}

}  // namespace

// Names match exactly, in lower case, and others give nullopt. The values are minimum and maximum
// moves, then minimum and maximum dead-end share. Bands overlap: 7 moves with a share of 0.1 fits
// both easy and medium.
std::optional<Difficulty> Difficulty::Named(const std::string& name) {
    if (name == "easy") return Difficulty{2, 8, 0, 0.3};
    if (name == "medium") return Difficulty{6, 14, 0, 0.6};
    if (name == "hard") return Difficulty{10, 24, 0.05, 1};
    if (name == "expert") return Difficulty{16, 1000, 0.15, 1};
    return std::nullopt;
}

// Writes to problem only on failure, so callers should pass an empty string or ignore it when a
// stage comes back.
std::optional<StageData> LayStage(const StageRequest& request, uint64_t seed, std::string& problem) {
    const Pattern* pattern = FindPattern(request.pattern);
    if (!pattern) {
        problem = "no pattern named \"" + request.pattern + "\"";
        return std::nullopt;
    }
    // One generator serves both the pattern and the finishing step. The pattern must draw first,
    // because an extra or missing draw there shifts the value handed to Finish and changes the
    // stage for the same seed.
    std::mt19937_64 rng(seed);
    // Holds the local generator by reference, so it must not be kept beyond this call.
    std::function<uint64_t()> pick = [&rng] { return rng(); };
    BoardSketch sketch;
    pattern->lay(sketch, request.params, pick);
    auto stage = sketch.Finish(request.screws, rng());
    if (!stage) problem = sketch.Problem();
    return stage;
}

// Returns on the first stage in the band; otherwise it uses up all attempts and hands back the
// nearest solved one, or no stage if none was solved. Zero attempts give an empty result.
GenerateResult GenerateStage(const StageRequest& request, const Difficulty& difficulty,
                             const Validator& validator, int attempts,
                             const std::function<bool(const StageData&)>& fresh) {
    GenerateResult result;
    // Starts far above a realistic gap, so the first solved stage outside the band becomes the
    // best so far.
    int bestDistance = 1 << 30;
    for (int i = 0; i < attempts; ++i) {
        uint64_t seed = Mix(request.seed, static_cast<uint64_t>(i));
        std::string problem;
        auto stage = LayStage(request, seed, problem);
        if (!stage) {
            // Kept even if a later attempt succeeds, so a filled lastProblem does not mean that
            // the search failed.
            result.lastProblem = problem;
            continue;
        }
        ++result.layouts;
        // Runs before the validator, so a known board costs no solving and counts in layouts and
        // repeats but not in tried.
        if (fresh && !fresh(*stage)) {
            ++result.repeats;
            continue;
        }
        // Stores the mixed seed that LayStage received, not the request's own, so the stage can be
        // laid again directly.
        GeneratedStage g{*stage, {}, seed, {}};
        if (!validator) {
            // Without a validator, solved is taken as given and moves stays 0, which makes
            // Describe leave out the solution part.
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
        // Strictly less, so the earlier of two equally near stages stays. A later stage inside the
        // band still replaces it through the return above.
        if (d < bestDistance) {
            bestDistance = d;
            result.stage = std::move(g);
        }
    }
    return result;
}

std::string LayoutKey(const StageData& stage) {
    // Rounded to a hundredth so that float noise from rotations does not hide a repeat.
    auto r = [](float v) { return static_cast<long>(std::lround(v * 100)); };
    std::vector<std::string> holes, planks;
    for (const HoleData& h : stage.holePositions)
        holes.push_back(fmt::format("{},{}", r(h.position.x), r(h.position.y)));
    for (const PlankLevelData& p : stage.planksData) {
        // Angles count in hundredths of a degree, and % keeps the sign of a negative value, hence
        // the added turn. For -90 degrees, -9000 becomes 27000, the same as for 270.
        long angle = ((r(p.rotation.z) % 36000) + 36000) % 36000;
        planks.push_back(fmt::format("{}@{}:{},{},{}", ToString(p.plankType), p.plankLayer, r(p.position.x),
                                     r(p.position.y), angle));
    }
    // Sorting makes the key independent of the order in which holes and planks are stored.
    std::sort(holes.begin(), holes.end());
    std::sort(planks.begin(), planks.end());
    std::string key;
    for (const std::string& h : holes)
        key += h + ";";
    key += "|";
    for (const std::string& p : planks)
        key += p + ";";
    return key;
}

// Only reads seen: the caller must add the key of each stage it accepts, or the next call may
// return the same board. Up to six requests run, each with the full number of attempts.
GenerateResult GenerateFreshStage(const StageRequest& request, const Difficulty& difficulty,
                                  const Validator& validator, int attempts,
                                  const std::set<std::string>& seen) {
    auto fresh = [&seen](const StageData& stage) { return !seen.count(LayoutKey(stage)); };
    // The unchanged request goes first, so variants matter only when it falls short.
    std::vector<StageRequest> variants{request};
    auto vary = [&](auto change) {
        // Copies the original each time, so changes do not pile up: the count variant keeps the
        // original spacing.
        StageRequest v = request;
        change(v);
        // The list size runs from 1 to 5 here, giving each variant its own seed. Adding a variant
        // in the middle would change the seeds of those after it.
        v.seed = Mix(request.seed, 0xF00D + variants.size());
        variants.push_back(v);
    };
    vary([](StageRequest& v) { v.params.spacing += 1; });
    vary([](StageRequest& v) { v.params.count += 1; });
    // Spacing stays at least 1; a request already at 1 is only tried again under another seed.
    vary([](StageRequest& v) { v.params.spacing = std::max(1, v.params.spacing - 1); });
    vary([](StageRequest& v) { v.params.layers += 1; });
    vary([](StageRequest& v) { v.params.shapes.clear(); });
    GenerateResult total;  // counts over every variant tried
    for (const StageRequest& v : variants) {
        GenerateResult r = GenerateStage(v, difficulty, validator, attempts, fresh);
        total.layouts += r.layouts;
        total.tried += r.tried;
        total.repeats += r.repeats;
        if (!r.lastProblem.empty()) total.lastProblem = r.lastProblem;
        const bool metRepeats = r.repeats > 0;
        // The first stage found is held and gives way only to one inside the band, not to one
        // merely closer to it.
        if (r.stage && (r.inBand || !total.stage)) {
            total.stage = std::move(r.stage);
            total.inBand = r.inBand;
        }
        // Variants are there to get away from known boards, not to chase the band.
        if (total.inBand || (total.stage && !metRepeats)) break;
    }
    return total;
}

// Needs the verdict and seed filled in first. GenerateStage passes the request it is working on,
// so for a variant the text shows the varied numbers.
std::string Describe(const StageRequest& request, const GeneratedStage& stage) {
    std::string text =
        fmt::format("{}: count {}, layers {}, spacing {}; {} spare, {} parking; seed {}", request.pattern,
                    request.params.count, request.params.layers, request.params.spacing, request.screws.spare,
                    request.screws.parking, stage.seed);
    // The share is a fraction, so 0.25 prints as 25%.
    if (stage.verdict.moves > 0)
        text += fmt::format("; solved in {} moves, {:.0f}% dead ends", stage.verdict.moves,
                            stage.verdict.deadEndShare * 100);
    return text;
}

// The same levels and seed give the same plan; fewer than two levels give an empty one.
std::vector<LevelPlan> PlanLevelSet(int levels, uint64_t seed) {
    using T = PlankType;
    struct Config {
        const char* pattern;
        int count, layers, spacing;
        std::vector<T> shapes;
    };
    // Layouts by tier, easiest first; within a tier the set walks through them in turn, so that patterns
    // and shapes alternate from level to level.
    const std::vector<std::vector<Config>> tiers{
        {{"ladder", 2, 2, 2, {}},
         {"twins", 1, 2, 2, {T::Custom_shape_Square_big}},
         {"fan", 2, 2, 2, {}},
         {"lattice", 2, 2, 2, {}},
         {"twins", 1, 2, 2, {T::Custom_size_Circle}},
         {"pinwheel", 2, 2, 2, {T::Normal_size_1}},
         {"ladder", 2, 3, 5, {T::Custom_shape_Rect}},
         {"twins", 1, 2, 2, {T::Custom_shape_Triangle}},
         {"frame", 2, 2, 2, {T::Custom_shape_Plus}},
         {"pyramid", 2, 3, 2, {T::Custom_shape_Triangle}}},
        {{"twins", 1, 3, 2, {T::Custom_shape_U}},
         {"fan", 3, 3, 2, {}},
         {"diamond", 1, 3, 2, {T::Custom_shape_Rhombus}},
         {"pinwheel", 2, 2, 2, {T::Custom_shape_L}},
         {"twins", 1, 2, 2, {T::Custom_shape_Dot}},
         {"frame", 2, 3, 2, {T::Custom_size_Donut}},
         {"pyramid", 2, 3, 2, {T::Custom_shape_Square_big}},
         {"twins", 1, 2, 2, {T::Custom_shape_E}},
         {"ladder", 2, 3, 2, {T::Custom_shape_U}},
         {"diamond", 1, 3, 2, {T::Custom_shape_Star}},
         {"twins", 1, 2, 2, {T::Custom_size_C}},
         {"pinwheel", 2, 2, 2, {T::Custom_shape_Triangle}}},
        {{"twins", 2, 3, 2, {T::Custom_shape_Square_small, T::Custom_shape_Rect}},
         {"fan", 3, 4, 2, {T::Custom_size_Circle}},
         {"ladder", 3, 4, 1, {}},
         {"pinwheel", 4, 2, 2, {T::Custom_size_C}},
         {"frame", 2, 3, 2, {T::Custom_shape_Star}},
         {"lattice", 2, 3, 2, {T::Custom_shape_Square_big}},
         {"twins", 2, 3, 2, {T::Custom_shape_Rhombus, T::Custom_shape_Plus}},
         {"diamond", 1, 3, 2, {T::Custom_size_Donut}},
         {"pyramid", 2, 3, 2, {T::Custom_shape_Rect}},
         {"fan", 4, 4, 2, {}},
         {"pinwheel", 4, 2, 2, {T::Custom_shape_U}},
         {"twins", 2, 3, 2, {T::Custom_shape_E, T::Custom_shape_Dot}}},
        {{"twins", 3, 3, 2, {T::Custom_size_Circle, T::Custom_size_C, T::Custom_shape_Star}},
         {"fan", 4, 5, 2, {T::Custom_shape_Star}},
         {"ladder", 3, 4, 2, {}},
         {"pinwheel", 4, 2, 2, {T::Custom_shape_Rect}},
         {"frame", 3, 3, 2, {T::Custom_shape_Square_big}},
         {"twins", 3, 3, 2, {T::Custom_shape_U, T::Custom_shape_Triangle, T::Custom_shape_Square_small}},
         {"diamond", 1, 3, 2, {T::Custom_shape_Plus}},
         {"pyramid", 2, 3, 2, {T::Custom_size_Circle}},
         {"lattice", 2, 3, 2, {T::Custom_shape_Star}},
         {"twins", 3, 3, 2, {T::Custom_size_Donut, T::Custom_shape_E, T::Custom_shape_Rhombus}}},
    };
    // From the middle of the set on, stages get no spare or parking holes: the free holes are the ones
    // planks cover until they leave, so the order of moves matters. Only layouts that stay searchable
    // without spare holes are drawn there.
    const std::vector<std::vector<Config>> hardTiers{
        {{"twins", 2, 3, 2, {T::Custom_shape_Square_small, T::Custom_shape_Rect}},
         {"pinwheel", 4, 2, 2, {T::Custom_size_C}},
         {"twins", 2, 3, 2, {T::Custom_shape_Rhombus, T::Custom_shape_Plus}},
         {"fan", 4, 4, 2, {}},
         {"twins", 2, 4, 2, {T::Custom_shape_E, T::Custom_shape_Dot}},
         {"pinwheel", 4, 2, 2, {T::Custom_shape_U}},
         {"twins", 2, 3, 2, {T::Custom_shape_Triangle, T::Custom_size_Donut}}},
        {{"twins", 3, 3, 2, {T::Custom_size_Circle, T::Custom_size_C, T::Custom_shape_Star}},
         {"twins", 3, 4, 2, {T::Custom_shape_U, T::Custom_shape_Triangle, T::Custom_shape_Square_small}},
         {"pinwheel", 4, 3, 2, {T::Custom_shape_Rect}},
         {"twins", 3, 3, 2, {T::Custom_size_Donut, T::Custom_shape_E, T::Custom_shape_Rhombus}},
         {"twins", 3, 4, 2, {T::Custom_shape_Plus, T::Custom_shape_Dot, T::Custom_shape_Square_big}}},
    };
    const std::vector<std::string> rewards{"DestroyPlank", "AddExtraHole", "RemoveScrew", "Timer"};
    std::vector<LevelPlan> plans;
    // Each tier keeps its own place across levels, so a tier resumes where it left off. The second
    // list needs one counter per entry of hardTiers.
    std::vector<size_t> turn(tiers.size(), 0), hardTurn(2, 0);
    for (int number = 2; number <= levels; ++number) {
        // Runs from 0 at level 2 to 1 at the last level; the test avoids dividing by zero in a set
        // of two.
        double t = levels > 2 ? static_cast<double>(number - 2) / (levels - 2) : 0;
        LevelPlan plan;
        plan.number = number;
        int stages = number < 5 ? 1
                     : t < 0.3  ? 1 + number % 2
                     : t < 0.65 ? 2 + (number % 3 == 0)
                                : 2 + number % 2;
        // Overrides the formula above, so levels 5 to 7 have two stages whatever the set's length.
        if (number >= 5 && number < 8) stages = 2;
        for (int s = 0; s < stages; ++s) {
            // The later stages of a level reach into the next tier.
            double u = std::min(0.999, t + 0.12 * s);
            // In a set of 100, level 40 has t of about 0.39: its first stage lands in tier 1, and
            // its second, at about 0.51, in tier 2.
            size_t tier =
                std::min(tiers.size() - 1, static_cast<size_t>(u * static_cast<double>(tiers.size())));
            // Early levels open in the easiest tier and go no higher than the second, even in a
            // short set where t climbs fast.
            if (number < 12) tier = std::min<size_t>(tier, s == 0 ? 0 : 1);
            const bool hard = number > levels / 2;
            size_t hardTier = u < 0.7 ? 0 : 1;
            const Config& c = hard ? hardTiers[hardTier][hardTurn[hardTier]++ % hardTiers[hardTier].size()]
                                   : tiers[tier][turn[tier]++ % tiers[tier].size()];
            StageRequest r;
            r.pattern = c.pattern;
            r.params.count = c.count;
            r.params.layers = c.layers;
            r.params.spacing = c.spacing;
            r.params.shapes = c.shapes;
            // Uses u rather than t, so help fades within a level too: at level 40 of 100 the first
            // stage gets two parking holes and the second none.
            r.screws.parking = u < 0.5 && !hard ? 2 : 0;
            r.screws.spare = hard ? 0 : u < 0.15 ? 2 : u < 0.6 ? 1 : number % 2;
            // A level has at most three stages, so steps of 8 keep the mixed numbers apart and no
            // two stages share a seed.
            r.seed = Mix(seed, static_cast<uint64_t>(number * 8 + s));
            plan.stages.push_back(std::move(r));
        }
        // Both ends rise with t; level 40 of 100 gets 4 to 9 moves. The second half of the set
        // replaces this band below.
        int lo = 3 + static_cast<int>(t * 5), hi = 6 + static_cast<int>(t * 10);
        plan.difficulty = Difficulty{lo, hi, 0, t < 0.3 ? 0.3 : 1};
        if (number > levels / 2) {
            // Every tenth of the set asks for longer solutions; the last ones for real traps too.
            int step = (number - levels / 2 - 1) * 10 / std::max(1, levels);
            // In a set of 100 the minimum is 6 moves at level 51, 8 at level 71, 10 at level 81
            // and 11 at level 100, with one more added from the fourth step on.
            plan.difficulty = Difficulty{6 + step + (step >= 3), 1000, t < 0.7 ? 0 : 0.01, 1};
        }
        // The remainder picks 60, 75 or 90: level 7 gets 75, level 14 gets 90 and level 21 gets
        // 60.
        if (number % 7 == 0) plan.timer = static_cast<float>(60 + 15 * (number % 3));
        // Level 10 takes the second reward and level 40 wraps round to the first.
        if (number % 10 == 0) plan.powerUp = rewards[static_cast<size_t>(number / 10) % rewards.size()];
        plans.push_back(std::move(plan));
    }
    return plans;
}

// A stage outside the band counts as found and stops the fallbacks. The stage can still be empty
// when every pattern fails, so callers must check it.
GenerateResult GenerateForPlan(const LevelPlan& plan, int setSize, StageRequest& request,
                               const Validator& validator, int attempts, const std::set<std::string>& seen) {
    auto result = GenerateFreshStage(request, plan.difficulty, validator, attempts, seen);
    // Without spare holes a small fan is trivial, so the harder levels fall back on twins.
    const bool hard = request.screws.spare == 0 && request.screws.parking == 0 && plan.number > setSize / 2;
    const std::vector<const char*> fallbacks = hard ? std::vector<const char*>{"twins", "pinwheel", "fan"}
                                                    : std::vector<const char*>{"fan", "twins", "pinwheel"};
    for (const char* fallback : fallbacks) {
        if (result.stage) break;
        std::cerr << fmt::format(
            "level {}: no stage from {} ({} layouts laid, {} known, {} tried), trying {}\n", plan.number,
            request.pattern, result.layouts, result.repeats, result.tried, fallback);
        // Starts from the original request each time, keeping its screws, layers, spacing and
        // seed.
        StageRequest easier = request;
        easier.pattern = fallback;
        // Only lowers the count: 4 becomes 3, while 2 stays 2.
        easier.params.count = std::min(easier.params.count, 3);
        easier.params.shapes.clear();
        result = GenerateFreshStage(easier, plan.difficulty, validator, attempts, seen);
        // Written back only on success, so after a complete failure the caller still holds its
        // original request.
        if (result.stage) request = easier;
    }
    return result;
}

}  // namespace Tallowick::LevelGen
