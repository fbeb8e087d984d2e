// A frame of the game while the hint's search runs on its worker, against a frame without one, in the same
// run: the heaviest shipped stage at 720 x 1280 on the software renderer, the board at rest, frames in
// alternating blocks so that drift falls on both alike. Neither the main thread's CPU time nor the
// frame's wall time may grow; the worse ratio is the figure. A search that answers is started again on the next
// frame, and that frame (the board read on the main thread) is timed apart.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "BenchClock.h"
#include "board/StageLoader.h"
#include "boardsim/BoardHintSearch.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "game/level/LevelDatabase.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/loop/App.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Storage.h"
#include "platform/ui/EventSystem.h"
#include "platform/util/Log.h"
#include "startup/Bootstrap.h"
#include "startup/GameLoading.h"
#include "startup/GameSceneUI.h"

using namespace Platform;
using namespace Tallowick;

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr int BLOCK = 30;
constexpr int ROUNDS = 10;

// The stage with the most screws: the longest search.
int HeaviestLevel(const LevelDatabase& db) {
    int best = 0, most = -1;
    for (int l = 0; l < db.AmountOfLevels(); ++l) {
        const LevelData* data = db.GetLevel(l);
        if (!data || data->Stages().empty()) continue;
        const StageData& s = data->Stages().front();
        const int screws = static_cast<int>(
            std::count_if(s.holePositions.begin(), s.holePositions.end(), [](const HoleData& h) { return h.hasScrew; }));
        if (screws > most) most = screws, best = l;
    }
    return best;
}

}  // namespace

int main() {
    Log::SetConsoleEnabled(false);
    const auto dataDir = std::filesystem::temp_directory_path() / ("tallowick-hint-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    Storage::SetPersistentDataPath(dataDir.string());
    LevelDatabase db(std::vector<LevelData>{});
    if (!LevelDatabase::Load(LevelDatabase::FILE_NAME, db) || db.AmountOfLevels() == 0) {
        std::fprintf(stderr, "tw_bench_hint: the level set could not be read\n");
        return 1;
    }
    const int level = HeaviestLevel(db);
    auto settings = Bootstrap::LoadSettings();
    if (!settings) return 1;
    int exitCode = 0;
    {
        App app;
        Input::AttachTo(app);
        auto renderer = Renderer::CreateOffscreen(720, 1280);
        if (!renderer) return 1;
        Screen::SetSize(renderer->width(), renderer->height());
        EventSystem::AttachTo(app);
        RenderSystem render(*renderer);
        Bootstrap::Start(app, settings, [&app, level] {
            GameSceneOptions game;
            game.onReady = [] { GameLoading::MarkAsReadyToHide(); };
            game.startLevel = level;
            if (GameController::Create(app, std::move(game))) GameSceneUI::Build();
        });
        // Past the loading screen; the stage settles.
        for (int i = 0; i < 60 * 6; ++i)
            app.Step(DT);
        const StageLoader* loader = LevelController::GetStageLoader();
        const StageData* stage = LevelController::Stage();
        if (!loader || !stage) {
            std::fprintf(stderr, "tw_bench_hint: level %d did not load\n", level + 1);
            return 1;
        }

        BoardHintSearch search;
        std::vector<double> idleCpu, idleWall, busyCpu, busyWall, startMs;
        int answers = 0;
        // CPU the other threads took in each kind of block: shows that the worker really searched.
        double othersIdle = 0, othersBusy = 0, wallBusy = 0;
        for (int round = 0; round < ROUNDS; ++round) {
            for (const bool searching : {false, true}) {
                const double p0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID), m0 = CpuMs(), b0 = WallMs();
                for (int f = 0; f < BLOCK; ++f) {
                    bool started = false;
                    if (searching && !search.Searching()) {
                        const double s = CpuMs();
                        search.Start(*loader, *stage, 2.0);
                        startMs.push_back(CpuMs() - s);
                        started = true;
                    }
                    const double c0 = CpuMs(), w0 = WallMs();
                    app.Step(DT);
                    if (searching && search.Poll()) ++answers;
                    render.RenderFrame();
                    const double cpu = CpuMs() - c0, wall = WallMs() - w0;
                    if (started) continue;
                    (searching ? busyCpu : idleCpu).push_back(cpu);
                    (searching ? busyWall : idleWall).push_back(wall);
                }
                search.Cancel();
                const double others = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - p0) - (CpuMs() - m0);
                (searching ? othersBusy : othersIdle) += others;
                if (searching) wallBusy += WallMs() - b0;
            }
        }
        const double cpuRatio = Quantile(busyCpu, 0.5) / Quantile(idleCpu, 0.5);
        const double wallRatio = Quantile(busyWall, 0.5) / Quantile(idleWall, 0.5);
        std::printf("level %d: %zu frames with a search running (%d answers), %zu without\n", level + 1,
                    busyCpu.size(), answers, idleCpu.size());
        std::printf("main-thread CPU per frame, median: %.3f ms searching / %.3f ms not = %.2f\n",
                    Quantile(busyCpu, 0.5), Quantile(idleCpu, 0.5), cpuRatio);
        std::printf("main-thread CPU per frame, 95th percentile: %.3f / %.3f = %.2f\n", Quantile(busyCpu, 0.95),
                    Quantile(idleCpu, 0.95), Quantile(busyCpu, 0.95) / Quantile(idleCpu, 0.95));
        std::printf("wall time per frame, median: %.3f / %.3f = %.2f\n", Quantile(busyWall, 0.5),
                    Quantile(idleWall, 0.5), wallRatio);
        std::printf("other threads' CPU: %.0f ms over %.0f ms of searching blocks, %.0f ms in the blocks without\n",
                    othersBusy, wallBusy, othersIdle);
        std::printf("reading the board to start a search (its own frame): median %.3f ms, worst %.3f ms\n",
                    Quantile(startMs, 0.5), Quantile(startMs, 1.0));
        // The worse of the two: the frame may not pay for the search in CPU nor in waiting.
        std::printf("goal|21|frame with a hint searched / without, median, main-thread CPU or wall|%.2f|ratio|<= 1.05\n",
                    std::max(cpuRatio, wallRatio));
        if (busyCpu.empty() || idleCpu.empty()) exitCode = 1;
        app.Quit();
        Bootstrap::Shutdown();
    }
    std::filesystem::remove_all(dataDir);
    return exitCode;
}
