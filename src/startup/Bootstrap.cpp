#include "startup/Bootstrap.h"

#include "game/level/LevelDatabase.h"
#include "hint/HintSettings.h"
#include "platform/core/GameObject.h"
#include "platform/loop/App.h"
#include "platform/util/Log.h"
#include "powerups/PUController.h"
#include "startup/GameServices.h"
#include "startup/Initializer.h"
#include "startup/LoadingGraphics.h"
#include "tutorials/TutorialSetup.h"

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
        HintSettings::SetCurrent(HintSettings::Load(HintSettings::FILE_NAME));
        return std::make_shared<ProjectInitSettings>(ProjectInitSettings::Load());
    } catch (const ContentError& e) {
        Platform::Log::Error("[Initializer]: {}", e.what());
        return nullptr;
    }
}

void Bootstrap::Start(Platform::App& app, std::shared_ptr<ProjectInitSettings> settings,
                      GameSceneBuilder game) {
    // Read behind the loading screen; the game controller takes it when the game scene is built.
    LevelDatabase::Preload(LevelDatabase::FILE_NAME);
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
    GameServices::Teardown();
}

}  // namespace Tallowick
