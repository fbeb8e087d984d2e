/*
 * Mends a level-set file in two ways: it lays new boards where a layout repeats an earlier one,
 * and it reorders levels by solved difficulty. Both jobs start from ReadSet, which yields the JSON
 * and the game's view of the same file; level i of one must be level i of the other. Replacement
 * takes its stage requests from the plan rebuilt from set size and seed. Reordering scores each
 * level from solver results, settles an order, then moves the JSON levels and renumbers their
 * comments and scripts. Results are returned to the caller, and nothing here writes a file.
 */
#include "SetRepair.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include <fmt/format.h>

#include "tools/solver/LevelCheck.h"
#include "tools/solver/LevelFile.h"

namespace Tallowick::LevelGen {

namespace {

// "Level N: ladder, twins." from the patterns its stage comments name.
std::string LevelComment(int number, const Json& level) {
    // A stage's pattern is the text before the first colon of its comment, so "ladder: 4 rungs"
    // gives "ladder". Without a colon, find returns npos and substr takes the whole comment.
    std::string patterns;
    for (const Json& stage : level["stages"]) {
        std::string c = stage.value("comment", "");
        patterns += (patterns.empty() ? "" : ", ") + c.substr(0, c.find(':'));
    }
    return fmt::format("Level {}: {}.", number, patterns);
}

// The file both as written (to keep comments and key order) and as the game reads it (to check it).
bool ReadSet(const std::string& path, Json& file, LevelDatabase& db, std::string& error) {
    std::ifstream in(path);
    // With exceptions turned off, a malformed or unreadable file gives a discarded value instead
    // of a throw, and the test below turns that into an error.
    file = Json::parse(in, nullptr, false);
    if (file.is_discarded() || !file.contains("levels")) {
        error = path + " holds no levels";
        return false;
    }
    return LevelFile::Load(path, db, error);
}

// The script of level `from` as the script of level `to`: its level line and its heading.
std::string Renumber(const std::string& text, int from, int to) {
    // Only a line that is exactly "level 12", or one that starts with "# Level 12:", is changed.
    // The colon in the heading keeps level 1 from matching level 12.
    std::istringstream in(text);
    std::string line, out;
    const std::string heading = fmt::format("# Level {}:", from);
    while (std::getline(in, line)) {
        if (line == fmt::format("level {}", from))
            line = fmt::format("level {}", to);
        else if (line.rfind(heading, 0) == 0)
            line = fmt::format("# Level {}:", to) + line.substr(heading.size());
        out += line + "\n";
    }
    return out;
}

// A negative count, or one beyond the end, means all levels.
void AddBoards(const LevelDatabase& db, int levels, std::set<std::string>& out) {
    if (levels < 0 || levels > db.AmountOfLevels()) levels = db.AmountOfLevels();
    for (int i = 0; i < levels; ++i)
        for (const StageData& stage : db.GetLevel(i)->Stages())
            out.insert(LayoutKey(stage));
}

}  // namespace

// Adds to `out` without clearing it, so the boards of several files can be gathered in one set. If
// loading fails, `out` is left as it was.
bool BoardsOfFile(const std::string& path, int levels, std::set<std::string>& out, std::string& error) {
    LevelDatabase db;
    if (!LevelFile::Load(path, db, error)) return false;
    AddBoards(db, levels, out);
    return true;
}

std::optional<RepairResult> ReplaceRepeatedBoards(const RepairRequest& request, const Validator& validator,
                                                  const std::function<void(const Json&)>& progress,
                                                  std::string& error) {
    Json file;
    LevelDatabase db;
    if (!ReadSet(request.file, file, db, error)) return std::nullopt;
    // Holds every board of the file from the start, later ones included, and grows with each new
    // board. It is handed to the generator, whereas `earlier` below holds only the file's boards
    // met so far and decides what is a repeat.
    std::set<std::string> seen;
    AddBoards(db, -1, seen);
    std::map<int, LevelPlan> plans;
    for (LevelPlan& plan : PlanLevelSet(request.setSize, request.seed))
        plans.emplace(plan.number, std::move(plan));

    RepairResult result;
    result.levels = Json{{"comment", file.value("comment", "")}, {"levels", Json::array()}};
    std::set<std::string> earlier;
    // Walks all levels even when only some are requested, because a board in a level outside the
    // request still makes a later one a repeat.
    for (int number = 1; number <= db.AmountOfLevels(); ++number) {
        const LevelData& level = *db.GetLevel(number - 1);
        Json levelJson = file["levels"][static_cast<size_t>(number - 1)];
        const bool inRange = request.levels.empty() || request.levels.count(number) > 0;
        bool changed = false;
        for (size_t s = 0; s < level.Stages().size(); ++s) {
            const StageData& stage = level.Stages()[s];
            // The first board of a kind stays where it is; the later ones are the repeats. Every part of a
            // set mended side by side agrees on which those are, since all read the same file.
            if (earlier.insert(LayoutKey(stage)).second || !inRange) continue;
            auto plan = plans.find(number);
            if (plan == plans.end() || plan->second.stages.empty()) {
                std::cerr << fmt::format("level {} stage {}: a repeat, and the plan has no level {}\n",
                                         number, s + 1, number);
                ++result.left;
                continue;
            }
            // A stage beyond the end of the plan borrows the plan's last stage: with two planned
            // stages, s = 2 uses index 1. Adding s to the seed below keeps stages that share a
            // request on different seeds.
            StageRequest r = plan->second.stages[std::min(s, plan->second.stages.size() - 1)];
            r.seed = r.seed * 31 + 0xDED + s;  // away from the seeds that laid the repeat
            auto made = GenerateForPlan(plan->second, request.setSize, r, validator, request.attempts, seen);
            if (!made.stage) {
                std::cerr << fmt::format("level {} stage {}: a repeat, and no new board was found\n", number,
                                         s + 1);
                // The old board stays in levelJson, so a failed stage is counted but never
                // dropped.
                ++result.left;
                continue;
            }
            StageData board = made.stage->stage;
            // The timer setting belongs to the stage's place in the level, so it is carried over
            // from the old board.
            board.timerOverride = stage.timerOverride;
            seen.insert(LayoutKey(board));
            levelJson["stages"][s] = StageToJson(board, made.stage->comment);
            changed = true;
            ++result.replaced;
            std::cerr << fmt::format("level {} stage {}: new board, {}{}\n", number, s + 1,
                                     made.stage->comment, made.inBand ? "" : " (outside the band)");
        }
        // The heading names the patterns of the stages, so it is rebuilt once one of them has
        // changed. Untouched levels keep their own comment.
        if (changed) levelJson["comment"] = LevelComment(number, levelJson);
        // The result holds only the requested levels: asking for 5 and 9 gives two entries, so an
        // index in this array is not the level number less one.
        if (!inRange) continue;
        result.levels["levels"].push_back(levelJson);
        // Passes on everything finished so far, not just this level.
        if (changed && progress) progress(result.levels);
    }
    return result;
}

// Replaces what stands between "Level " and the first colon: "Level 12: ladder." becomes "Level 3:
// ladder." for number 3. Comments of another form are left alone.
void RenumberLevelComment(Json& level, int number) {
    const std::string comment = level.value("comment", "");
    const size_t colon = comment.find(':');
    if (comment.rfind("Level ", 0) == 0 && colon != std::string::npos)
        level["comment"] = fmt::format("Level {}{}", number, comment.substr(colon));
}

double LevelScore(const std::vector<double>& stageDifficulties) {
    if (stageDifficulties.empty()) return 0;
    const double hardest = *std::max_element(stageDifficulties.begin(), stageDifficulties.end());
    // Starting at minus the hardest takes it out of the sum exactly once, even if two stages tie.
    double rest = -hardest;
    for (double d : stageDifficulties)
        rest += d;
    return hardest + 0.15 * rest;
}

// Returns, for each new place, the old index of the level that goes there, both from zero. The
// first `fixed` levels and all unmeasured ones keep their places; the others fill the gaps from
// easiest to hardest. Scores 5, unmeasured, 3 with nothing fixed give 2, 1, 0.
std::vector<int> DifficultyOrder(const std::vector<LevelRank>& levels, int fixed, int singleStageUntil) {
    const int n = static_cast<int>(levels.size());
    fixed = std::clamp(fixed, 0, n);
    std::vector<int> order, rest;
    for (int i = 0; i < fixed; ++i)
        order.push_back(i);
    for (int i = fixed; i < n; ++i)
        if (levels[static_cast<size_t>(i)].measured) rest.push_back(i);
    // A stable sort keeps levels of equal score in file order.
    std::stable_sort(rest.begin(), rest.end(), [&levels](int a, int b) {
        return levels[static_cast<size_t>(a)].score < levels[static_cast<size_t>(b)].score;
    });
    while (static_cast<int>(order.size()) < n) {
        const int place = static_cast<int>(order.size());
        if (!levels[static_cast<size_t>(place)].measured) {
            order.push_back(place);
            continue;
        }
        // `rest` cannot be empty here: past the fixed levels, each measured place takes one entry
        // and put one in.
        auto next = rest.begin();
        // In the first `singleStageUntil` places, fixed ones included, the easiest single-stage
        // level goes ahead of easier levels with more stages. Those stay at the front of `rest`
        // for later. With no single-stage level left, the easiest of any kind is taken.
        if (static_cast<int>(order.size()) < singleStageUntil) {
            auto single = std::find_if(rest.begin(), rest.end(), [&levels](int i) {
                return levels[static_cast<size_t>(i)].stages == 1;
            });
            if (single != rest.end()) next = single;
        }
        order.push_back(*next);
        rest.erase(next);
    }
    return order;
}

std::optional<ReorderResult> ReorderByDifficulty(const ReorderRequest& request, std::string& error) {
    Json file;
    LevelDatabase db;
    if (!ReadSet(request.file, file, db, error)) return std::nullopt;
    CheckOptions options;
    options.levelsFile = request.file;
    options.solve.maxStates = request.maxStates;
    options.solve.maxSeconds = request.maxSeconds;
    const std::vector<LevelOutcome> outcomes = LevelCheck::Run(db, options, request.jobs, true);
    std::vector<LevelRank> ranks;
    for (const LevelOutcome& o : outcomes) {
        std::vector<double> difficulties;
        for (std::size_t s = 0; s < o.stages.size(); ++s) {
            const SolveResult& stage = o.stages[s];
            // A stage that failed with an error or after an exhausted search stops the whole
            // reorder. One that merely ran into the state or time bounds only makes its level
            // unmeasured.
            if (!stage.solved && (stage.exhausted || !stage.error.empty())) {
                error = fmt::format("level {} stage {}: unsolvable, it cannot be ranked", o.level, s + 1);
                return std::nullopt;
            }
            if (!stage.solved)
                std::fprintf(stderr,
                             "level %d stage %zu: not cleared within the bounds, the level keeps its place\n",
                             o.level, s + 1);
            difficulties.push_back(LevelCheck::Difficulty(stage));
        }
        const bool measured =
            std::all_of(o.stages.begin(), o.stages.end(), [](const SolveResult& r) { return r.solved; });
        // DifficultyOrder and the loop below use ranks by position, so outcomes must come in file
        // order. An unmeasured level's score is still reported but plays no part in the ordering.
        ranks.push_back({static_cast<int>(o.stages.size()), LevelScore(difficulties), measured});
    }
    const std::vector<int> order = DifficultyOrder(ranks, request.fixed, request.singleStageUntil);

    ReorderResult result;
    // Copying the file first keeps its other top-level keys; only the list of levels is built
    // anew.
    result.levels = file;
    result.levels["levels"] = Json::array();
    const Json& old = file["levels"];
    for (size_t to = 0; to < order.size(); ++to) {
        const size_t from = static_cast<size_t>(order[to]);
        const int toNumber = static_cast<int>(to) + 1, fromNumber = static_cast<int>(from) + 1;
        Json level = old[from];
        // The reward belongs to the place, not to the level: a level moving from 7 to 3 loses its
        // own and takes the one old level 3 had, if any.
        level.erase("powerUpsReward");
        if (old[to].contains("powerUpsReward")) level["powerUpsReward"] = old[to]["powerUpsReward"];
        RenumberLevelComment(level, toNumber);
        // Keep the keys in their usual order: the comment first, the stages last.
        Json tidy = Json::object();
        for (const char* key : {"comment", "useInRandomizer", "powerUpsReward", "stages"})
            if (level.contains(key)) tidy[key] = level[key];
        // Keys outside the list above are kept too, after the listed ones.
        for (auto it = level.begin(); it != level.end(); ++it)
            if (!tidy.contains(it.key())) tidy[it.key()] = it.value();
        result.levels["levels"].push_back(tidy);
        result.from.push_back(fromNumber);
        result.score.push_back(ranks[from].score);
        // Given a replay directory, every level needs its script, even one that does not move; a
        // single missing script fails the call.
        if (request.replaysDir.empty()) continue;
        const std::string path = fmt::format("{}/level{}.tap", request.replaysDir, fromNumber);
        std::ifstream script(path, std::ios::binary);
        if (!script) {
            error = "no solution script " + path;
            return std::nullopt;
        }
        std::stringstream text;
        text << script.rdbuf();
        result.scripts.emplace_back(toNumber, Renumber(text.str(), fromNumber, toNumber));
    }
    return result;
}

}  // namespace Tallowick::LevelGen
