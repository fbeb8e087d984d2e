/*
 * Builds a playable board for one stage file without the rest of the game around it. Start reads
 * the stage and the skin settings first, then sets up physics, the tween host, the camera, the
 * skin and the loader, and builds the stage last, since the earlier parts have to be there for it.
 * From then on TapScript feeds the scripted taps in frame by frame. The destructor takes the stage
 * down again in the reverse direction.
 */
#include "startup/StageRun.h"

#include <algorithm>

#include "board/BoardLayers.h"
#include "board/PlanksCatcherBehavior.h"
#include "board/RaycastController.h"
#include "board/StageLoader.h"
#include "framework/tween/Tween.h"
#include "framework/tween/TweenHost.h"
#include "game/LevelController.h"
#include "leveldata/StageData.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/loop/App.h"
#include "platform/loop/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/util/Log.h"
#include "skins/BoardSkinSettings.h"
#include "skins/DefaultSkin.h"
#include "skins/PlanksSkinsDatabase.h"
#include "skins/SkinsManager.h"
#include "skins/art/SkinPalette.h"

namespace Tallowick {

using namespace Platform;

namespace {

// Injects the scripted taps at their times, at the screen points of their board positions.
class TapScript : public Component {
public:
    std::vector<ScriptedTap> taps;
    Camera* camera = nullptr;

protected:
    void Update(float /*dt*/) override {
        // A loop, so that several taps that fell due within one frame go out together. Taps are
        // taken in list order: with times 1.0 and 0.5, the second waits for the first and both go
        // out at 1.0.
        while (next_ < taps.size() && Time::time() >= taps[next_].seconds) {
            const ScriptedTap& t = taps[next_++];
            const Vector3 s = camera->WorldToScreenPoint({t.x, t.y, 0});
            Log::Info("[Stage]: tap at {:.2f}, {:.2f} after {:.2f} s", t.x, t.y, Time::time());
            Input::InjectTap({s.x, s.y});
        }
    }

private:
    std::size_t next_ = 0;
};

}  // namespace

StageRun::StageRun() = default;

StageRun::~StageRun() {
    // The loader was built from *skins_, so it unloads and goes before the skins do. world_ is the
    // first member declared and is therefore destroyed last, after this body.
    if (loader_) loader_->UnloadStage(false);
    loader_.reset();
    skins_.reset();
    // The tween engine outlives scenes; what the unload scheduled goes with it here.
    if (world_) Tween::Reset();
}

bool StageRun::Start(App& app, const LaunchOptions& options) {
    stage_ = std::make_unique<StageData>();
    // Checked as strictly as the level file: a misspelt field is an error, not a default.
    if (!StageData::LoadFile(options.stage, *stage_)) return false;
    BoardSkinSettings settings = BoardSkinSettings::Load("skins/classic.json");
    if (!options.skin.empty()) {
        // No save and no controller here: the skin is only looked up for its palette.
        const auto skins = PlanksSkinsDatabase::Load();
        const PlanksSkin* chosen = nullptr;
        // The condition on chosen ends the search at the first match, so the earlier of two skins
        // with one ID wins.
        for (int i = 0; i < skins->SkinsCount() && !chosen; ++i)
            if (skins->Skin(i)->ID() == options.skin) chosen = skins->Skin(i);
        // Like the failed file read above, this leaves before world_ exists, and the destructor
        // then does not reset the tweens.
        if (!chosen) {
            Log::Error("[Stage]: there is no board skin '{}' in {}", options.skin, PlanksSkinsDatabase::FILE_NAME);
            return false;
        }
        settings = chosen->Settings();
    }

    world_ = std::make_unique<PhysicsWorld>(app);
    BoardLayers::Configure(*world_);
    // One physics step per frame at 60 frames a second: no step-count jitter in what is drawn.
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    GameObject* host = GameObject::Create("Tween");
    host->AddComponent<TweenHost>()->Init(300, 30, 30, false);

    const float aspect = static_cast<float>(options.width) / static_cast<float>(options.height);
    const Vector2 board = settings.boardSize;
    const float margin = 0.5f;
    GameObject* cam = GameObject::Create("Board Camera");
    cam->transform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    // The orthographic size is half the view's height, so the half width is divided by the aspect
    // to compare the two. A board of 8 by 10 at aspect 0.5 needs 5.5 for its height but 4.5 / 0.5
    // = 9 for its width, and gets 9.
    camera->SetOrthographicSize(std::max(board.y / 2 + margin, (board.x / 2 + margin) / aspect));
    camera->SetBackgroundColor(DefaultSkin::PaletteOf(settings).background);

    // The camera is at y 0, so this lies 3 units below the visible bottom edge: at -12 for a size
    // of 9.
    PlanksCatcherBehavior::Create(-camera->orthographicSize() - 3);

    skins_ = std::make_unique<SkinsManager>();
    skins_->LoadSkin(DefaultSkin::Build(settings));
    loader_ = std::make_unique<StageLoader>(*skins_);
    LevelController::SetStageLoader(loader_.get());
    LevelController::SetLevelLoaded();
    LevelController::StageCompleted().Add(
        [] { Log::Info("[Stage]: Stage complete: every plank left the board."); });

    GameObject* input = GameObject::Create("Raycast Controller");
    input->AddComponent<RaycastController>()->Init();
    auto* script = input->AddComponent<TapScript>();
    script->taps = options.taps;
    script->camera = camera;

    // A stage built in part still counts as started: it is logged, and Start returns true.
    if (!loader_->LoadStage(*stage_)) Log::Warning("[Stage]: {} was built only in part.", options.stage);
    Log::Info("[Stage]: {}: {} planks, {} screws, {} holes", options.stage, loader_->AmountOfPlanks(),
              loader_->Screws().size(), loader_->BaseHoles().size());
    return true;
}

void StageRun::Report() const {
    if (!loader_) return;
    Log::Info("[Stage]: {} of {} planks left the board", LevelController::DestroyedPlanksCounter(),
              loader_->AmountOfPlanks());
}

}  // namespace Tallowick
