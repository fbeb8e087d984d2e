// tallowick-levels: checks a level file and proves every stage solvable, or reports how hard the stages are.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/util/Log.h"
#include "tools/solver/LevelCheck.h"
#include "tools/solver/LevelFile.h"
#include "tools/solver/SearchFigures.h"

using namespace Tallowick;
namespace fs = std::filesystem;

namespace {

const char* const USAGE =
    "usage: tallowick-levels check FILE [--jobs N] [--replays DIR] [--write-replays] [--seeds N]\n"
    "                                   [--first-seed N] [--scripts-only] [--max-states N] [--seconds S]\n"
    "       tallowick-levels report FILE [--jobs N] [--max-states N] [--seconds S]\n"
    "  check: the file's format and invariants, then every stage of every level proven solvable: the\n"
    "  solution script DIR/levelN.tap (default: the replays folder beside FILE) is played first under\n"
    "  every seed; a level without one, or whose script fails, is searched and its new script printed\n"
    "  (or written to DIR with --write-replays). --scripts-only fails a level whose script fails\n"
    "  instead of searching it (the proof of a shipped set: --seeds 20 --scripts-only).\n"
    "       tallowick-levels speed FILE [--levels A-B] [--every N] [--max-states N] [--seconds S]\n"
    "  boards explored per second by the search on board simulations and by the search that replays\n"
    "  every line on a rebuilt board, on the same stages with the same bounds (default: every 10th level)\n"
    "       tallowick-levels hints FILE [--levels A-B] [--every N] [--random-boards N] [--seeds N]\n"
    "                                   [--budget S] [--times FILE]\n"
    "  the time to a hint from every stage's start and from boards reached by random legal play, and\n"
    "  how often following the hints on the game's board clears the stage, under every seed (a board leaves\n"
    "  the runs only when a longer search proves it has no way out). The figures are per core: run it alone\n"
    "  on one (taskset -c 0).\n";

// Filled from --levels and --every, and turned into level indices by Levels.
struct Selection {
    int first = 1, last = 0;  // displayed numbers; last 0: to the end
    int every = 0;            // 0: the command's default
};

// Turns displayed numbers into indices from 0. The range 5-30 with a step of 10 visits levels 5,
// 15 and 25 and returns 4, 14 and 24. The end is cut to the number of levels, so a range that
// starts beyond it gives an empty list.
std::vector<int> Levels(const LevelDatabase& db, const Selection& sel, int defaultEvery) {
    std::vector<int> out;
    const int every = sel.every > 0 ? sel.every : defaultEvery;
    const int last = sel.last > 0 ? std::min(sel.last, db.AmountOfLevels()) : db.AmountOfLevels();
    for (int n = std::max(1, sel.first); n <= last; n += every)
        out.push_back(n - 1);
    return out;
}

int Speed(const LevelDatabase& db, const std::vector<int>& levels, const CheckOptions& options) {
    const SpeedFigures f = MeasureSpeed(db, levels, options.solve.maxStates, options.solve.maxSeconds);
    std::printf("speed: %d stages of %zu levels, at most %d boards and %.0f s per stage and search\n", f.stages,
                levels.size(), options.solve.maxStates, options.solve.maxSeconds);
    std::printf("  replaying every line:    %7d boards in %8.2f s, %9.1f boards/s\n", f.statesByReplay,
                f.secondsByReplay, f.RateByReplay());
    std::printf("  on board simulations:    %7d boards in %8.2f s, %9.1f boards/s\n", f.statesOnSimulation,
                f.secondsOnSimulation, f.RateOnSimulation());
    // The lower bound avoids a division by zero when the replaying search has a rate of 0.
    std::printf("  boards per second per core, simulations against replaying: %.1fx\n",
                f.RateOnSimulation() / std::max(f.RateByReplay(), 1e-9));
    // A measurement has no pass or fail, so the exit code is 0 whatever the figures are.
    return 0;
}

int Hints(const LevelDatabase& db, const HintOptions& options) {
    const HintFigures f = MeasureHints(db, options);
    std::printf("hints: %d boards (%d stage starts, %d after random legal moves), budget %.1f s\n", f.boards,
                f.startBoards, f.boards - f.startBoards, options.budgetSeconds);
    // The times are held in seconds and multiplied by 1000 for printing.
    std::printf("  time to a hint: median %.0f ms, 95th percentile %.0f ms, worst %.0f ms (%zu hints)\n",
                Quantile(f.hintSeconds, 0.5) * 1000, Quantile(f.hintSeconds, 0.95) * 1000,
                Quantile(f.hintSeconds, 1) * 1000, f.hintSeconds.size());
    std::printf("  first hint on a board: median %.0f ms, 95th percentile %.0f ms\n",
                Quantile(f.firstHintSeconds, 0.5) * 1000, Quantile(f.firstHintSeconds, 0.95) * 1000);
    std::printf("  first hint: a move on %d boards, no way out (proven) %d, out of time %d, no way out said wrongly %d"
                " (%d of those not proven either way)\n",
                f.withWayOut, f.noWayOut, f.outOfTime, f.wrongNoWayOut, f.unproven);
    std::printf("  following the hints cleared the stage in %d of %d runs (%d seeds)\n", f.cleared, f.runs,
                options.seeds);
    // Not cleared, and not known to be clearable: apart from the runs that failed where a way out is known.
    std::printf("  cleared %d of %d runs from boards where a way out was found; %d runs (none cleared) from boards "
                "where a way out was neither found nor ruled out\n",
                f.cleared, f.runs - f.undecidedRuns, f.undecidedRuns);
    // Failures go to stderr, apart from the figures on stdout, and any of them makes the exit code
    // 1 at the end.
    for (const std::string& failure : f.failures)
        std::fprintf(stderr, "FAIL %s\n", failure.c_str());
    if (!options.timesFile.empty()) {
        // Every hint's time, one a line, so that runs split over several cores can be put together.
        std::FILE* out = std::fopen(options.timesFile.c_str(), "w");
        // An unwritable times file returns 2 even when there were failures too; these have been
        // printed already.
        if (!out) {
            std::fprintf(stderr, "tallowick-levels: cannot write %s\n", options.timesFile.c_str());
            return 2;
        }
        for (double s : f.hintSeconds)
            std::fprintf(out, "%.6f\n", s);
        std::fclose(out);
    }
    return f.failures.empty() ? 0 : 1;
}

// Runs the full check, as measureOnly is false. Notes are printed for passed levels as well, so a
// shipped script that failed stays visible even when the search then found a new one; problems are
// printed for failed levels only.
int Check(const LevelDatabase& db, const CheckOptions& options, int jobs, bool write) {
    const std::vector<LevelOutcome> outcomes = LevelCheck::Run(db, options, jobs, false);
    int failed = 0;
    for (const LevelOutcome& o : outcomes) {
        for (const std::string& note : o.notes)
            std::fprintf(stderr, "level %d: %s\n", o.level, note.c_str());
        if (!o.passed) {
            ++failed;
            for (const std::string& p : o.problems)
                std::fprintf(stderr, "FAIL %s\n", p.c_str());
            continue;
        }
        const char* how = o.fromShippedScript ? "its solution script" : "a found solution";
        std::printf("level %d: ok (%s, %d seeds)\n", o.level, how, options.seeds);
        // The script is set only after a successful search, so a level proven by its shipped
        // script has nothing more to print or write.
        if (o.script.empty()) continue;
        if (write) {
            const fs::path path = fs::path(options.replaysDir) / fmt::format("level{}.tap", o.level);
            // Replaces an existing script of that level. The writing is done here in the parent
            // process, after all workers have ended, and main has already made sure that the
            // folder exists.
            std::ofstream(path) << o.script;
            std::printf("level %d: wrote %s\n", o.level, path.string().c_str());
        } else {
            std::printf("%s", o.script.c_str());
        }
    }
    std::printf("%d of %zu levels proven solvable\n", static_cast<int>(outcomes.size()) - failed,
                outcomes.size());
    return failed == 0 ? 0 : 1;
}

// Runs the search only, as measureOnly is true, then prints one row per stage and a table of
// averages for every ten levels.
int Report(const LevelDatabase& db, const CheckOptions& options, int jobs) {
    const std::vector<LevelOutcome> outcomes = LevelCheck::Run(db, options, jobs, true);
    std::printf("%5s %5s %6s %6s %5s %6s %6s %7s %6s %6s %10s\n", "level", "stage", "planks", "screws",
                "holes", "layers", "moves", "states", "dead%", "secs", "difficulty");
    struct Range {
        int stages = 0, unsolved = 0;
        double moves = 0, difficulty = 0;
    };
    std::map<int, Range> ranges;  // by tens of levels
    int failed = 0;
    for (const LevelOutcome& o : outcomes) {
        // Counts levels, not stages. A level can fail here although all its stages were solved,
        // because layout problems clear `passed` too.
        failed += !o.passed;
        // Levels 1 to 10 share key 0 and 11 to 20 key 1: level 20 gives (20 - 1) / 10 = 1. Without
        // the - 1, level 10 would fall into the second group.
        Range& r = ranges[(o.level - 1) / 10];
        for (std::size_t s = 0; s < o.stages.size(); ++s) {
            const SolveResult& st = o.stages[s];
            const StageFigures& f = st.figures;
            std::printf("%5d %5zu %6d %6d %5d %6d %6s %7d %6.0f %6.2f %10.1f\n", o.level, s + 1, f.planks,
                        f.screws, f.holes, f.layers,
                        st.solved ? std::to_string(st.moves.size()).c_str() : "-", st.statesExplored,
                        st.deadEndShare * 100, st.seconds, LevelCheck::Difficulty(st));
            // Unsolved stages are counted as well and add a difficulty of 0, so they pull the
            // average of their group down.
            ++r.stages;
            r.unsolved += !st.solved;
            r.moves += static_cast<double>(st.moves.size());
            r.difficulty += LevelCheck::Difficulty(st);
        }
        for (const std::string& p : o.problems)
            std::fprintf(stderr, "FAIL %s\n", p.c_str());
    }
    std::printf("\n%11s %6s %8s %9s %14s\n", "levels", "stages", "unsolved", "avg moves", "avg difficulty");
    // The map is sorted by key, so the groups come out in level order. Key 2 prints as 21-30 even
    // if the file ends before level 30.
    for (const auto& [tens, r] : ranges) {
        // A group can be without stages, for example when the worker that held its levels ended
        // abnormally; dividing by at least 1 then gives averages of 0.
        const double n = std::max(1, r.stages);
        std::printf("%5d-%-5d %6d %8d %9.1f %14.1f\n", tens * 10 + 1, tens * 10 + 10, r.stages, r.unsolved,
                    r.moves / n, r.difficulty / n);
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace

// Returns 0 on success, 1 when the level file is bad or a level or hint run failed, and 2 for
// wrong usage or a file or folder that cannot be written to.
int main(int argc, char** argv) {
    if (argc < 3) {
        // Only a lone --help counts as a request: the text then goes to stdout with exit code 0.
        // Any other call with too few arguments prints it to stderr and returns 2.
        std::fputs(USAGE, argc == 2 && std::string(argv[1]) == "--help" ? stdout : stderr);
        return argc == 2 && std::string(argv[1]) == "--help" ? 0 : 2;
    }
    const std::string command = argv[1];
    CheckOptions options;
    options.levelsFile = argv[2];
    options.solve.maxSeconds = 30;
    int jobs = 1;
    bool write = false;
    Selection selection;
    HintOptions hints;
    // Remember which options were given, because some defaults depend on the command and may be
    // applied only after all arguments have been read.
    bool seedsGiven = false, statesGiven = false, secondsGiven = false;
    bool replaysGiven = false;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        // Returns the argument after the current option and moves `i` onto it, so the loop does
        // not read it as an option. It must be called exactly once per option that takes a value;
        // at the end of the line it exits with 2.
        const auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tallowick-levels: %s needs a value\n%s", a.c_str(), USAGE);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--jobs")
            jobs = std::atoi(value());
        else if (a == "--replays") {
            options.replaysDir = value();
            replaysGiven = true;
        } else if (a == "--write-replays")
            write = true;
        else if (a == "--seeds") {
            // atoi gives 0 for text that is not a number; the lower bound of 1 keeps the seed list
            // from being empty, which would pass a script unplayed.
            options.seeds = std::max(1, std::atoi(value()));
            seedsGiven = true;
        } else if (a == "--levels") {
            const std::string range = value();
            const auto dash = range.find('-');
            selection.first = std::atoi(range.substr(0, dash).c_str());
            // Without a dash the range is a single level: "7" gives 7 to 7, and "3-12" gives 3 to
            // 12. In "12-" the empty second part reads as 0, which is less than 12 and is rejected
            // below, as is "-5", whose first part reads as 0.
            selection.last = dash == std::string::npos ? selection.first : std::atoi(range.substr(dash + 1).c_str());
            if (selection.first < 1 || selection.last < selection.first) {
                std::fprintf(stderr, "tallowick-levels: --levels wants A-B with 1 <= A <= B, got %s\n", range.c_str());
                return 2;
            }
        } else if (a == "--every")
            selection.every = std::max(1, std::atoi(value()));
        else if (a == "--random-boards")
            hints.randomBoards = std::clamp(std::atoi(value()), 0, 20);
        else if (a == "--times")
            hints.timesFile = value();
        else if (a == "--budget")
            hints.budgetSeconds = std::clamp(std::atof(value()), 0.0, 600.0);
        else if (a == "--first-seed")
            options.firstSeed = std::strtoull(value(), nullptr, 10);
        else if (a == "--scripts-only")
            options.searchWhenScriptFails = false;
        else if (a == "--max-states") {
            options.solve.maxStates = std::atoi(value());
            statesGiven = true;
        } else if (a == "--seconds") {
            options.solve.maxSeconds = std::atof(value());
            secondsGiven = true;
        }
        else {
            std::fprintf(stderr, "tallowick-levels: unknown option %s\n%s", a.c_str(), USAGE);
            return 2;
        }
    }
    // Tested after the options have been parsed, so an unknown option is reported before an
    // unknown command.
    if (command != "check" && command != "report" && command != "speed" && command != "hints") {
        std::fprintf(stderr, "tallowick-levels: unknown command %s\n%s", command.c_str(), USAGE);
        return 2;
    }
    // The flag is tested instead of the string, so an explicitly empty --replays stays empty and
    // makes CheckLevel search every level. For a FILE without a folder part the default is
    // "replays" in the working directory.
    if (!replaysGiven) options.replaysDir = (fs::path(options.levelsFile).parent_path() / "replays").string();
    // Checked before any work starts, so a long search does not end with nowhere to put its
    // scripts.
    if (write && !fs::is_directory(options.replaysDir)) {
        std::fprintf(stderr, "tallowick-levels: no folder %s to write the scripts to\n",
                     options.replaysDir.c_str());
        return 2;
    }
    // Set before the level file is loaded and any worker is forked, so the workers inherit the
    // level and lower messages do not mix with the printed results.
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    LevelDatabase db;
    std::string error;
    if (!LevelFile::Load(options.levelsFile, db, error)) {
        std::fprintf(stderr, "FAIL %s\n", error.c_str());
        return 1;
    }
    if (command == "speed") {
        // Replaces the general search bounds, including the 30 seconds set above, unless the user
        // gave their own.
        if (!statesGiven) options.solve.maxStates = SPEED_MAX_STATES;
        if (!secondsGiven) options.solve.maxSeconds = SPEED_MAX_SECONDS;
        return Speed(db, Levels(db, selection, 10), options);
    }
    if (command == "hints") {
        // Takes every level by default, where speed takes every 10th; --every overrides both.
        hints.levels = Levels(db, selection, 1);
        // The number of seeds is set here in either case, so a default held by HintOptions itself
        // has no effect.
        hints.seeds = seedsGiven ? options.seeds : 5;
        hints.firstSeed = options.firstSeed;
        return Hints(db, hints);
    }
    return command == "check" ? Check(db, options, jobs, write) : Report(db, options, jobs);
}
