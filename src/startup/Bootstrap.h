// The composition root of a run: the two scenes and the start-up object in the first; Shutdown tears the
// game services down (GameServices), so that one process (a test) can start the game many times.
#pragma once

#include <functional>
#include <memory>

#include "startup/ProjectInitSettings.h"

namespace Platform {
class App;
class GameObject;
}  // namespace Platform

namespace Tallowick {

class Bootstrap {
public:
    static constexpr const char* BOOTSTRAP_SCENE = "Bootstrap";
    static constexpr const char* GAME_SCENE = "Game";

    // Builds the game scene's objects on the scene's first frame; like the game controller, it ends by
    // calling GameLoading::MarkAsReadyToHide() when the scene is ready to be seen.
    using GameSceneBuilder = std::function<void()>;

    // Adds both scenes to the build list and loads the bootstrap scene, whose start-up object creates the
    // modules at once and starts the loader on its first frame.
    static void Start(Platform::App& app, std::shared_ptr<ProjectInitSettings> settings,
                      GameSceneBuilder game);
    // Reads "startup.json"; on a broken file logs the one message and returns nullptr.
    static std::shared_ptr<ProjectInitSettings> LoadSettings();
    static void Shutdown();
};

}  // namespace Tallowick
