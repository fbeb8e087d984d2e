// tallowick-levelgen: lays out stages from the pattern catalogue, keeps those the solver clears, and writes
// them in the level format, one level or the whole shipped set.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "LevelGenerator.h"
#include "SetRepair.h"
#include "SolverCheck.h"
#include "platform/util/Log.h"
#include "skins/art/PlankShapes.h"

using namespace Tallowick;
using namespace Tallowick::LevelGen;

namespace {

// Printed to standard output with exit code 0 for --help, and to standard error with exit code 2
// when an option is unknown or no mode was chosen.
constexpr const char* USAGE = R"(usage: tallowick-levelgen [options]
  --list                       the pattern catalogue
  --pattern NAME               lay one level from this pattern (see --list)
    --count N --layers N --spacing N   the pattern's parameters
    --shapes MIX               bars|round|angular|letters|all or a comma list of plank type names
    --spare N --parking N      free holes beyond the least needed; parking holes off the planks at least
    --stages N                 stages of the level (successive seeds)
    --stage-file               write the first stage alone (for tallowick --stage)
  --set N                      the whole set of N levels, difficulty rising
    --keep FILE:K              take levels 1..K from FILE as they are (level 1 is the tutorial)
    --levels A-B               only the levels A..B of the plan (to make parts side by side)
    --set-scripts DIR          write DIR/levelN.tap (N: the plan's number) from the solutions found
  --join FILE...               put parts made with --set --levels together, in the order given
  --order FILE                 the levels of FILE by rising difficulty (level 1 stays, 2-4 take one-stage
                               levels); their scripts in --replays DIR are renumbered with them
    --jobs N                   solver processes side by side (default 1)
  --dedupe FILE                with --set N: a new board, from the plan of its level, for every stage of
                               FILE that repeats an earlier board; writes FILE's levels (with --levels,
                               only those: A-B or a list such as 3,7-9)
  --seed N                     seed of the layouts (default 1)
  --attempts N                 layouts tried per stage (default 12)
  --difficulty easy|medium|hard|expert, or --min-moves N --max-moves N --min-dead-ends F --max-dead-ends F
  --solver-seeds N             seeds a stage must clear under (default 5); --no-solve skips the solver
  --max-states N               the solver's search bound per stage (default 6000)
  --solver-seconds S           the solver's time bound per stage (default 40)
  --verbose                    the solver's verdict on every layout tried
  --out FILE                   where to write (default: standard output)
  --scripts FILE --replays DIR [--levels A-B]   solve the levels of FILE and write DIR/levelN.tap
)";

// A cursor over the arguments. Next hands out one and moves on; at the end it returns false and
// leaves the target as it was. The --join option also looks at list[i] directly, to see the next
// argument without taking it.
struct Args {
    std::vector<std::string> list;
    size_t i = 0;
    bool Next(std::string& out) {
        if (i >= list.size()) return false;
        out = list[i++];
        return true;
    }
};

// Returns the exit code 2, so that main can report and leave in one statement.
int Fail(const std::string& message) {
    std::cerr << "tallowick-levelgen: " << message << "\n";
    return 2;
}

// Builds the JSON of one level from finished stages. The plan is null for a level made with
// --pattern, which then gets neither a reward nor a timer.
Json LevelJson(const std::string& comment, const std::vector<GeneratedStage>& stages, const LevelPlan* plan) {
    Json level = Json::object();
    level["comment"] = comment;
    if (plan && !plan->powerUp.empty())
        level["powerUpsReward"] = Json::array({Json{{"powerUpType", plan->powerUp}, {"amount", 1}}});
    Json list = Json::array();
    for (size_t s = 0; s < stages.size(); ++s) {
        // A copy, because the timer is added to it and the caller's stages must stay as they were
        // generated.
        StageData stage = stages[s].stage;
        // Only the last stage carries the plan's timer: of three stages, the one with s = 2.
        if (plan && plan->timer && s + 1 == stages.size()) {
            stage.timerOverride.enabled = true;
            stage.timerOverride.newValue = *plan->timer;
        }
        list.push_back(StageToJson(stage, stages[s].comment));
    }
    level["stages"] = list;
    return level;
}

// An empty range succeeds and leaves both ends as the caller set them, so the caller's values are
// the defaults. "7" gives 7 to 7 and "3-9" gives 3 to 9. In "5-" only the first number is read,
// and the last keeps the caller's default.
bool ParseRange(const std::string& range, int& first, int& last) {
    if (range.empty()) return true;
    if (std::sscanf(range.c_str(), "%d-%d", &first, &last) < 1) return false;
    if (range.find('-') == std::string::npos) last = first;
    return true;
}

// "3,7-9" -> {3, 7, 8, 9}; "" -> {}.
bool ParseLevelList(const std::string& text, std::set<int>& out) {
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        // Both ends start at 0 for each part, so an empty part, as in "3,,7", leaves first at 0
        // and is refused. An open end such as "5-" is refused too, because last stays below first.
        // Parts that overlap merge in the set.
        int first = 0, last = 0;
        if (!ParseRange(part, first, last) || first < 1 || last < first) return false;
        for (int n = first; n <= last; ++n)
            out.insert(n);
    }
    return true;
}

// Writes the whole text, to standard output when no path is given. An existing file is replaced,
// not appended to, so callers can save growing results again and again under the same path. A file
// that cannot be opened gives false.
bool WriteOut(const std::string& path, const std::string& text) {
    if (path.empty()) {
        std::cout << text;
        return true;
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    Args args{{argv + 1, argv + argc}};
    std::string a, pattern, out, keep, difficultyName;
    StageRequest request;
    // The shape list starts empty and stays so unless --shapes fills it.
    request.params.shapes.clear();
    int stages = 1, setSize = 0, attempts = 12, solverSeeds = 5, maxStates = 6000, jobs = 1;
    double solverSeconds = 40;
    bool verbose = false;
    bool stageFile = false, solve = true, list = false;
    std::string scripts, replays = "content/replays", range, dedupe, reorder;
    std::vector<std::string> join;
    std::string scriptsDir;
    Difficulty difficulty;
    // Takes the next argument and reads it as the type of the target. The text must be used up
    // entirely: "12" passes, while "12x" fails, and so does "1.5" for an int because ".5" is left
    // over. A missing argument fails as well.
    auto number = [&](auto& target) {
        std::string v;
        if (!args.Next(v)) return false;
        std::istringstream in(v);
        in >> target;
        return !in.fail() && in.eof();
    };
    // Options are only collected here; the work starts after the loop. Most branches just set ok,
    // so that a missing or malformed value is reported in one place at the end of the body.
    while (args.Next(a)) {
        bool ok = true;
        if (a == "--list")
            list = true;
        else if (a == "--pattern")
            ok = args.Next(request.pattern);
        else if (a == "--count")
            ok = number(request.params.count);
        else if (a == "--layers")
            ok = number(request.params.layers);
        else if (a == "--spacing")
            ok = number(request.params.spacing);
        else if (a == "--spare")
            ok = number(request.screws.spare);
        else if (a == "--parking")
            ok = number(request.screws.parking);
        else if (a == "--stages")
            ok = number(stages);
        else if (a == "--stage-file")
            stageFile = true;
        else if (a == "--set")
            ok = number(setSize);
        else if (a == "--keep")
            ok = args.Next(keep);
        else if (a == "--seed")
            ok = number(request.seed);
        else if (a == "--attempts")
            ok = number(attempts);
        else if (a == "--solver-seeds")
            ok = number(solverSeeds);
        else if (a == "--max-states")
            ok = number(maxStates);
        else if (a == "--solver-seconds")
            ok = number(solverSeconds);
        else if (a == "--verbose")
            verbose = true;
        else if (a == "--no-solve")
            solve = false;
        else if (a == "--out")
            ok = args.Next(out);
        else if (a == "--scripts")
            ok = args.Next(scripts);
        else if (a == "--replays")
            ok = args.Next(replays);
        else if (a == "--set-scripts")
            ok = args.Next(scriptsDir);
        else if (a == "--levels")
            ok = args.Next(range);
        else if (a == "--dedupe")
            ok = args.Next(dedupe);
        else if (a == "--order")
            ok = args.Next(reorder);
        else if (a == "--jobs")
            ok = number(jobs);
        else if (a == "--join") {
            std::string part;
            // Takes file names up to the next argument that begins with two dashes. Next comes
            // last in the condition, so that option is not consumed and the outer loop still sees
            // it.
            while (args.i < args.list.size() && args.list[args.i].rfind("--", 0) != 0 && args.Next(part))
                join.push_back(part);
            ok = !join.empty();
        } else if (a == "--min-moves")
            ok = number(difficulty.minMoves);
        else if (a == "--max-moves")
            ok = number(difficulty.maxMoves);
        else if (a == "--min-dead-ends")
            ok = number(difficulty.minDeadEnds);
        else if (a == "--max-dead-ends")
            ok = number(difficulty.maxDeadEnds);
        else if (a == "--difficulty") {
            ok = args.Next(difficultyName);
            auto d = Difficulty::Named(difficultyName);
            if (!d) return Fail("no difficulty named \"" + difficultyName + "\"");
            // Replaces all four bounds at once. Options such as --min-moves therefore adjust a
            // named difficulty only when they come after it; given before, they are overwritten.
            difficulty = *d;
        } else if (a == "--shapes") {
            std::string mix, error;
            ok = args.Next(mix);
            if (ok && !ParseShapes(mix, request.params.shapes, error)) return Fail(error);
        } else if (a == "--help" || a == "-h") {
            std::cout << USAGE;
            return 0;
        } else
            return Fail("unknown option " + a + "\n" + USAGE);
        if (!ok) return Fail("option " + a + " needs a valid value");
    }
    // From here on each mode runs and returns, so when several are given the first in this order
    // wins: list, scripts, pattern, join, order, dedupe, set.
    if (list) {
        for (const Pattern& p : Catalogue())
            std::cout << fmt::format("{:<10} {}\n", p.name, p.summary);
        return 0;
    }
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Warning);
    SolverSettings settings;
    settings.seeds = solverSeeds;
    settings.maxStates = maxStates;
    settings.maxSeconds = solverSeconds;
    // With --no-solve the validator stays empty and is passed on like that. The verbose wrapper is
    // put only around a real one, since there would be nothing to call inside it.
    Validator validator = solve ? MakeSolverValidator(settings) : Validator{};
    if (validator && verbose)
        validator = [inner = validator](const StageData& stage) {
            // The inner validator is a copy taken before the assignment. A reference would lead
            // back to this very lambda and call it without end.
            Verdict v = inner(stage);
            // Progress goes to standard error, because standard output may be carrying the
            // generated JSON.
            std::cerr << fmt::format(
                "  tried: {} planks, {} holes: {} ({} moves, {} states, {:.0f}% dead ends)\n",
                stage.planksData.size(), stage.holePositions.size(), v.solved ? "solved" : v.note, v.moves,
                v.states, v.deadEndShare * 100);
            return v;
        };

    if (!scripts.empty()) {
        // These values are passed on unchanged when --levels is absent.
        int first = 1, last = 0;
        if (!ParseRange(range, first, last)) return Fail("--levels wants A-B");
        std::string error;
        if (!WriteSolutionScripts(scripts, replays, first, last, settings, error)) return Fail(error);
        return 0;
    }

    if (!request.pattern.empty()) {
        if (!FindPattern(request.pattern))
            return Fail("no pattern named \"" + request.pattern + "\" (see --list)");
        std::vector<GeneratedStage> made;
        // A copy whose seed moves on by 1000 per stage: starting from seed 1, the stages use 1,
        // 1001 and 2001. The first stage that cannot be made ends the run before anything is
        // written.
        StageRequest r = request;
        for (int s = 0; s < stages; ++s) {
            auto result = GenerateStage(r, difficulty, validator, attempts);
            if (!result.stage) {
                return Fail(fmt::format("no stage for pattern {} ({} of {} layouts could be laid{}{})",
                                        r.pattern, result.layouts, attempts,
                                        result.lastProblem.empty() ? "" : "; last: ", result.lastProblem));
            }
            // A stage outside the wanted difficulty is still used; the user is only told about it.
            if (!result.inBand)
                std::cerr << "tallowick-levelgen: no layout inside the difficulty band, closest kept\n";
            made.push_back(*result.stage);
            r.seed += 1000;
        }
        // All requested stages have been generated by now, but this form writes just the first,
        // without a level around it.
        if (stageFile) return WriteOut(out, FormatJson(StageToJson(made[0].stage, made[0].comment))) ? 0 : 1;
        Json root{{"comment", "Generated by tallowick-levelgen."},
                  {"levels", Json::array({LevelJson("Pattern " + request.pattern + ".", made, nullptr)})}};
        return WriteOut(out, FormatJson(root)) ? 0 : 1;
    }

    if (!join.empty()) {
        // Parts of a set made side by side (--set N --levels A-B), put back together in the order given.
        Json root{{"comment",
                   "The level database. Format and rules: docs/levels.md. Levels from "
                   "tallowick-levelgen --set (their stage comments name the pattern)."},
                  {"levels", Json::array()}};
        for (const std::string& part : join) {
            std::ifstream in(part);
            // With exceptions turned off, a parse error gives a discarded value. A file that
            // cannot be opened ends up the same way, as empty input is not valid JSON, so one test
            // covers both.
            Json j = Json::parse(in, nullptr, false);
            if (j.is_discarded() || !j.contains("levels")) return Fail(part + " holds no levels");
            for (const Json& l : j["levels"])
                root["levels"].push_back(l);
        }
        // A level the plan could not make leaves a gap: the "Level N:" comments follow the file's order.
        std::set<PlankType> used;
        for (size_t i = 0; i < root["levels"].size(); ++i) {
            Json& level = root["levels"][i];
            // Numbers follow the position in the joined file: if the parts lack level 7, the one
            // planned as level 8 is renumbered to 7.
            RenumberLevelComment(level, static_cast<int>(i) + 1);
            for (const Json& stage : level["stages"])
                for (const Json& plank : stage["planksData"]) {
                    PlankType t{};
                    // The type is tested first because get would throw on a value that is not a
                    // string. Names that do not parse are left out of the count.
                    if (plank["plankType"].is_string() && TryParse(plank["plankType"].get<std::string>(), t))
                        used.insert(t);
                }
        }
        // Unused plank types are only reported; the joined file is written all the same.
        for (PlankType t : AllPlankTypes())
            if (!used.count(t)) std::cerr << "tallowick-levelgen: no level uses " << ToString(t) << "\n";
        std::cerr << fmt::format("tallowick-levelgen: {} levels\n", root["levels"].size());
        return WriteOut(out, FormatJson(root)) ? 0 : 1;
    }

    if (!reorder.empty()) {
        // Checked before the levels are scored, so that a forgotten option does not cost a long
        // solver run.
        if (out.empty()) return Fail("--order needs --out FILE");
        std::string error;
        auto result =
            ReorderByDifficulty({reorder, replays, 1, 4, std::max(1, jobs), maxStates, solverSeconds}, error);
        if (!result) return Fail(error);
        // Shows where each level came from: "level 5 <- 12" means that the level now in place 5
        // was number 12 before, with its score behind it.
        for (size_t i = 0; i < result->from.size(); ++i)
            std::cerr << fmt::format("level {:3} <- {:3}  {:5.1f}\n", i + 1, result->from[i],
                                     result->score[i]);
        if (!WriteOut(out, FormatJson(result->levels))) return Fail("cannot write " + out);
        // The scripts are written under their new numbers into the directory they were read from,
        // so one can replace another that is also moving. This works because all their texts are
        // already held in the result.
        for (const auto& [number, text] : result->scripts)
            if (!WriteOut(fmt::format("{}/level{}.tap", replays, number), text))
                return Fail(fmt::format("cannot write the script of level {}", number));
        return 0;
    }

    if (!dedupe.empty()) {
        // New boards are made from the plan of the level they belong to, and the plan depends on
        // the size of the set.
        if (setSize <= 0) return Fail("--dedupe needs --set N, the plan the new boards follow");
        RepairRequest repair{dedupe, setSize, request.seed, {}, attempts};
        if (!ParseLevelList(range, repair.levels)) return Fail("--levels wants A-B or a list such as 3,7-9");
        // Handed to the repair so it can store intermediate results. Without --out it does
        // nothing, as standard output must receive a single complete document at the end.
        auto save = [&out](const Json& root) {
            if (!out.empty()) WriteOut(out, FormatJson(root));
        };
        std::string error;
        auto result = ReplaceRepeatedBoards(repair, validator, save, error);
        if (!result) return Fail(error);
        std::cerr << fmt::format("tallowick-levelgen: {} boards replaced, {} repeats left\n",
                                 result->replaced, result->left);
        // The result is written first, even if repeats remain. The exit code is 0 only when the
        // writing worked and no repeat is left.
        return WriteOut(out, FormatJson(result->levels)) && result->left == 0 ? 0 : 1;
    }

    if (setSize > 0) {
        Json root{{"comment",
                   "The level database. Format and rules: docs/levels.md. Levels from "
                   "tallowick-levelgen --set (their stage comments name the pattern)."},
                  {"levels", Json::array()}};
        int kept = 0;
        if (!keep.empty()) {
            // The last colon separates the count, so a path may contain colons itself:
            // "a:b.json:3" means 3 levels from "a:b.json".
            auto colon = keep.rfind(':');
            if (colon == std::string::npos) return Fail("--keep wants FILE:COUNT");
            kept = std::atoi(keep.c_str() + colon + 1);
            std::ifstream in(keep.substr(0, colon));
            // A missing file, broken JSON and too few levels all end in the same message. The size
            // test also guards the indexing in the loop below.
            Json old = Json::parse(in, nullptr, false);
            if (old.is_discarded() || !old.contains("levels") ||
                old["levels"].size() < static_cast<size_t>(kept))
                return Fail("cannot take " + std::to_string(kept) + " levels from " + keep.substr(0, colon));
            for (int i = 0; i < kept; ++i)
                root["levels"].push_back(old["levels"][static_cast<size_t>(i)]);
        }
        // Keys of the boards already in use: first those of the kept levels, then each stage as it
        // is accepted. Generation receives the set so that it can avoid repeats. Parts made by
        // separate runs do not know each other's boards, which is where --dedupe comes in.
        std::set<std::string> seen;
        if (kept > 0) {
            std::string error;
            if (!BoardsOfFile(keep.substr(0, keep.rfind(':')), kept, seen, error)) return Fail(error);
        }
        // Counts only planks of newly generated stages; those of kept levels are not included.
        std::set<PlankType> used;
        // The defaults cover the whole set, so "5-" means from level 5 to the end.
        int first = 1, last = setSize;
        if (!ParseRange(range, first, last)) return Fail("--levels wants A-B");
        // The plan is always asked for the full set and filtered afterwards. Parts made with the
        // same --set and --seed thus follow one common plan, and their levels keep the numbers of
        // that plan.
        for (const LevelPlan& plan : PlanLevelSet(setSize, request.seed)) {
            if (plan.number <= kept || plan.number < first || plan.number > last) continue;
            std::vector<GeneratedStage> made;
            std::vector<std::string> patternsUsed;
            for (StageRequest r : plan.stages) {
                auto result = GenerateForPlan(plan, setSize, r, validator, attempts, seen);
                // A stage that cannot be made is dropped and the level goes on with the others. If
                // the third of three fails, the second becomes the last and receives the level's
                // timer.
                if (!result.stage) continue;
                made.push_back(*result.stage);
                // Added at once, so that the next stage of the same level is already compared with
                // this one.
                seen.insert(LayoutKey(result.stage->stage));
                patternsUsed.push_back(r.pattern);
                for (const auto& p : result.stage->stage.planksData)
                    used.insert(p.plankType);
                std::cerr << fmt::format("level {} stage {}: {}{}\n", plan.number, made.size(),
                                         result.stage->comment, result.inBand ? "" : " (outside the band)");
            }
            // No placeholder is written, so the file can hold fewer levels than planned; --join
            // closes such gaps in the numbering.
            if (made.empty()) {
                std::cerr << fmt::format("level {}: left out, no stage could be made\n", plan.number);
                continue;
            }
            std::string patterns;
            // Lists the patterns of the stages that were really made, in order, with a comma
            // before each but the first.
            for (size_t s = 0; s < patternsUsed.size(); ++s)
                patterns += (s ? ", " : "") + patternsUsed[s];
            // The comment carries the number from the plan, which differs from the place in the
            // file once a level has been left out.
            root["levels"].push_back(
                LevelJson(fmt::format("Level {}: {}.", plan.number, patterns), made, &plan));
            if (!scriptsDir.empty()) {
                std::vector<StageData> validated;
                for (const GeneratedStage& g : made)
                    validated.push_back(g.stage);
                // Failing to write a script is only reported, and the level stays in the set.
                if (!WriteLevelScript(plan.number, validated, scriptsDir))
                    std::cerr << fmt::format("level {}: no solution script\n", plan.number);
            }
            // Written after every level, so that a long run that is stopped keeps what it made.
            if (!out.empty()) WriteOut(out, FormatJson(root));
        }
        for (PlankType t : AllPlankTypes())
            if (!used.count(t))
                std::cerr << "tallowick-levelgen: the generated levels never use " << ToString(t) << "\n";
        // Needed even after the saves in the loop: without --out those are skipped, and when no
        // new level was made this is the only write. Its success decides the exit code.
        return WriteOut(out, FormatJson(root)) ? 0 : 1;
    }
    // Reached when the options name no mode, for example when only --seed was given.
    std::cerr << USAGE;
    return 2;
}
