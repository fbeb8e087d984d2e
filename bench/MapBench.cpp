// The level map dragged from level 1 to level 1,000 and back at 720 x 1280: the cost of a scrolling frame
// (input, map, layout, software draw) as a share of a 16.7 ms frame, against a frame of the map at rest
// measured in the same run; and the bytes allocated per scrolling frame once the chunk pool is warm.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "framework/tween/Tween.h"
#include "framework/tween/TweenHost.h"
#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/loop/App.h"
#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/util/Log.h"
#include "ui/map/MapBehavior.h"
#include "ui/map/MapBuilder.h"
#include "ui/map/MapChunkBehavior.h"

#include "CountingAllocator.h"

using namespace Platform;
using namespace Tallowick;

namespace {

constexpr double FRAME_MS = 1000.0 / 60.0;
constexpr int W = 720, H = 1280;
constexpr float STEP = 0.05f;  // visible heights the finger moves per frame
constexpr int STROKE = 16;     // frames per drag stroke

struct MapScene {
    App app;
    std::unique_ptr<Renderer> renderer = Renderer::CreateOffscreen(W, H);
    TextureLibrary textures;
    MapBehavior* map = nullptr;

    MapScene() {
        Log::SetConsoleEnabled(false);
        Screen::SetSize(W, H);
        EventSystem::AttachTo(app);
        GameObject::Create("Tween")->AddComponent<TweenHost>()->Init(200, 20, 20, false);
        map = MapBuilder::Build(textures);
        map->SetProgress({0, 0, true});
        map->Show();
        Frame();
    }
    ~MapScene() {
        MapBehavior::Reset();
        Tween::Reset();
        CanvasSystem::Reset();
        EventSystem::Reset();
        Input::Reset();
    }
    bool draw = true;
    void Frame() {
        app.Step(1.0f / 60);
        if (draw) CanvasSystem::Draw(*renderer);
    }
    int LowestLevel() const { return map->LowestLoadedChunk()->StartLevelCount(); }
    // Strokes of the finger until the lowest chunk's first level passes `level` (up: towards later levels).
    // Returns the frames played and their total milliseconds.
    std::pair<int, double> ScrollTo(int level, bool up) {
        int frames = 0;
        double ms = 0;
        auto timed = [&] {
            const auto t0 = std::chrono::steady_clock::now();
            Frame();
            ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            ++frames;
        };
        while (up ? LowestLevel() < level : LowestLevel() > level) {
            float y = up ? 0.9f : 0.1f;
            Input::InjectPointerDown({W * 0.5f, y * H});
            timed();
            for (int i = 0; i < STROKE; ++i) {
                y += up ? -STEP : STEP;
                Input::InjectPointerMove({W * 0.5f, y * H});
                timed();
            }
            timed();  // the finger rests before lifting, so no fling carries the map on
            Input::InjectPointerUp({W * 0.5f, y * H});
            timed();
        }
        return {frames, ms};
    }
};

// One scene for all figures, so the peer (the map standing still) is measured beside the scroll.
void BM_MapScrollTo1000AndBack(benchmark::State& state) {
    MapScene scene;
    scene.ScrollTo(1000, true);  // warms the pool and the textures
    scene.ScrollTo(0, false);
    for (auto _ : state) {
        gBytes = 0;
        gCounting = true;
        auto [upFrames, upMs] = scene.ScrollTo(1000, true);
        auto [downFrames, downMs] = scene.ScrollTo(0, false);
        gCounting = false;
        const int frames = upFrames + downFrames;
        const double share = (upMs + downMs) / frames / FRAME_MS * 100.0;
        state.counters["frames"] = frames;
        state.counters["frame_share_%"] = share;
        state.counters["bytes_per_frame"] = static_cast<double>(gBytes.load()) / frames;

        constexpr int REST = 300;
        double restMs = 0;
        gBytes = 0;
        gCounting = true;
        for (int i = 0; i < REST; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            scene.Frame();
            restMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        }
        gCounting = false;
        state.counters["rest_share_%"] = restMs / REST / FRAME_MS * 100.0;
        state.counters["rest_bytes_per_frame"] = static_cast<double>(gBytes.load()) / REST;
        state.counters["scroll_vs_rest"] = share / (restMs / REST / FRAME_MS * 100.0);

        scene.draw = false;
        gBytes = 0;
        gCounting = true;
        auto [f2, ms2] = scene.ScrollTo(1000, true);
        gCounting = false;
        scene.draw = true;
        state.counters["no_draw_share_%"] = ms2 / f2 / FRAME_MS * 100.0;
        state.counters["no_draw_bytes_per_frame"] = static_cast<double>(gBytes.load()) / f2;

        // For the closing table of `make bench`.
        const double restShare = restMs / REST / FRAME_MS * 100.0;
        std::printf("goal|8|map scrolled to level 1,000 and back, drawn, 720x1280|%.2f ms|%.1f %% (%.2fx at rest)|<= 25 %%\n",
                    (upMs + downMs) / frames, share, share / restShare);
        std::printf("goal|9|map scrolled: bytes allocated per frame, pool warm|%.0f B|-|0 B\n",
                    state.counters["bytes_per_frame"].value);
    }
}
BENCHMARK(BM_MapScrollTo1000AndBack)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
