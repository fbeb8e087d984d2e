// The game scene's start and the game flow between levels.
#include "game/GameController.h"

#include "board/BoardLayers.h"
#include "board/PlanksCatcherBehavior.h"
#include "board/RaycastController.h"
#include "framework/audio/MusicSource.h"
#include "framework/particles/GameEffects.h"
#include "framework/particles/ParticlesController.h"
#include "framework/tween/Tween.h"
#include "game/CameraScaler.h"
#include "game/IGamePage.h"
#include "game/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/loop/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/util/Log.h"
#include "skins/BoardSkinSettings.h"
#include "skins/BoardSkins.h"
#include "skins/DefaultSkin.h"
#include "skins/art/SkinPalette.h"

namespace Tallowick {

using namespace Platform;

namespace {
struct State {
    GameController* instance = nullptr;
    bool isGameActive = false;
    SimpleCallback completedShown, failedShown;
    std::function<void()> mainMenu, failedPage, completePage, showMap, hideMap;
    std::function<bool()> firstLevelTutorial;
};
// Built on first use, so hooks can be set and read whether or not a controller exists.
State& S() {
    static State s;
    return s;
}
}  // namespace

GameController::GameController() = default;
GameController::~GameController() = default;

// Reads the settings and levels before making any scene object, so a content error returns without
// leaving a half-built scene. After that the order counts: the catcher needs the final camera
// size, and the init steps run around LevelController::Init.
GameController* GameController::Create(App& app, GameSceneOptions options, std::string* error) {
    GameData data;
    if (!GameData::LoadFile(GameData::FILE_NAME, data, error)) return nullptr;
    GameData::SetCurrent(data);
    LevelDatabase database;
    if (options.levels)
        database = *options.levels;
    else if (!LevelDatabase::Load(LevelDatabase::FILE_NAME, database, error))
        return nullptr;
    if (database.AmountOfLevels() == 0) {
        const std::string message = fmt::format("[Game]: {} holds no level.", LevelDatabase::FILE_NAME);
        Log::Error(message);
        if (error) *error = message;
        return nullptr;
    }

    GameObject* root = GameObject::Create("Game Controller");
    auto* controller = root->AddComponent<GameController>();
    // The parameter is empty from here on; the later steps read the controller's own copy through
    // o.
    controller->options_ = std::move(options);
    controller->database_ = std::move(database);
    // Set before the services start, so Instance() already answers inside the init steps.
    S().instance = controller;

    controller->world_ = std::make_unique<PhysicsWorld>(app);
    BoardLayers::Configure(*controller->world_);
    // One physics step per frame at 60 frames a second: no step-count jitter in what is drawn.
    Time::SetFixedDeltaTime(1.0f / 60.0f);

    const BoardSkinSettings skin = BoardSkinSettings::Load("skins/classic.json");
    GameObject* cam = GameObject::Create("Board Camera");
    cam->transform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->SetBackgroundColor(DefaultSkin::PaletteOf(skin).background);
    auto* scaler = cam->AddComponent<CameraScaler>();
    // Sizes are half extents: a board 10 units high with the margin of 0.5 gives 5.5.
    scaler->baseSize = skin.boardSize.y / 2 + BOARD_MARGIN;
    scaler->minWidth = skin.boardSize.x / 2 + BOARD_MARGIN;
    camera->SetOrthographicSize(scaler->baseSize);
    // Widened here and not left to the scaler's Start, because the catcher's height is taken from
    // this size just below: a size of 12 puts it at -15.
    CameraScaler::Widen(*camera, scaler->minWidth);
    controller->camera_ = camera;

    // Wide and far enough below the widest view that a plank is caught only once it left the screen.
    PlanksCatcherBehavior::Create(-camera->orthographicSize() - 3);

    // The scene's services in their start-up order: particles and the music source beside the page manager;
    // skin selection and power-ups before the level controller; the pages after it; the music starts last.
    const GameSceneOptions& o = controller->options_;
    auto* particles = root->AddComponent<ParticlesController>();
    GameEffects::AddTo(*particles);
    particles->Init();
    auto* music = root->AddComponent<MusicSource>();
    music->Init();
    music->SetAsDefault();
    if (o.initPageManager) o.initPageManager(*root);
    if (o.initBeforeLevelController) o.initBeforeLevelController(*root);
    LevelController::Init(*root, controller->database_);
    // Looked up once LevelController::Init has run; when the root has no such component, the
    // camera is simply not handed on.
    if (auto* rc = root->GetComponent<RaycastController>()) rc->SetCamera(camera);
    if (o.initAfterLevelController) o.initAfterLevelController(*root);
    music->Activate();
    return controller;
}

GameController* GameController::Instance() {
    return S().instance;
}
bool GameController::IsGameActive() {
    return S().isGameActive;
}
// Null without a controller, and also during Create until the camera has been made.
Camera* GameController::BoardCamera() {
    return S().instance ? S().instance->camera_ : nullptr;
}
SimpleCallback& GameController::LevelCompletedShown() {
    return S().completedShown;
}
SimpleCallback& GameController::LevelFailedShown() {
    return S().failedShown;
}
void GameController::SetLevelCompletePage(std::function<void()> show) {
    S().completePage = std::move(show);
}

void GameController::SetMainMenuPage(std::function<void()> open) {
    S().mainMenu = std::move(open);
}
void GameController::SetLevelFailedPage(std::function<void()> show) {
    S().failedPage = std::move(show);
}
void GameController::SetLevelMap(std::function<void()> show, std::function<void()> hide) {
    S().showMap = std::move(show);
    S().hideMap = std::move(hide);
}
// The map is shown before the menu opens. Either hook may be unset and is then skipped.
void GameController::OpenMainMenu() {
    if (S().showMap) S().showMap();
    if (S().mainMenu) S().mainMenu();
}

// Both indices must be 0 or below: a reached index of 0 with a displayed index of 3 does not count
// as the first level.
bool GameController::StartsInFirstLevel() {
    // A damaged save's negative indices count as level 1.
    return LevelController::MaxReachedLevelIndex() <= 0 && LevelController::DisplayedLevelIndex() <= 0;
}

void GameController::SetFirstLevelTutorialHook(std::function<bool()> start) {
    S().firstLevelTutorial = std::move(start);
}

// startLevel outranks the other options: 0 opens level 1 and 3 opens index 3 even with startOnMenu
// set. Only a negative value leaves the choice to startOnMenu and then to the player's progress.
void GameController::Start() {
    // Level 1 for a player who has not passed it (with its tutorial, when that is still to do), also when
    // a script asks for level 1; the menu for everyone else.
    const bool firstLevel = options_.startLevel == 0 ||
                            (options_.startLevel < 0 && !options_.startOnMenu && StartsInFirstLevel());
    if (firstLevel) {
        // Progress is tested again because a startLevel of 0 also brings players here who have
        // passed level 1, and they get no tutorial.
        if (LevelController::MaxReachedLevelIndex() <= 0 && Data().ShowTutorial() && S().firstLevelTutorial)
            S().firstLevelTutorial();
        LoadLevel(0);
    } else if (options_.startLevel > 0) {
        LoadLevel(options_.startLevel);
    } else {
        OpenMainMenu();
    }
    // Comes last, when the first level or the menu has already been asked for.
    if (options_.onReady) options_.onReady();
}

// The level controller and the skins shut down while the physics world still exists; the world is
// released after them.
void GameController::OnDestroy() {
    LevelController::Shutdown();
    BoardSkins::Shutdown();
    world_.reset();
    // Another controller may have registered itself by now, and its entry must survive this one's
    // end.
    if (S().instance == this) S().instance = nullptr;
    S().isGameActive = false;
    // The page hooks sit in static state and would outlive the scene, so they are emptied together
    // with whatever they captured.
    S().mainMenu = nullptr;
    S().failedPage = nullptr;
    S().completePage = nullptr;
    S().showMap = nullptr;
    S().hideMap = nullptr;
}

// Takes a displayed index, 0 for level 1. The active flag goes up before the level loads, since
// OnLevelCompleted and OnLevelFailed ignore reports while it is down.
void GameController::LoadLevel(int index, std::function<void()> onLevelLoaded) {
    if (S().hideMap) S().hideMap();
    S().isGameActive = true;
    LevelController::GamePage().ShowGamePage();
    LevelController::LoadLevel(index, std::move(onLevelLoaded));
}

// Adds nothing to the index and passes the same one as ReplayLevel, so it opens a further level
// only if LevelController has already moved the displayed index on.
void GameController::LoadNextLevel(std::function<void()> onLevelLoaded) {
    LoadLevel(LevelController::DisplayedLevelIndex(), std::move(onLevelLoaded));
}

// The first report wins: clearing the flag makes a second completion, or a failure after it,
// return at once until LoadLevel, ReplayStage or Revive raises the flag again.
void GameController::OnLevelCompleted() {
    if (!S().isGameActive) return;
    S().isGameActive = false;
    // The hook is looked up when the callback runs, not now, so if OnDestroy has emptied it by
    // then no page opens.
    LevelController::GamePage().HideGamePage([] {
        if (S().completePage) S().completePage();
    });
    // Raised as soon as HideGamePage returns and not from its callback, so listeners cannot count
    // on the page being open.
    S().completedShown.Invoke();
}

// Shares the flag with OnLevelCompleted, so one play cannot end both ways; the page and the event
// follow the same pattern as there.
void GameController::OnLevelFailed() {
    if (!S().isGameActive) return;
    S().isGameActive = false;
    LevelController::GamePage().HideGamePage([] {
        if (S().failedPage) S().failedPage();
    });
    S().failedShown.Invoke();
}

void GameController::ReplayLevel() {
    // Down only for a moment: LoadLevel raises it again once the map is hidden.
    S().isGameActive = false;
    // Seam: under the transition overlay once it exists.
    LoadLevel(LevelController::DisplayedLevelIndex());
}

// Goes around LoadLevel and so leaves the map and the game page alone. The flag has to be raised
// here, or the end of the replayed stage would be ignored after an earlier failure.
void GameController::ReplayStage() {
    S().isGameActive = true;
    LevelController::ReloadStage();
}

// OnLevelFailed cleared the flag; unless it is raised again, the revived play could neither be
// completed nor fail. Taps are enabled before the level controller revives the level.
void GameController::Revive() {
    S().isGameActive = true;
    LevelController::SetRaycastEnabled(true);
    LevelController::Revive();
}

void GameController::ReturnToMenu() {
    // Cleared before the unload, so a completion or failure reported while the level is taken down
    // opens no page.
    S().isGameActive = false;
    LevelController::UnloadLevel();
    // No callback is passed, so the menu opens without waiting for the game page to finish hiding.
    LevelController::GamePage().HideGamePage();
    OpenMainMenu();
}

}  // namespace Tallowick
