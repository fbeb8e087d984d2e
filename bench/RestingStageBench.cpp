// The game page over a stage whose planks have come to rest: how many UI layout passes a second of such a
// frame costs (nothing in the UI changes, so the aim is none), and what the whole frame costs (physics,
// tweens, sprites and the UI drawn offscreen at 1080 x 1920).
#include <benchmark/benchmark.h>

#include <memory>

#include "board/BoardLayers.h"
#include "board/PlanksCatcherBehavior.h"
#include "board/RaycastController.h"
#include "board/ScrewBehavior.h"
#include "board/StageLoader.h"
#include "framework/pool/PoolManager.h"
#include "framework/tween/Tween.h"
#include "framework/tween/TweenHost.h"
#include "game/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/loop/App.h"
#include "platform/loop/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/CanvasSystem.h"
#include "skins/DefaultSkin.h"
#include "skins/SkinsManager.h"
#include "ui/UIController.h"
#include "ui/game/GamePageBuilder.h"
#include "ui/game/UIGame.h"

namespace {

using namespace Platform;
using namespace Tallowick;

constexpr float FRAME = 1.0f / 60.0f;

// Nine bars in three layers, each held by a screw at both ends: they settle and fall asleep.
StageData PinnedStage() {
    StageData s;
    for (int layer = 0; layer < 3; ++layer) {
        for (int row = 0; row < 3; ++row) {
            const float x = -2.2f + 2.2f * static_cast<float>(layer);
            const float y = 3.0f - 2.6f * static_cast<float>(row);
            PlankLevelData p;
            p.plankType = PlankType::Normal_size_1;
            p.plankLayer = layer;
            p.position = {x, y, 0};
            p.screwsPositions = {{-0.5f, 0, 0}, {0.5f, 0, 0}};
            s.planksData.push_back(p);
            s.holePositions.push_back({{x - 0.5f, y, 0}, true});
            s.holePositions.push_back({{x + 0.5f, y, 0}, true});
        }
    }
    for (float x : {-3.0f, 0.0f, 3.0f})
        s.holePositions.push_back({{x, -4.6f, 0}, false});
    return s;
}

struct RestingStage {
    App app;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<PhysicsWorld> world;
    SkinsManager skins;
    std::unique_ptr<StageLoader> loader;

    RestingStage() {
        Tween::Reset();
        PoolManager::Init();
        Input::AttachTo(app);
        renderer = Renderer::CreateOffscreen(1080, 1920);
        Screen::SetSize(1080, 1920);
        render = std::make_unique<RenderSystem>(*renderer);
        render->AttachTo(app);
        world = std::make_unique<PhysicsWorld>(app);
        Time::SetFixedDeltaTime(FRAME);
        BoardLayers::Configure(*world);
        GameObject::Create("Tween")->AddComponent<TweenHost>()->Init(300, 30, 30, false);
        GameObject* cam = GameObject::Create("Camera");
        cam->transform().SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<Camera>();
        camera->SetOrthographicSize(7);
        camera->SetTargetSize(1080, 1920);
        GameObject* c = GameObject::Create("Catcher");
        c->SetLayer(BoardLayers::CATCHER);
        c->transform().SetPosition({0, -12, 0});
        auto* box = c->AddComponent<BoxCollider2D>();
        box->SetSize({60, 4});
        box->SetTrigger(true);
        c->AddComponent<PlanksCatcherBehavior>();
        skins.LoadSkin(DefaultSkin::Build(BoardSkinSettings{}));
        loader = std::make_unique<StageLoader>(skins);
        LevelController::SetStageLoader(loader.get());
        LevelController::SetLevelLoaded();
        GameObject::Create("Raycast")->AddComponent<RaycastController>()->Init();

        GameObject* root = CanvasScaler::CreateScreenCanvas("UI", {1080, 1920});
        UIGame* page = GamePageBuilder::Build(*root);
        auto* ui = root->AddComponent<UIController>();
        ui->Init();
        ui->InitPages();
        UIController::ShowPage(page);
        page->UpdateLevelNumber(12);
        page->SpawnLevelStages(3);
        page->SetActiveStage(1);

        StageData stage = PinnedStage();
        loader->LoadStage(stage);
        app.StepSeconds(4.0f, FRAME);  // the page's fades end, the planks settle and sleep
    }
    ~RestingStage() {
        loader->UnloadStage(false);
        loader.reset();
        skins.UnloadSkin();
        app.FlushDestroyed();
        ScrewBehavior::ClearSelection();
        RaycastController::Reset();
        LevelController::Reset();
        UIController::Reset();
        PoolManager::Reset();
        Tween::Reset();
        CanvasSystem::Reset();
        world.reset();
        render.reset();
    }
};

// Argument 1: the whole frame, drawn. Argument 0: the frame without its pictures, only the layout check the
// draw pass starts with, so that what the layout costs is not hidden behind the software rasteriser.
void BM_RestingStageFrame(benchmark::State& state) {
    auto stage = std::make_unique<RestingStage>();
    const bool drawn = state.range(0) != 0;
    stage->render->SetSuspended(!drawn);
    const int layoutsBefore = CanvasSystem::layoutCount();
    for (auto _ : state) {
        stage->app.Step(FRAME);
        if (!drawn) CanvasSystem::UpdateLayout();
    }
    const double seconds = static_cast<double>(state.iterations()) * FRAME;
    state.counters["layouts_per_s"] = (CanvasSystem::layoutCount() - layoutsBefore) / seconds;
    state.counters["frame_share"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate |
                                                                    benchmark::Counter::kInvert);
    stage.reset();
    Font::Shutdown();
}
BENCHMARK(BM_RestingStageFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
