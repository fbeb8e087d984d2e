#include "startup/Bootstrap.h"

#include "game/LevelController.h"

#include "framework/audio/AudioController.h"
#include "framework/haptic/Haptic.h"
#include "framework/particles/ParticlesController.h"
#include "framework/pool/PoolManager.h"
#include "framework/save/SaveController.h"
#include "framework/tween/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/loop/App.h"
#include "platform/render/Font.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIPainter.h"
#include "platform/util/Log.h"
#include "economy/CurrenciesController.h"
#include "economy/FloatingCloud.h"
#include "powerups/PUController.h"
#include "startup/GameLoading.h"
#include "startup/Initializer.h"
#include "startup/LoadingGraphics.h"
#include "ui/NotchSaveArea.h"
#include "ui/UIController.h"

namespace Tallowick {

using Platform::GameObject;

namespace {
PUDatabase& PowerUps() {
    static PUDatabase database;
    return database;
}

// Runs the game scene's builder once the scene is active.
class GameSceneRoot : public Platform::Component {
public:
    explicit GameSceneRoot(Bootstrap::GameSceneBuilder build) : build_(std::move(build)) {}

protected:
    void Start() override {
        // The power-ups are up before the level controller that the builder starts.
        PUController::Init(PowerUps());
        if (build_) build_();
    }

private:
    Bootstrap::GameSceneBuilder build_;
};
}  // namespace

std::shared_ptr<ProjectInitSettings> Bootstrap::LoadSettings() {
    try {
        // Read with the start-up list, so that a broken database stops start-up before anything runs.
        PowerUps() = PUDatabase::Load(PUDatabase::FILE_NAME);
        return std::make_shared<ProjectInitSettings>(ProjectInitSettings::Load());
    } catch (const ContentError& e) {
        Platform::Log::Error("[Initializer]: {}", e.what());
        return nullptr;
    }
}

void Bootstrap::Start(Platform::App& app, std::shared_ptr<ProjectInitSettings> settings,
                      GameSceneBuilder game) {
    auto& scenes = app.scenes();
    scenes.AddToBuild({BOOTSTRAP_SCENE, {[settings](auto& roots) {
                           auto initializer = std::make_unique<GameObject>("Initializer");
                           initializer->AddComponent<Initializer>(settings);
                           roots.push_back(std::move(initializer));
                           auto loading = std::make_unique<GameObject>("Loading Graphics");
                           loading->AddComponent<LoadingGraphics>();
                           roots.push_back(std::move(loading));
                       }}});
    scenes.AddToBuild({GAME_SCENE, {[game](auto& roots) {
                           auto root = std::make_unique<GameObject>("Game");
                           root->AddComponent<GameSceneRoot>(game);
                           roots.push_back(std::move(root));
                       }}});
    scenes.LoadScene(0);
}

void Bootstrap::Shutdown() {
    FloatingCloud::Clear();
    PUController::Reset();
    // The level's pieces and pools go while the scene objects they point into still exist.
    LevelController::Shutdown();
    // The balances point into the save records: they go first.
    CurrenciesController::Shutdown();
    SaveController::Shutdown();
    ParticlesController::Reset();
    AudioController::Reset();
    Haptic::Reset();
    GameLoading::Reset();
    Initializer::Reset();
    InitModule::SetStartupObject(nullptr);
    PoolManager::Reset();
    Tween::Reset();
    UIController::Reset();
    NotchSaveArea::Reset();
    Platform::EventSystem::Reset();
    Platform::CanvasSystem::Reset();
    Platform::Text::ClearSprites();
    Platform::UIPainter::ClearCache();
    Platform::Font::Shutdown();
}

}  // namespace Tallowick
