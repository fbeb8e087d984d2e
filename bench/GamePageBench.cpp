// Cost per frame of the game page over a level: its layout pass and its software draw on the headless
// renderer at the two common portrait sizes, as a share of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "framework/tween/Tween.h"
#include "framework/tween/TweenHost.h"
#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"
#include "platform/loop/App.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "startup/GameServices.h"
#include "ui/UIController.h"
#include "ui/game/GamePageBuilder.h"
#include "ui/game/UIGame.h"

using namespace Platform;
using namespace Tallowick;

namespace {

constexpr double FRAME_MS = 1000.0 / 60.0;

// The page as a level shows it: three stages, the second reached, the no-moves card up.
struct GamePage {
    // Both are held by pointer so that the destructor can choose the order in which they go.
    std::unique_ptr<App> app;
    std::unique_ptr<Renderer> renderer;

    // Brings the page to a settled state before any timing starts; both benchmarks build it
    // outside their measured loop.
    GamePage(int width, int height) {
        app = std::make_unique<App>();
        GameServices::Reset();
        renderer = Renderer::CreateOffscreen(width, height);
        Screen::SetSize(width, height);
        GameObject::Create("Tween")->AddComponent<TweenHost>()->Init(200, 20, 20, false);
        GameObject::Create("Camera")->AddComponent<Camera>()->SetTargetSize(width, height);
        // The canvas gets 1080 x 1920 at either output size; 720 x 1280 is two thirds of that both
        // ways, so the proportions match.
        GameObject* root = CanvasScaler::CreateScreenCanvas("UI", {1080, 1920});
        UIGame* page = GamePageBuilder::Build(*root);
        auto* ui = root->AddComponent<UIController>();
        ui->Init();
        ui->InitPages();
        UIController::ShowPage(page);
        page->UpdateLevelNumber(12);
        page->SpawnLevelStages(3);
        // Stages count from zero here: 1 is the second of the three.
        page->SetActiveStage(1);
        page->ShowNoMoreMovesIndicator();
        for (int i = 0; i < 60; ++i)
            app->Step(1.0f / 60);  // the fades end; textures are made once
        // One layout and one draw ahead of the measurement keep first-time costs out of the
        // figures.
        CanvasSystem::ForceLayout();
        CanvasSystem::Draw(*renderer);
    }
    ~GamePage() {
        GameServices::Teardown();
        // Left alone, members are destroyed in reverse order of declaration, the renderer first.
        // The explicit resets keep it alive until the app is gone.
        app.reset();
        renderer.reset();
    }
};

// Times the body alone with its own clock, beside the library's timing, to report the mean as a
// percentage of a frame.
template <class F>
void Measure(benchmark::State& state, F&& body) {
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    // For example, 1000 iterations taking 500 ms in all average 0.5 ms, which is 3 % of 16.67 ms.
    state.counters["frame_share_%"] = total / static_cast<double>(state.iterations()) / FRAME_MS * 100.0;
}

void BM_GamePageLayout(benchmark::State& state) {
    GamePage page(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Measure(state, [] {
        // Invalidated in every iteration, so no pass starts from the layout the previous one
        // finished; the marking is part of the measured time.
        RectTransform::MarkLayoutDirty();
        CanvasSystem::UpdateLayout();
    });
}
BENCHMARK(BM_GamePageLayout)->Args({720, 1280})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

void BM_GamePageDraw(benchmark::State& state) {
    GamePage page(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // The app is not stepped between draws, so each iteration draws the page as the constructor
    // left it, without a layout pass requested here.
    Measure(state, [&page] { CanvasSystem::Draw(*page.renderer); });
}
BENCHMARK(BM_GamePageDraw)->Args({720, 1280})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
