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
    std::function<bool()> firstLevelTutorial;
    std::function<void()> completePage;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

GameController::GameController() = default;
GameController::~GameController() = default;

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
    controller->options_ = std::move(options);
    controller->database_ = std::move(database);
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
    scaler->baseSize = skin.boardSize.y / 2 + BOARD_MARGIN;
    scaler->minWidth = skin.boardSize.x / 2 + BOARD_MARGIN;
    camera->SetOrthographicSize(scaler->baseSize);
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

void GameController::SetFirstLevelTutorialHook(std::function<bool()> start) {
    S().firstLevelTutorial = std::move(start);
}

void GameController::Start() {
    // A new player who has not passed level 1 goes into it with the tutorial. Seam: any other start opens
    // the map and the main menu; until those exist the saved level opens.
    const bool firstLevelDue = options_.startLevel <= 0 && LevelController::MaxReachedLevelIndex() == 0;
    if (firstLevelDue && Data().ShowTutorial() && S().firstLevelTutorial && S().firstLevelTutorial()) {
        LoadLevel(0);
    } else {
        LoadLevel(options_.startLevel >= 0 ? options_.startLevel : LevelController::DisplayedLevelIndex());
    }
    if (options_.onReady) options_.onReady();
}

void GameController::OnDestroy() {
    LevelController::Shutdown();
    BoardSkins::Shutdown();
    world_.reset();
    if (S().instance == this) S().instance = nullptr;
    S().isGameActive = false;
    S().completePage = nullptr;
}

void GameController::LoadLevel(int index, std::function<void()> onLevelLoaded) {
    // Seam: the level map hides here.
    S().isGameActive = true;
    LevelController::GamePage().ShowGamePage();
    LevelController::LoadLevel(index, std::move(onLevelLoaded));
}

void GameController::LoadNextLevel(std::function<void()> onLevelLoaded) {
    LoadLevel(LevelController::DisplayedLevelIndex(), std::move(onLevelLoaded));
}

void GameController::OnLevelCompleted() {
    if (!S().isGameActive) return;
    S().isGameActive = false;
    LevelController::GamePage().HideGamePage([] {
        if (S().completePage) S().completePage();
    });
    S().completedShown.Invoke();
    if (S().instance && !S().completePage) S().instance->ScheduleAutoContinue(true);
}

void GameController::OnLevelFailed() {
    if (!S().isGameActive) return;
    S().isGameActive = false;
    // Seam: the game-over page opens here.
    LevelController::GamePage().HideGamePage();
    S().failedShown.Invoke();
    if (S().instance) S().instance->ScheduleAutoContinue(false);
}

void GameController::ReplayLevel() {
    S().isGameActive = false;
    // Seam: under the transition overlay once it exists.
    LoadLevel(LevelController::DisplayedLevelIndex());
}

void GameController::ReplayStage() {
    S().isGameActive = true;
    LevelController::ReloadStage();
}

void GameController::Revive() {
    S().isGameActive = true;
    LevelController::SetRaycastEnabled(true);
    LevelController::Revive();
}

void GameController::ReturnToMenu() {
    S().isGameActive = false;
    LevelController::UnloadLevel();
    LevelController::GamePage().HideGamePage();
    // Seam: the level map and the main menu open here.
}

void GameController::ScheduleAutoContinue(bool next) {
    if (options_.autoContinueDelay <= 0) return;
    Tween::DelayedCall(options_.autoContinueDelay, [next] {
        if (!S().instance || S().isGameActive) return;
        const LevelDatabase* db = LevelController::Database();
        if (next && db && !Data().InfiniteLevels() &&
            LevelController::DisplayedLevelIndex() >= db->AmountOfLevels()) {
            // Past the last level without endless play the menu would open; until it exists, the last
            // level opens again.
            LevelController::ClampMaxReachedLevel();
            LoadLevel(LevelController::MaxReachedLevelIndex());
        } else if (next) {
            LoadNextLevel();
        } else {
            ReplayLevel();
        }
    });
}

}  // namespace Tallowick
