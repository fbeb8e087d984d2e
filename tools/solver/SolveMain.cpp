// tallowick-solve: finds a tap sequence for the stages of a level and prints it as a replay script.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/util/Log.h"
#include "tools/solver/LevelFile.h"
#include "tools/solver/SolutionScript.h"
#include "tools/solver/StageSolver.h"

using namespace Tallowick;

namespace {

const char* const USAGE =
    "usage: tallowick-solve FILE [--level N] [--stage S] [--max-states N] [--seconds S] [--seed N]\n"
    "  N: the displayed level number (1 = the first level, default 1); S: one stage only (1-based)\n";

}  // namespace

// Exits with 2 for a bad command line, or a level or stage that does not exist, with 1 when the
// file does not load or a stage stays unsolved, and with 0 on success or help. The script goes to
// stdout and the progress report and errors to stderr, so the output can be redirected straight
// into a file.
int main(int argc, char** argv) {
    std::string file;
    int level = 1, stage = 0;
    SolveOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Advances i past the value it returns, so the loop does not read that value as an option.
        // It must be called once per option.
        const auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tallowick-solve: %s needs a value\n%s", a.c_str(), USAGE);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--level")
            level = std::atoi(value());
        else if (a == "--stage")
            stage = std::atoi(value());
        else if (a == "--max-states")
            options.maxStates = std::atoi(value());
        else if (a == "--seconds")
            options.maxSeconds = std::atof(value());
        else if (a == "--seed")
            options.seed = std::strtoull(value(), nullptr, 10);
        else if (a == "--help" || a == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (!a.empty() && a[0] != '-' && file.empty())
            file = a;
        else {
            std::fprintf(stderr, "tallowick-solve: unknown option %s\n%s", a.c_str(), USAGE);
            return 2;
        }
    }
    if (file.empty()) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Warning);
    LevelDatabase db;
    std::string error;
    if (!LevelFile::Load(file, db, error)) {
        std::fprintf(stderr, "tallowick-solve: %s\n", error.c_str());
        return 1;
    }
    // The option counts levels from 1, the database from 0.
    const LevelData* data = db.GetLevel(level - 1);
    if (!data) {
        std::fprintf(stderr, "tallowick-solve: %s has no level %d (it has %d)\n", file.c_str(), level,
                     db.AmountOfLevels());
        return 2;
    }
    // 0 is let through because it stands for all stages.
    if (stage < 0 || stage > data->StagesCount()) {
        std::fprintf(stderr, "tallowick-solve: level %d has no stage %d (it has %d)\n", level, stage,
                     data->StagesCount());
        return 2;
    }
    std::vector<SolveResult> results;
    bool all = true;
    for (int s = 0; s < data->StagesCount(); ++s) {
        if (stage > 0 && s != stage - 1) continue;
        SolveResult r = SolveStage(data->Stages()[static_cast<std::size_t>(s)], options);
        // "unsolvable" is printed only when the search ran out of boards; stopping at a bound
        // gives the weaker wording. The floor on the seconds keeps the rate finite for an instant
        // search.
        std::fprintf(
            stderr,
            "# level %d stage %d: %s, %zu moves, %d states in %.2f s (%.0f states/s), %.0f%% dead ends\n",
            level, s + 1,
            r.solved      ? "solved"
            : r.exhausted ? "unsolvable"
                          : "no solution within bounds",
            r.moves.size(), r.statesExplored, r.seconds, r.statesExplored / std::max(r.seconds, 1e-6),
            r.deadEndShare * 100);
        // The loop goes on after a failure, so the remaining stages still get their report line.
        all = all && r.solved;
        results.push_back(std::move(r));
    }
    // Building the script requires solved stages, so one failure means no script at all, not a
    // partial one.
    if (!all) return 1;
    std::fputs(fmt::format("# Level {}: found by tallowick-solve\n", level).c_str(), stdout);
    std::fputs(SolutionScript::Build(level, results).ToText().c_str(), stdout);
    return 0;
}
