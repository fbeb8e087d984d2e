// The level flow: stages in order, plank counting, completion, failure on time, the no-moves hint.
#include "game/LevelController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "board/BaseHoleBehavior.h"
#include "board/BoardEvents.h"
#include "board/HoleBehavior.h"
#include "board/ITapInterceptor.h"
#include "board/MoveRule.h"
#include "board/PlankBehavior.h"
#include "board/PlankHoleBehavior.h"
#include "board/RaycastController.h"
#include "board/ScrewBehavior.h"
#include "board/StageLoader.h"
#include "framework/audio/AudioController.h"
#include "framework/save/SaveController.h"
#include "framework/tween/Tween.h"
#include "framework/utils/Events.h"
#include "game/GameController.h"
#include "platform/render/Camera.h"
#include "game/GameEvents.h"
#include "game/IGamePage.h"
#include "game/LevelRewards.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelSave.h"
#include "game/timer/LevelTimer.h"
#include "leveldata/GameData.h"
#include "leveldata/PUPrice.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/loop/Routine.h"
#include "platform/render/RenderSystem.h"
#include "platform/util/Log.h"
#include "skins/BoardSkinSettings.h"
#include "skins/DefaultSkin.h"
#include "skins/BoardSkins.h"
#include "skins/SkinsController.h"
#include "skins/SkinsManager.h"

namespace Tallowick {

using namespace Platform;

namespace {

struct TimerHost final : ITimerHost {
    const StageData* TimedStage() const override;
    void OnGameplayTimerFinished() override;
};

// Board presses wait for a loaded level with input on.
struct InputGate final : ITapInterceptor {
    bool BlocksPress() override;
};

struct State {
    InputGate gate;
    Events<BoardEvent::PlankLeft>::Token plankLeftToken = 0;
    bool raycastEnabled = true;
    bool levelLoaded = false;
    StageLoader* loader = nullptr;
    int destroyedPlanks = 0;
    SimpleCallback stageCompleted, levelLoadedEvent, levelLeft;
    std::vector<HoleBehavior*> holes;
    std::vector<IClickableObject*> overlap;
    std::vector<HoleBehavior*> playableHoles;

    const LevelDatabase* database = nullptr;
    LevelSave* levelSave = nullptr;
    const LevelData* level = nullptr;
    int levelIndex = 0;  // displayed
    int stageId = 0;
    StageData stage;  // a copy: the build sorts its planks
    bool hasStage = false;
    bool firstTimeCompleted = false;
    // Lost on time: planks may still fall and are counted, but only a revive moves the level on.
    bool failed = false;

    std::unique_ptr<SkinsManager> skins;
    SkinCallback::Token skinSelected = 0;
    std::unique_ptr<StageLoader> ownLoader;
    TimerHost timerHost;
    std::unique_ptr<LevelTimer> timer;
    DirectGamePage directPage;
    IGamePage* page = nullptr;
    RoutineHandle obstructedCheck;
    GameObject* owner = nullptr;
    // Bumped by every load and unload: a transition or build scheduled for a level that has gone since
    // must not put its stage on the board.
    int generation = 0;
};
State& S() {
    static State s;
    return s;
}

bool InputGate::BlocksPress() {
    return !S().raycastEnabled || !S().levelLoaded;
}

// The level flow hears the board: planks that leave, presses and moves.
// The board camera clears to the skin's backdrop.
void ApplyBackground(const SkinsManager& skins) {
    if (Platform::Camera* cam = GameController::BoardCamera(); cam && skins.Data())
        cam->SetBackgroundColor(skins.Data()->background);
}

void AttachToBoard() {
    State& s = S();
    RaycastController::AddInterceptor(s.gate, TapOrder::LevelFlow);
    RaycastController::SetMoveHandler(LevelController::ProcessClick);
    if (!s.plankLeftToken)
        s.plankLeftToken = Events<BoardEvent::PlankLeft>::Subscribe(
            [](const auto&) { LevelController::UpdateDestroyedPlanks(); });
}

const StageData* TimerHost::TimedStage() const {
    return S().hasStage ? &S().stage : nullptr;
}
void TimerHost::OnGameplayTimerFinished() {
    S().failed = true;
    LevelController::SetRaycastEnabled(false);
    Events<GameEvent::LevelFailed>::Raise({S().levelIndex + 1});
    GameController::OnLevelFailed();
    AudioController::PlaySound(AudioController::AudioClips().levelFailed);
}

// Advances the countdown once per frame, whatever the game state.
class LevelTicker : public Component {
protected:
    void Update(float dt) override {
        if (S().timer) S().timer->Update(dt);
    }
};

// Pictures made ahead only pay where frames are drawn: not in tools, checks and headless replays.
bool FramesAreDrawn() {
    const RenderSystem* render = RenderSystem::Current();
    return render && !render->suspended();
}

// A shape's picture and its shadow started on workers; true once both are made.
bool ShapeArtMadeAside(PlankType type) {
    const SkinsManager& skins = *S().skins;
    const bool shape = skins.PrepareArtAside(type);
    return skins.PrepareShadowAside(type) && shape;
}

// The next stage's plank pictures, one a frame while this stage is played (or, for the next level's first
// stage, while the level-complete page is up), so that building it costs no rasterising. A shape and its
// shadow not made yet are made on workers first: rasterised here or at the first draw they held a frame up.
Routine PrepareStageArt(int generation, std::vector<PlankLevelData> planks) {
    for (const PlankLevelData& plank : planks) {
        do {
            co_await Wait::NextFrame();
            if (generation != S().generation || !S().loader || !FramesAreDrawn()) co_return;
        } while (S().loader == S().ownLoader.get() && S().skins && !ShapeArtMadeAside(plank.plankType));
        S().loader->PrepareArt(plank);
    }
}

// The level the next load plays, where that is known without a random draw: the database gives a level
// of the set its own place; a displayed number beyond the set is drawn when it is loaded. nullptr otherwise.
const LevelData* NextLevelKnownAhead() {
    const State& s = S();
    if (!s.database || !s.levelSave || s.levelSave->IsPlayingRandomLevel) return nullptr;
    const int index = s.levelSave->DisplayLevelIndex;
    if (index < 0 || index >= s.database->AmountOfLevels()) return nullptr;
    return s.database->GetLevel(index);
}

// Every plank shape's picture behind the loading screen, one after another on a worker: a large shape takes
// longer than a frame.
Routine PreparePlankShapes() {
    for (PlankType type : AllPlankTypes()) {
        do {
            co_await Wait::NextFrame();
            if (!S().skins || !FramesAreDrawn()) co_return;
        } while (!S().skins->PrepareArtAside(type));
    }
}

// The stage's plank shapes not made yet, side by side rather than one after another as the planks come.
void PrepareShapesOf(const StageData& stage) {
    State& s = S();
    if (!s.skins || s.loader != s.ownLoader.get()) return;
    std::vector<PlankLevelData> planks = stage.planksData;
    StageLoader::SortForBuild(planks);
    std::vector<PlankType> types;
    for (const PlankLevelData& p : planks)
        types.push_back(p.plankType);
    s.skins->PrepareArt(types);
}

void BuildStage() {
    State& s = S();
    if (!s.loader || !s.hasStage) return;
    PrepareShapesOf(s.stage);
    if (!s.loader->LoadStage(s.stage))
        Log::Warning("[Level]: stage {} was built only in part.", s.stageId + 1);
    const int next = s.stageId + 1;
    if (s.level && next < s.level->StagesCount() && Tween::Host() && FramesAreDrawn())
        Tween::InvokeRoutine(
            PrepareStageArt(s.generation, s.level->Stages()[static_cast<size_t>(next)].planksData));
}

void BuildStageAndStartTimer(int generation) {
    if (generation != S().generation) return;
    BuildStage();
    LevelController::GamePage().SetActiveStage(S().stageId);
    LevelController::InitTimer();
}

static_assert(LevelController::MAX_LEVEL_INDEX == LevelDatabase::MAX_DISPLAY_INDEX,
              "one limit for displayed levels");

// Level indices may come from a damaged save; the clamped one is what the save keeps from now on.
int ClampedLevelIndex(int index, const char* what) {
    if (index >= 0 && index <= LevelController::MAX_LEVEL_INDEX) return index;
    const int clamped = std::clamp(index, 0, LevelController::MAX_LEVEL_INDEX);
    Log::Warning("[Level]: {} {} lies outside 0 to {}; {} is used instead.", what, index,
                 LevelController::MAX_LEVEL_INDEX, clamped);
    SaveController::MarkAsSaveIsRequired();
    return clamped;
}

Routine ObstructedHolesCheck() {
    int failing = 0;
    for (;;) {
        co_await Wait::Seconds(LevelController::OBSTRUCTED_CHECK_INTERVAL);
        if (!GameController::IsGameActive() || !S().loader) continue;
        if (LevelController::HasPlayableHole()) {
            LevelController::GamePage().HideNoMoreMovesIndicator(false);
            failing = 0;
            continue;
        }
        if (failing == LevelController::NO_MOVES_HINT_AFTER)
            LevelController::GamePage().ShowNoMoreMovesIndicator();
        ++failing;
    }
}

}  // namespace

void LevelController::Init(GameObject& owner, const LevelDatabase& database) {
    State& s = S();
    s.owner = &owner;
    s.database = &database;
    s.levelSave = LevelSave::Get();
    if (!s.levelSave) Log::Error("[Level]: the save system is not up; progress is not kept.");
    if (s.levelSave)
        s.levelSave->MaxReachedLevelIndex =
            ClampedLevelIndex(s.levelSave->MaxReachedLevelIndex, "the highest reached level index");
    owner.AddComponent<RaycastController>()->Init();
    AttachToBoard();
    owner.AddComponent<LevelTicker>();
    s.skins = std::make_unique<SkinsManager>();
    std::shared_ptr<const PlanksSkinData> selected = BoardSkins::SelectedData();
    s.skins->LoadSkin(selected ? selected : DefaultSkin::Build(BoardSkinSettings::Load("skins/classic.json")));
    ApplyBackground(*s.skins);
    // A skin chosen mid-level restyles the pieces on the board rather than taking the stage down.
    s.skinSelected = SkinsController::SkinSelected().Add([](ISkinData* skin) {
        State& st = S();
        std::shared_ptr<const PlanksSkinData> data = BoardSkins::DataOf(skin);
        if (!data || !st.skins) return;
        st.skins->SwapSkin(std::move(data));
        ApplyBackground(*st.skins);
    });
    if (Tween::Host() && FramesAreDrawn()) Tween::InvokeRoutine(PreparePlankShapes());
    s.ownLoader = std::make_unique<StageLoader>(*s.skins);
    s.loader = s.ownLoader.get();
    s.timer = std::make_unique<LevelTimer>(s.timerHost);
}

void LevelController::Shutdown() {
    State& s = S();
    // A loader set from outside belongs to its owner, who may have taken it down already.
    if (s.ownLoader) s.ownLoader->UnloadStage(false);
    if (s.obstructedCheck && Tween::Host()) Tween::StopRoutine(s.obstructedCheck);
    s.obstructedCheck = {};
    s.timer.reset();
    if (s.ownLoader && s.loader == s.ownLoader.get()) s.loader = nullptr;
    s.ownLoader.reset();
    SkinsController::SkinSelected().Remove(s.skinSelected);
    s.skinSelected = 0;
    s.skins.reset();
    s.level = nullptr;
    s.hasStage = false;
    s.database = nullptr;
    s.owner = nullptr;
}

void LevelController::LoadLevel(int levelIndex, std::function<void()> onLevelLoaded) {
    State& s = S();
    UnloadLevel();
    if (!s.database || !s.levelSave) {
        Log::Error("[Level]: LoadLevel before Init.");
        return;
    }
    levelIndex = ClampedLevelIndex(levelIndex, "the level index");
    const int real = s.database->ChooseLevel(*s.levelSave, levelIndex);
    const LevelData* level = s.database->GetLevel(real);
    if (!level || level->StagesCount() == 0) {
        Log::Error("[Level]: no level to play for level {}.", levelIndex + 1);
        return;
    }
    s.levelSave->DisplayLevelIndex = levelIndex;
    SaveController::MarkAsSaveIsRequired();
    s.levelIndex = levelIndex;
    s.failed = false;
    s.firstTimeCompleted = false;
    s.stageId = 0;
    s.level = level;
    s.stage = level->Stages().front();
    s.hasStage = true;
    s.destroyedPlanks = 0;
    BuildStage();

    IGamePage& page = GamePage();
    // Seam: the power-up panel hears of the level start here once it exists.
    page.UpdateLevelNumber(levelIndex + 1);
    page.SpawnLevelStages(level->StagesCount());
    page.SetActiveStage(0);

    s.levelLoaded = true;
    RaycastController::Enable();
    InitTimer();
    if (onLevelLoaded) onLevelLoaded();
    Events<GameEvent::LevelLoaded>::Raise({levelIndex + 1});
    s.levelLoadedEvent.Invoke();
    if (Tween::Host()) s.obstructedCheck = Tween::InvokeRoutine(ObstructedHolesCheck());
    s.raycastEnabled = true;
}

void LevelController::UnloadLevel() {
    State& s = S();
    ++s.generation;
    s.failed = false;
    if (s.loader) s.loader->UnloadStage(false);
    ScrewBehavior::ClearSelection();
    // The power-ups go back to idle on LevelLeft.
    if (s.obstructedCheck && Tween::Host()) Tween::StopRoutine(s.obstructedCheck);
    s.obstructedCheck = {};
    if (s.timer) {
        s.timer->Timer().Reset();
        s.timer->ClearHolders();
    }
    s.levelLeft.Invoke();
}

void LevelController::ReloadStage() {
    State& s = S();
    if (!s.level) return;
    if (s.loader) s.loader->UnloadStage(false);
    ScrewBehavior::ClearSelection();
    s.stage = s.level->Stages()[static_cast<size_t>(s.stageId)];
    s.hasStage = true;
    s.destroyedPlanks = 0;
    s.failed = false;
    ++s.generation;
    Tween::NextFrame([generation = s.generation] { BuildStageAndStartTimer(generation); });
}

void LevelController::UpdateDestroyedPlanks() {
    State& s = S();
    ++s.destroyedPlanks;
    const int planks = s.loader ? s.loader->AmountOfPlanks() : 0;
    Events<GameEvent::PlankRemoved>::Raise({s.destroyedPlanks, planks});
    if (!s.loader || s.destroyedPlanks != planks || s.failed) return;
    CompleteStage();
}

void LevelController::Revive() {
    State& s = S();
    if (!s.failed) return;
    s.failed = false;
    // The last plank may have left while the level stood failed.
    if (s.loader && s.loader->StageLoaded() && s.destroyedPlanks == s.loader->AmountOfPlanks())
        CompleteStage();
}

bool LevelController::IsLevelFailed() {
    return S().failed;
}

void LevelController::CompleteStage() {
    State& s = S();
    s.stageCompleted.Invoke();
    // A stage opened on its own (no level) ends here.
    if (!s.level) return;

    Events<GameEvent::StageCompleted>::Raise({s.stageId + 1});
    ++s.stageId;
    if (s.timer) s.timer->StageCompleted();
    if (s.stageId < s.level->StagesCount()) {
        GamePage().ShowStageComplete([generation = s.generation] {
            State& st = S();
            if (generation != st.generation || !st.level || st.stageId >= st.level->StagesCount()) return;
            if (st.loader) st.loader->UnloadStage(true);
            ScrewBehavior::ClearSelection();
            st.stage = st.level->Stages()[static_cast<size_t>(st.stageId)];
            st.destroyedPlanks = 0;
            Tween::NextFrame([generation] { BuildStageAndStartTimer(generation); });
            AudioController::PlaySound(AudioController::AudioClips().levelComplete);
        });
        return;
    }

    if (s.levelSave) {
        LevelSave& save = *s.levelSave;
        save.IsPlayingRandomLevel = false;
        save.DisplayLevelIndex += 1;
        if (save.MaxReachedLevelIndex < save.DisplayLevelIndex) {
            s.firstTimeCompleted = true;
            save.MaxReachedLevelIndex = save.DisplayLevelIndex;
        }
        SaveController::MarkAsSaveIsRequired();
    }
    // The next level's first stage is made ahead behind the level-complete page; the next load unloads
    // this level and so ends it.
    if (const LevelData* next = NextLevelKnownAhead();
        next && next->StagesCount() > 0 && Tween::Host() && FramesAreDrawn())
        Tween::InvokeRoutine(PrepareStageArt(s.generation, next->Stages().front().planksData));
    s.raycastEnabled = false;
    // The power-ups hear of their grant here.
    Events<GameEvent::LevelCompleted>::Raise({s.levelIndex + 1, s.firstTimeCompleted, GetPUReward()});
    GameController::OnLevelCompleted();
    AudioController::PlaySound(AudioController::AudioClips().levelComplete);
}

bool LevelController::HasPlayableHole() {
    State& s = S();
    if (!s.loader) return false;
    for (BaseHoleBehavior* hole : s.loader->BaseHoles())
        if (hole && MoveRule::AcceptsScrew(*hole, s.overlap, s.playableHoles)) return true;
    return false;
}

int LevelController::GetCurrentLevelReward() {
    return LevelRewards::GetCurrentLevelReward(S().level, GameData::Current(), S().firstTimeCompleted);
}
std::span<const PUPrice> LevelController::GetPUReward() {
    return LevelRewards::GetPUReward(S().level, S().firstTimeCompleted);
}
void LevelController::ClampMaxReachedLevel() {
    State& s = S();
    if (!s.levelSave || !s.database) return;
    LevelRewards::ClampMaxReachedLevel(*s.levelSave, s.database->AmountOfLevels());
    SaveController::MarkAsSaveIsRequired();
}
void LevelController::PlaceAdditionalBaseHole(Vector2 position) {
    if (S().loader) S().loader->PlaceAdditionalBaseHole(position);
}
void LevelController::InitTimer() {
    if (S().timer) S().timer->InitTimer();
}
LevelTimer* LevelController::Countdown() {
    return S().timer.get();
}
GameplayTimer* LevelController::Timer() {
    return S().timer ? &S().timer->Timer() : nullptr;
}

void LevelController::SetGamePage(IGamePage* page) {
    S().page = page;
}
IGamePage& LevelController::GamePage() {
    return S().page ? *S().page : S().directPage;
}

const LevelData* LevelController::Level() {
    return S().level;
}
const StageData* LevelController::Stage() {
    return S().hasStage ? &S().stage : nullptr;
}
int LevelController::StageId() {
    return S().stageId;
}
const LevelDatabase* LevelController::Database() {
    return S().database;
}
int LevelController::MaxReachedLevelIndex() {
    return S().levelSave ? S().levelSave->MaxReachedLevelIndex : 0;
}
int LevelController::DisplayedLevelIndex() {
    return S().levelSave ? S().levelSave->DisplayLevelIndex : 0;
}
bool LevelController::FirstTimeCompletedLevel() {
    return S().firstTimeCompleted;
}

bool LevelController::IsRaycastEnabled() {
    return S().raycastEnabled;
}
void LevelController::SetRaycastEnabled(bool enabled) {
    S().raycastEnabled = enabled;
}
bool LevelController::IsLevelLoaded() {
    return S().levelLoaded;
}
void LevelController::SetLevelLoaded() {
    S().levelLoaded = true;
}
void LevelController::SetStageLoader(StageLoader* loader) {
    S().loader = loader;
    AttachToBoard();
}
StageLoader* LevelController::GetStageLoader() {
    return S().loader;
}
int LevelController::DestroyedPlanksCounter() {
    return S().destroyedPlanks;
}
void LevelController::ResetDestroyedPlanks() {
    S().destroyedPlanks = 0;
}
SimpleCallback& LevelController::StageCompleted() {
    return S().stageCompleted;
}
SimpleCallback& LevelController::LevelLoaded() {
    return S().levelLoadedEvent;
}
SimpleCallback& LevelController::LevelLeft() {
    return S().levelLeft;
}

bool LevelController::IsMovePossible(const std::vector<IClickableObject*>& list,
                                     std::vector<HoleBehavior*>& holes) {
    return MoveRule::IsMovePossible(list, holes);
}

void LevelController::ProcessClick(const std::vector<IClickableObject*>& clickableObjects2D) {
    auto& holes = S().holes;
    if (!IsMovePossible(clickableObjects2D, holes)) return;
    if (ScrewBehavior* screw = ScrewBehavior::SelectedScrew()) screw->ChangeHoles(holes);
}

void LevelController::Reset() {
    Shutdown();
    State& s = S();
    RaycastController::RemoveInterceptor(s.gate);
    RaycastController::SetMoveHandler(nullptr);
    Events<BoardEvent::PlankLeft>::Unsubscribe(s.plankLeftToken);
    s.raycastEnabled = true;
    s.levelLoaded = false;
    s.loader = nullptr;
    s.destroyedPlanks = 0;
    s.stageCompleted.Clear();
    s.levelLoadedEvent.Clear();
    s.levelLeft.Clear();
    s.holes.clear();
    s.levelSave = nullptr;
    s.page = nullptr;
    s.stageId = 0;
    s.firstTimeCompleted = false;
    s.failed = false;
}

}  // namespace Tallowick
