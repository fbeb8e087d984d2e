// The check of a level: the shipped script under every seed, else a search, a board pre-check under every
// seed, a lockstep search with more seeds when the pre-check fails, and the found script in the real game.
#include "tools/solver/LevelCheck.h"

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "leveldata/GameData.h"
#include "tools/solver/GameReplay.h"
#include "tools/solver/LayoutCheck.h"

namespace Tallowick {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Consecutive seeds from firstSeed on: with firstSeed 1 and seeds 5 the list is 1, 2, 3, 4, 5. The
// count must be at least 1, because PlaysUnderEverySeed returns true for an empty list without
// playing anything.
std::vector<uint64_t> GameSeeds(const CheckOptions& o) {
    std::vector<uint64_t> seeds;
    for (int i = 0; i < o.seeds; ++i)
        seeds.push_back(o.firstSeed + static_cast<uint64_t>(i));
    return seeds;
}

// The first seed under which the script fails in the game, with the game's verdict.
bool PlaysUnderEverySeed(const LevelDatabase& db, const CheckOptions& o, const ReplayScript& script,
                         uint64_t& failedSeed, GameReplayResult& failed) {
    // Stops at the first failing seed. `failedSeed` and `failed` are written only then; after a
    // success they still hold what the caller had in them.
    for (uint64_t seed : GameSeeds(o)) {
        GameReplayResult r = GameReplay::Play(db, script, seed);
        if (!r.passed) {
            failedSeed = seed;
            failed = std::move(r);
            return false;
        }
    }
    return true;
}

// The game data is loaded on the first call and kept for the life of the process. With the timer
// disabled the limit is INFINITY, so the caller's "clearTime > limit" test cannot be true;
// otherwise a stage's own override goes before the general value.
float StageTimeLimit(const StageData& stage) {
    static const GameData data = [] {
        GameData d;
        GameData::LoadFile(GameData::FILE_NAME, d);
        return d;
    }();
    if (!data.GameplayTimerEnabled()) return INFINITY;
    return stage.TimerOverrideEnabled() ? stage.TimerOverride() : data.GameplayTimerValue();
}

// Takes the options by value, so the label is set on a copy and the caller's options can be reused
// for the next stage.
SolveOptions WithProgress(SolveOptions o, int level, int stage) {
    o.progressLabel = fmt::format("level {} stage {}", level, stage);
    return o;
}

// The order of the tests matters, from the most specific reason to the weakest. The first three
// returns give a definite cause, while the last one only says that the search ran into its bounds,
// which does not prove the stage unsolvable.
std::string Unsolved(int level, int stage, const SolveResult& r) {
    if (!r.error.empty()) return fmt::format("level {} stage {}: {}", level, stage, r.error);
    if (r.noMoveAtStart)
        return fmt::format("level {} stage {}: unsolvable: no move is possible from the start", level, stage);
    if (r.exhausted)
        return fmt::format("level {} stage {}: unsolvable: every one of the {} reachable boards was tried",
                           level, stage, r.statesExplored);
    return fmt::format("level {} stage {}: no solution found within {} boards and {:.1f} s", level, stage,
                       r.statesExplored, r.seconds);
}

// Together with SolveFromJson this carries a result from a worker process to its parent. Moves and
// figures are written as plain arrays without keys, so their order here must stay the same as the
// indices read there: a move is nine values, 0 to 8, and the figures are four.
json ToJson(const SolveResult& r) {
    json moves = json::array();
    for (const SolverMove& m : r.moves)
        moves.push_back({m.fromHole, m.toHole, m.from.x, m.from.y, m.to.x, m.to.y, m.selectTime, m.placeTime,
                         m.waitFrames});
    const StageFigures& f = r.figures;
    return {{"solved", r.solved},
            {"exhausted", r.exhausted},
            {"noMoveAtStart", r.noMoveAtStart},
            {"moves", moves},
            {"clearTime", r.clearTime},
            {"states", r.statesExplored},
            {"tried", r.movesTried},
            {"deadEnds", r.deadEndShare},
            {"seconds", r.seconds},
            {"figures", {f.planks, f.screws, f.holes, f.layers}},
            {"error", r.error}};
}

// Reads with at(), which throws when a key is missing, so a field added here must be added to
// ToJson as well.
SolveResult SolveFromJson(const json& j) {
    SolveResult r;
    r.solved = j.at("solved");
    r.exhausted = j.at("exhausted");
    r.noMoveAtStart = j.at("noMoveAtStart");
    for (const json& m : j.at("moves"))
        r.moves.push_back({m[0], m[1], {m[2], m[3]}, {m[4], m[5]}, m[6], m[7], m[8]});
    r.clearTime = j.at("clearTime");
    r.statesExplored = j.at("states");
    r.movesTried = j.at("tried");
    r.deadEndShare = j.at("deadEnds");
    r.seconds = j.at("seconds");
    const json& f = j.at("figures");
    r.figures = {f[0], f[1], f[2], f[3]};
    r.error = j.at("error");
    return r;
}

// The key "shipped" stands for fromShippedScript; OutcomeFromJson reads the same names back. A new
// field of LevelOutcome has to go into both functions, or it is lost whenever more than one job
// runs.
json ToJson(const LevelOutcome& o) {
    json stages = json::array();
    for (const SolveResult& s : o.stages)
        stages.push_back(ToJson(s));
    return {{"level", o.level},       {"passed", o.passed}, {"shipped", o.fromShippedScript},
            {"problems", o.problems}, {"notes", o.notes},   {"script", o.script},
            {"stages", stages}};
}

LevelOutcome OutcomeFromJson(const json& j) {
    LevelOutcome o;
    o.level = j.at("level");
    o.passed = j.at("passed");
    o.fromShippedScript = j.at("shipped");
    o.problems = j.at("problems").get<std::vector<std::string>>();
    o.notes = j.at("notes").get<std::vector<std::string>>();
    o.script = j.at("script");
    for (const json& s : j.at("stages"))
        o.stages.push_back(SolveFromJson(s));
    return o;
}

LevelOutcome RunOne(const LevelDatabase& db, int index, const CheckOptions& options, bool measureOnly) {
    return measureOnly ? LevelCheck::MeasureLevel(db, index, options)
                       : LevelCheck::CheckLevel(db, index, options);
}

}  // namespace

double LevelCheck::Difficulty(const SolveResult& s) {
    if (!s.solved) return 0;
    return static_cast<double>(s.moves.size()) * (1 + 2 * s.deadEndShare) +
           std::log2(std::max(1, s.statesExplored));
}

// Unlike CheckLevel, this goes on after a layout problem or an unsolved stage, so the report gets
// a result for each stage. `index` must belong to an existing level, because the pointer from
// GetLevel is dereferenced unchecked.
LevelOutcome LevelCheck::MeasureLevel(const LevelDatabase& db, int index, const CheckOptions& options) {
    LevelOutcome out;
    out.level = index + 1;
    const LevelData& level = *db.GetLevel(index);
    out.problems = LayoutCheck::LevelProblems(db, index, options.firstSeed);
    out.passed = out.problems.empty();
    for (int s = 0; s < level.StagesCount(); ++s) {
        out.stages.push_back(SolveStage(level.Stages()[static_cast<std::size_t>(s)],
                                        WithProgress(options.solve, out.level, s + 1)));
        if (!out.stages.back().solved) {
            out.passed = false;
            out.problems.push_back(Unsolved(out.level, s + 1, out.stages.back()));
        }
    }
    return out;
}

LevelOutcome LevelCheck::CheckLevel(const LevelDatabase& db, int index, const CheckOptions& options) {
    LevelOutcome out;
    out.level = index + 1;
    const LevelData& level = *db.GetLevel(index);
    uint64_t failedSeed = 0;
    GameReplayResult failed;
    out.problems = LayoutCheck::LevelProblems(db, index, options.firstSeed);
    // A layout problem ends the check here, before any script is played or any stage is searched.
    if (!out.problems.empty()) return out;

    // An empty folder skips this whole block, including the searchWhenScriptFails test below, so
    // the level goes straight to the search.
    if (!options.replaysDir.empty()) {
        const fs::path path = fs::path(options.replaysDir) / fmt::format("level{}.tap", out.level);
        if (fs::exists(path)) {
            std::string error;
            if (auto script = ReplayScript::Load(path.string(), error)) {
                if (PlaysUnderEverySeed(db, options, *script, failedSeed, failed)) {
                    out.passed = true;
                    out.fromShippedScript = true;
                    return out;
                }
                // stagesCompleted counts finished stages, so the one that failed is the next:
                // after 2 completed stages the note names stage 3.
                out.notes.push_back(fmt::format("{} fails under seed {} in stage {}: {}",
                                                path.filename().string(), failedSeed,
                                                failed.stagesCompleted + 1, failed.failure));
            } else {
                out.notes.push_back(error);
            }
        } else {
            out.notes.push_back(fmt::format("no solution script {}", path.string()));
        }
        // Reached when the script is absent, cannot be loaded or fails under a seed; the note
        // added above tells which.
        if (!options.searchWhenScriptFails) {
            out.problems.push_back(fmt::format("level {}: its solution script does not prove it", out.level));
            return out;
        }
    }

    // More seeds in lockstep on each attempt, until the found moves hold under every game seed.
    const std::vector<std::vector<uint64_t>> lockstep = {{}, {101, 102}, {201, 202, 203, 204}};
    // Each attempt searches all stages anew, with 0, then 2, then 4 extra seeds. The results of
    // the attempt before are cleared, so that the script is built from one attempt only.
    for (std::size_t attempt = 0; attempt < lockstep.size(); ++attempt) {
        SolveOptions so = options.solve;
        so.extraSeeds = lockstep[attempt];
        out.stages.clear();
        bool robustOnBoard = true;
        for (int s = 0; s < level.StagesCount(); ++s) {
            const StageData& stage = level.Stages()[static_cast<std::size_t>(s)];
            SolveResult r = SolveStage(stage, WithProgress(so, out.level, s + 1));
            // An unsolved stage ends the level at once, on a later attempt too; the notes of
            // earlier attempts stay in the outcome.
            if (!r.solved) {
                out.problems.push_back(Unsolved(out.level, s + 1, r));
                out.stages.push_back(std::move(r));
                return out;
            }
            if (r.clearTime > StageTimeLimit(stage)) {
                out.problems.push_back(
                    fmt::format("level {} stage {}: the found moves take {:.1f} s, over its {:.0f} s",
                                out.level, s + 1, r.clearTime, StageTimeLimit(stage)));
                out.stages.push_back(std::move(r));
                return out;
            }
            // Replaying the moves on a bare board comes before the full game run and can send the
            // level to the next attempt without one. One failing seed is enough, so each stage
            // adds at most one note per attempt.
            for (uint64_t seed : GameSeeds(options)) {
                if (ReplayOnBoard(stage, r, seed)) continue;
                out.notes.push_back(
                    fmt::format("stage {}: the moves fail on the board under seed {}", s + 1, seed));
                robustOnBoard = false;
                break;
            }
            out.stages.push_back(std::move(r));
        }
        // A failed pre-check moves on to the next attempt, except on the last one. There the
        // script is played anyway, so the game has the final word and `failed` describes that last
        // script when the message after the loop is made.
        if (!robustOnBoard && attempt + 1 < lockstep.size()) continue;
        const ReplayScript script = SolutionScript::Build(out.level, out.stages, options.timing);
        if (PlaysUnderEverySeed(db, options, script, failedSeed, failed)) {
            out.passed = true;
            out.script = fmt::format("# Level {}: found by tallowick-levels\n{}", out.level, script.ToText());
            return out;
        }
        out.notes.push_back(fmt::format("the found script fails in the game under seed {} in stage {}: {}",
                                        failedSeed, failed.stagesCompleted + 1, failed.failure));
    }
    out.problems.push_back(
        fmt::format("level {} stage {}: no move sequence found that clears it under every one of "
                    "{} seeds (last: seed {}, {})",
                    out.level, failed.stagesCompleted + 1, options.seeds, failedSeed, failed.failure));
    return out;
}

// Outcomes are placed by level index, so their order does not depend on which worker finishes
// first.
std::vector<LevelOutcome> LevelCheck::Run(const LevelDatabase& db, const CheckOptions& options, int jobs,
                                          bool measureOnly) {
    const int n = db.AmountOfLevels();
    std::vector<LevelOutcome> out(static_cast<std::size_t>(n));
    // At most one worker per level, and at least one job: with no levels n is 0, jobs becomes 1
    // and the empty list is returned below.
    jobs = std::max(1, std::min(jobs, n));
    if (jobs == 1) {
        for (int i = 0; i < n; ++i)
            out[static_cast<std::size_t>(i)] = RunOne(db, i, options, measureOnly);
        return out;
    }
    // Worker processes, each with its own copy of the game's process-wide services; worker w takes every
    // jobs-th level and writes its outcomes to a file.
    const fs::path dir = fs::temp_directory_path() / fmt::format("tw_check_{}", ::getpid());
    fs::create_directories(dir);
    std::vector<pid_t> workers;
    for (int w = 0; w < jobs; ++w) {
        // Empties the stdio buffers before the fork. Otherwise the child would inherit pending
        // output and its own flush below would print it a second time.
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            json all = json::array();
            // With 7 levels and 3 jobs, worker 0 takes the indices 0, 3, 6, worker 1 takes 1, 4
            // and worker 2 takes 2, 5. The parent walks the same sequence when it reads the
            // results.
            for (int i = w; i < n; i += jobs)
                all.push_back(ToJson(RunOne(db, i, options, measureOnly)));
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before _exit leaves without running destructors.
            std::ofstream(dir / fmt::format("{}.json", w)) << all.dump();
            std::fflush(nullptr);
            GameReplay::Cleanup();
            ::_exit(0);
        }
        workers.push_back(pid);
    }
    for (int w = 0; w < jobs; ++w) {
        int status = 0;
        ::waitpid(workers[static_cast<std::size_t>(w)], &status, 0);
        std::ifstream in(dir / fmt::format("{}.json", w));
        json all;
        // The file is parsed only if it opened and the worker exited with 0. Parsing with
        // exceptions turned off yields a discarded value for broken text, which the comma
        // expression turns into false.
        const bool read = in && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                          (all = json::parse(in, nullptr, false), !all.is_discarded());
        // Entry k of worker w belongs to index w + k * jobs: with 3 jobs, entry 1 of worker 1 is
        // index 4, displayed as level 5.
        for (int i = w, k = 0; i < n; i += jobs, ++k) {
            LevelOutcome& o = out[static_cast<std::size_t>(i)];
            if (read && k < static_cast<int>(all.size())) {
                o = OutcomeFromJson(all[static_cast<std::size_t>(k)]);
                continue;
            }
            // The outcome keeps its default passed = false, so each level of a lost worker counts
            // as failed. `status` is the raw value from waitpid, not the plain exit code.
            o.level = i + 1;
            o.problems.push_back(
                fmt::format("level {}: its worker process ended abnormally (status {})", o.level, status));
        }
    }
    // The error_code overload does not throw on a file system error, so leftover temporary files
    // cannot spoil finished results.
    std::error_code ec;
    fs::remove_all(dir, ec);
    return out;
}

}  // namespace Tallowick
