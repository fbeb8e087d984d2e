// The whole game in one process on the software renderer at 1080 x 1920, as a player meets it: start-up
// paced like a window (what it takes beyond the loader's minimum time), a drawn frame of the heaviest
// shipped stage with the game page over it, and the worst frame while that level is played through its
// stage changes and on into the next level. Frame costs are the main thread's CPU time, so a busy machine
// does not inflate them; figures are shares of a 60 Hz frame. Lines starting "goal|" feed `make bench`'s
// closing table.
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchClock.h"
#include "framework/content/Content.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "game/level/LevelDatabase.h"
#include "game/replay/ReplayScript.h"
#include "platform/audio/AudioDevice.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/loop/App.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Storage.h"
#include "platform/ui/EventSystem.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"
#include "startup/Bootstrap.h"
#include "startup/GameLoading.h"
#include "startup/GameSceneUI.h"
#include "startup/ReplayRunner.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TW_CALLGRIND_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define TW_CALLGRIND_TOGGLE() (void)0
#endif

using namespace Platform;
using namespace Tallowick;

namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;
constexpr double FRAME_MS = 1000.0 / 60.0;
constexpr float DT = 1.0f / 60.0f;
constexpr int DRAW_ONLY_FRAMES = 50;

// Sprites a stage puts on the board: planks and their shadows, plank holes, screws and their shadows,
// board holes.
int SpritesOf(const StageData& s) {
    int n = 0;
    for (const PlankLevelData& p : s.planksData)
        n += 2 + static_cast<int>(p.screwsPositions.size());
    for (const HoleData& h : s.holePositions)
        n += 1 + (h.hasScrew ? 2 : 0);
    return n;
}

struct Heaviest {
    int level = 0;  // displayed number
    int stage = 0;  // index in the level
    int sprites = 0;
};

Heaviest FindHeaviest(const LevelDatabase& db) {
    Heaviest best;
    for (int l = 0; l < db.AmountOfLevels(); ++l) {
        const auto& stages = db.Levels()[static_cast<std::size_t>(l)].Stages();
        for (int s = 0; s < static_cast<int>(stages.size()); ++s) {
            const int n = SpritesOf(stages[static_cast<std::size_t>(s)]);
            if (n > best.sprites) best = {l + 1, s, n};
        }
    }
    return best;
}

void Goal(int number, const std::string& what, double figure, const char* unit, const std::string& share,
          const char* goal) {
    std::printf("goal|%d|%s|%.2f %s|%s|%s\n", number, what.c_str(), figure, unit, share.c_str(), goal);
}

std::string Share(double ms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f %% of 16.7 ms", ms / FRAME_MS * 100.0);
    return buf;
}

struct Frame {
    double update = 0;         // the step without its draw
    double draw = -1;          // -1: not drawn
    int segment = 0;           // rises at every stage or level change
    bool afterChange = false;  // within a second of a stage change
};

}  // namespace

int main(int argc, char** argv) {
    // --draw-only stops after the heaviest stage's frame and draws it 50 times more (for profilers);
    // --start-only stops after start-up; --frames FILE writes every played frame's costs to FILE.
    const bool drawOnly = argc > 1 && std::string(argv[1]) == "--draw-only";
    const bool startOnly = argc > 1 && std::string(argv[1]) == "--start-only";
    const char* framesFile = argc > 2 && std::string(argv[1]) == "--frames" ? argv[2] : nullptr;
    Log::SetConsoleEnabled(false);
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("tallowick-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    Storage::SetPersistentDataPath(dataDir.string());

    LevelDatabase db(std::vector<LevelData>{});
    if (!LevelDatabase::Load(LevelDatabase::FILE_NAME, db) || db.AmountOfLevels() == 0) {
        std::fprintf(stderr, "tw_bench_game: the level set could not be read\n");
        return 1;
    }
    const Heaviest heavy = FindHeaviest(db);
    std::string error;
    auto script = ReplayScript::Load(
        ContentPaths::Resolve("replays/level" + std::to_string(heavy.level) + ".tap"), error);
    if (!script) {
        std::fprintf(stderr, "tw_bench_game: %s\n", error.c_str());
        return 1;
    }
    if (script->seed) Random::InitState(*script->seed);
    // Start-up is timed from here: what the game's own main does, without this benchmark's level read. A
    // window has sound, so the device is opened and the clips and tune made (on the dummy driver here).
    const double start = WallMs();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioDevice::Open();
    auto settings = Bootstrap::LoadSettings();
    if (!settings) return 1;

    int exitCode = 0;
    {
        App app;
        Input::AttachTo(app);
        auto renderer = Renderer::CreateOffscreen(WIDTH, HEIGHT);
        if (!renderer) return 1;
        Screen::SetSize(renderer->width(), renderer->height());
        EventSystem::AttachTo(app);
        // Drawn by hand after each step, so that the step and its draw are timed apart.
        RenderSystem render(*renderer);
        GameController* controller = nullptr;
        Bootstrap::Start(app, settings, [&app, &controller, &heavy] {
            GameSceneOptions game;
            game.onReady = [] { GameLoading::MarkAsReadyToHide(); };
            game.startLevel = heavy.level - 1;
            controller = GameController::Create(app, std::move(game));
            if (!controller) {
                GameLoading::MarkAsReadyToHide();
                app.Quit();
                return;
            }
            GameSceneUI::Build();
        });

        const double firstFrame = WallMs() - start;
        // Start-up, paced at 60 Hz as a window runs it, every frame drawn.
        double last = WallMs();
        double next = last;
        double worstStartFrame = 0;
        while (!GameLoading::IsFinished() && !app.quitRequested() && WallMs() - start < 30000) {
            const double now = WallMs();
            const float dt = static_cast<float>(std::min(now - last, 100.0) / 1000.0);
            const auto real = static_cast<float>((now - last) / 1000.0);
            last = now;
            app.Step(dt, real);
            render.RenderFrame();
            worstStartFrame = std::max(worstStartFrame, WallMs() - now);
            next += FRAME_MS;
            while (WallMs() < next)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (WallMs() > next + FRAME_MS) next = WallMs();
        }
        const double startup = WallMs() - start - GameLoading::MINIMUM_LOADING_TIME * 1000.0;
        if (!controller || !GameLoading::IsFinished()) {
            std::fprintf(stderr, "tw_bench_game: the game did not start\n");
            return 1;
        }
        std::printf("start-up beyond the %.1f s minimum: %.0f ms (%.1f ms before the first frame, worst frame "
                    "%.1f ms)\n",
                    GameLoading::MINIMUM_LOADING_TIME, startup, firstFrame, worstStartFrame);
        if (startOnly) {
            Goal(3, "start-up beyond the 2.0 s minimum", startup, "ms", "-", "<= 150 ms");
            Bootstrap::Shutdown();
            AudioDevice::Close();
            std::error_code ec;
            std::filesystem::remove_all(dataDir, ec);
            return 0;
        }

        auto* replay = controller->gameObject().AddComponent<ReplayRunner>();
        auto drawCost = [&render] {
            const double t = CpuMs();
            render.RenderFrame();
            return CpuMs() - t;
        };
        // The heaviest stage as laid out: the loading screen faded, before the first tap.
        const auto steps = [&](int n) {
            for (int i = 0; i < n; ++i) {
                app.Step(DT);
                render.RenderFrame();
            }
        };
        steps(45);
        if (heavy.stage > 0) {
            replay->Init(app, *script, nullptr);
            replay->StartNow();
            while (LevelController::StageId() < heavy.stage &&
                   replay->result() == ReplayRunner::Result::Running)
                steps(1);
            steps(60);
        }
        std::vector<double> draws;
        for (int i = 0; i < 41; ++i)
            draws.push_back(drawCost());
        // The lower quartile: a busy machine only ever slows a draw down.
        const double heavyDraw = Quantile(draws, 0.25);
        std::printf("drawn frame of level %d stage %d (%d sprites, %d drawn): %.2f ms\n", heavy.level,
                    heavy.stage + 1, heavy.sprites, render.spritesDrawn(), heavyDraw);
        if (drawOnly) {
            // Under callgrind (--collect-atstart=no) only these draws are counted.
            TW_CALLGRIND_TOGGLE();
            for (int i = 0; i < DRAW_ONLY_FRAMES; ++i)
                render.RenderFrame();
            TW_CALLGRIND_TOGGLE();
            Bootstrap::Shutdown();
            return 0;
        }

        // The level played to its end, then the next level opened; drawn every fourth frame and every frame
        // of the second after a change. A texture made on first draw lands on the next drawn frame, so no
        // cost is missed.
        if (heavy.stage == 0) {
            replay->Init(app, *script, nullptr);
            replay->StartNow();
        }
        std::vector<Frame> frames;
        int segment = 0;
        int sinceChange = 0;
        int stage = LevelController::StageId();
        const int limit = static_cast<int>((script->Duration() + 30) * 60);
        bool nextLevelOpened = false;
        int afterNext = 0;
        while (static_cast<int>(frames.size()) < limit) {
            if (replay->result() != ReplayRunner::Result::Running && !nextLevelOpened) {
                app.ClearQuit();
                GameController::LoadNextLevel();
                nextLevelOpened = true;
                ++segment;
                sinceChange = 0;
            }
            if (nextLevelOpened && ++afterNext > 120) break;
            Frame f;
            const double t = CpuMs();
            app.Step(DT);
            f.update = CpuMs() - t;
            if (LevelController::StageId() != stage) {
                stage = LevelController::StageId();
                ++segment;
                sinceChange = 0;
            }
            f.afterChange = segment > 0 && sinceChange < 60;
            if (frames.size() % 4 == 0 || sinceChange < 60) f.draw = drawCost();
            ++sinceChange;
            f.segment = segment;
            frames.push_back(f);
        }
        if (replay->result() != ReplayRunner::Result::Passed) {
            std::fprintf(stderr, "tw_bench_game: the replay of level %d did not pass: %s\n", heavy.level,
                         replay->failure().c_str());
            exitCode = 1;
        }
        // A drawn frame counts beyond its stretch's usual draw: what a change adds, not the picture itself.
        std::vector<double> usual(static_cast<std::size_t>(segment + 1));
        for (int s = 0; s <= segment; ++s) {
            std::vector<double> d;
            for (const Frame& f : frames)
                if (f.segment == s && f.draw >= 0) d.push_back(f.draw);
            usual[static_cast<std::size_t>(s)] = Median(d);
        }
        struct Worst {
            double frame = 0, update = 0, draw = 0;
            std::size_t at = 0;
        };
        // The level's own frames, and those after the next level was opened.
        Worst inLevel, nextLevel, changes;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const Frame& f = frames[i];
            const double extra =
                f.draw < 0 ? 0 : std::max(0.0, f.draw - usual[static_cast<std::size_t>(f.segment)]);
            const bool opened = f.segment == segment && nextLevelOpened;
            for (Worst* w : {opened ? &nextLevel : &inLevel, f.afterChange && !opened ? &changes : nullptr}) {
                if (!w) continue;
                w->update = std::max(w->update, f.update);
                w->draw = std::max(w->draw, f.draw);
                if (f.update + extra > w->frame) {
                    w->frame = f.update + extra;
                    w->at = i;
                }
            }
        }
        const double worst = inLevel.frame;
        if (framesFile) {
            if (FILE* out = std::fopen(framesFile, "w")) {
                std::fprintf(out, "frame segment afterChange update draw extra\n");
                for (std::size_t i = 0; i < frames.size(); ++i) {
                    const Frame& f = frames[i];
                    const double extra =
                        f.draw < 0 ? 0 : std::max(0.0, f.draw - usual[static_cast<std::size_t>(f.segment)]);
                    std::fprintf(out, "%zu %d %d %.3f %.3f %.3f\n", i, f.segment, f.afterChange ? 1 : 0, f.update,
                                 f.draw, extra);
                }
                std::fclose(out);
            }
        }
        std::printf(
            "level %d played through its stages, %zu frames: worst frame %.2f ms at frame %zu "
            "(worst update %.2f ms, worst draw %.2f ms)\n",
            heavy.level, frames.size(), worst, inLevel.at, inLevel.update, inLevel.draw);
        std::printf(
            "the second after each stage change: worst frame %.2f ms (update %.2f ms, draw %.2f ms)\n",
            changes.frame, changes.update, changes.draw);
        std::printf(
            "the next level opened with nothing over the board: worst frame %.2f ms (update %.2f ms, "
            "draw %.2f ms)\n",
            nextLevel.frame, nextLevel.update, nextLevel.draw);

        Goal(1, "drawn frame, heaviest stage, 1080x1920", heavyDraw, "ms", Share(heavyDraw), "<= 50 %");
        Goal(2, "worst frame of play, stage changes included", worst, "ms", Share(worst), "<= 25 %");
        Goal(3, "start-up beyond the 2.0 s minimum", startup, "ms", "-", "<= 150 ms");
        Bootstrap::Shutdown();
    }
    AudioDevice::Close();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return exitCode;
}
