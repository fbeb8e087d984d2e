// The root of the game scene: builds the board's world and camera, initialises the scene's services in
// order, decides what the player sees first, and offers the game flow (start, finish, replay, revive).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/utils/Callbacks.h"
#include "game/level/LevelDatabase.h"
#include "leveldata/GameData.h"
#include "platform/core/Component.h"

namespace Platform {
class App;
class GameObject;
class Camera;
class PhysicsWorld;
}  // namespace Platform

namespace Tallowick {

struct GameSceneOptions {
    // Displayed index to open first; -1: what the first frame decides (the menu, or level 1 for a player
    // who has not passed it).
    int startLevel = -1;
    // Opens the menu on the first frame whatever the progress (tap scripts that start on the menu).
    bool startOnMenu = false;
    // Told when the scene is ready to be seen (the loader's MarkAsReadyToHide).
    std::function<void()> onReady;
    // Played instead of the content's level file when set (tools that replay one file many times read
    // it once); copied, so it need not outlive the scene.
    const LevelDatabase* levels = nullptr;

    // The scene's services that live above the game flow, started in this order around the level
    // controller (each may be empty, as in the replay tools): the page manager with its pages first, so the
    // game page is there before any level; then skin selection and power-ups, which the level controller
    // reads; tutorials and the pages' Init after it.
    using InitStep = std::function<void(Platform::GameObject& root)>;
    InitStep initPageManager;
    InitStep initBeforeLevelController;
    InitStep initAfterLevelController;
};

class GameController : public Platform::Component {
public:
    static constexpr float BOARD_MARGIN = 0.5f;

    // Creates the game scene's controller object with the board camera, the catcher and the level
    // controller. Null (with the reason logged) when the game settings or the levels cannot be read.
    // nullptr on a content error, whose message goes to `error` too.
    static GameController* Create(Platform::App& app, GameSceneOptions options, std::string* error = nullptr);
    static GameController* Instance();

    static const GameData& Data() { return GameData::Current(); }
    static bool IsGameActive();
    static Platform::Camera* BoardCamera();

    static void LoadLevel(int index, std::function<void()> onLevelLoaded = {});
    static void LoadNextLevel(std::function<void()> onLevelLoaded = {});
    static void OnLevelCompleted();
    static void OnLevelFailed();
    static void ReplayLevel();
    static void ReplayStage();
    static void Revive();
    static void ReturnToMenu();

    // The first frame's choice: true while the player has not passed level 1, who then starts in it
    // without the menu. The first-level tutorial hooks in here.
    static bool StartsInFirstLevel();
    // Shows the main menu (the page layer sets it; unset, nothing opens).
    static void SetMainMenuPage(std::function<void()> open);
    static void OpenMainMenu();
    // The level map behind the menu: shown with the menu, hidden when a level loads (the page layer sets it).
    static void SetLevelMap(std::function<void()> show, std::function<void()> hide);
    // Shows the game-over page once the game page has hidden.
    static void SetLevelFailedPage(std::function<void()> show);
    // Asked at the first frame when a new player has not passed level 1: true when the first-level tutorial
    // is started and level 1 should open for it.
    static void SetFirstLevelTutorialHook(std::function<bool()> start);

    // Raised when the level-complete or game-over page would open (once per play).
    static SimpleCallback& LevelCompletedShown();
    static SimpleCallback& LevelFailedShown();
    // Opens the level-complete page once the game page has hidden.
    static void SetLevelCompletePage(std::function<void()> show);

    GameController();
    ~GameController() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    GameSceneOptions options_;
    LevelDatabase database_;
    std::unique_ptr<Platform::PhysicsWorld> world_;
    Platform::Camera* camera_ = nullptr;
};

}  // namespace Tallowick
