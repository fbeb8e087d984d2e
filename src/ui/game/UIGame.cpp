// The game page's show and hide, the level flow's requests, the button handlers and the developer actions.
#include "ui/game/UIGame.h"

#include <algorithm>
#include <charconv>

#include "framework/audio/AudioController.h"
#include "framework/tween/TweenExtensions.h"
#include "framework/tween/UITweenCases.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelSave.h"
#include "leveldata/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/util/Log.h"
#include "powerups/PUUIController.h"
#include "ui/NotchSaveArea.h"
#include "ui/UIController.h"
#include "ui/game/CurrencyUIPanelSimple.h"
#include "ui/game/StageCompletePopup.h"
#include "ui/game/TimerVisualiser.h"
#include "ui/game/UILevelNumberText.h"

namespace Tallowick {

using namespace Platform;

namespace {
bool TimerEnabled() {
    return GameData::Current().GameplayTimerEnabled();
}
// A null component is skipped, so callers can pass optional page parts unguarded.
void SetActive(Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}
// Prefers the object that the label scales over the label's own, so switching it on or off also
// covers a label whose scaled rect sits on another object. Null means there is no label.
GameObject* LabelObject(UILevelNumberText* label) {
    if (!label) return nullptr;
    RectTransform* scaled = label->uIScalableObject.rect;
    return scaled ? &scaled->gameObject() : &label->gameObject();
}
}  // namespace

// Run it once per page: each call adds another pair of click listeners. They capture the page
// itself, so the page has to be alive whenever the buttons can be clicked.
void UIGame::Init() {
    if (coinsPanel) coinsPanel->Init(coinBalance);
    if (exitButton) exitButton->onClick.AddListener([this] { ShowExitPopUp(); });
    if (replayButton) replayButton->onClick.AddListener([this] { ShowReplayPopup(); });
    // Both buttons start out hidden, which gives the first PlayShowAnimation something to fade in
    // from.
    exitButtonFadeAnimation.Hide(BUTTON_FADE_DURATION, 0, true);
    replayButtonFadeAnimation.Hide(BUTTON_FADE_DURATION, 0, true);
    messageBox.Init();
    if (safeAreaRectTransform) NotchSaveArea::RegisterRectTransform(safeAreaRectTransform);
    // Seam: the developer-panel registry keeps the panel; it only ever starts hidden.
    if (devOverlay) devOverlay->SetActive(false);
    stagePanel.Init();
}

// Objects are switched on before their fades start, because ActivateTutorial may have deactivated
// the buttons and the label outright and a fade alone would not bring them back.
void UIGame::PlayShowAnimation() {
    SetActive(exitButton, true);
    if (GameObject* label = LabelObject(levelNumberText)) label->SetActive(true);
    if (coinsPanel) coinsPanel->Activate();
    exitButtonFadeAnimation.Show(BUTTON_FADE_DURATION, 0, false);
    SetActive(replayButton, true);
    replayButtonFadeAnimation.Show(BUTTON_FADE_DURATION, 0, false);
    messageBox.Disable();
    UILevelNumberText::Show(false);
    if (TimerEnabled() && gameplayTimer) {
        // The type is qualified because the GameplayTimer() method hides its name inside this
        // class. With no timer the visualiser is left as it is.
        if (Tallowick::GameplayTimer* timer = LevelController::Timer()) gameplayTimer->Show(*timer);
    }
    // Reported straight away, while the button fades may still be running.
    UIController::OnPageOpened(this);
}

// The callback is handed to the replay button's fade alone, which lasts 0.4 s like the exit
// button's. The level label takes 0.5 s to scale out, so it can still be moving when the callback
// runs.
void UIGame::PlayHideAnimation(TweenCase::Callback onHidden) {
    if (coinsPanel) coinsPanel->Disable();
    exitButtonFadeAnimation.Hide(BUTTON_FADE_DURATION, 0, false);
    replayButtonFadeAnimation.Hide(BUTTON_FADE_DURATION, 0, false, std::move(onHidden));
    messageBox.Disable();
    UILevelNumberText::Hide(false);
    if (TimerEnabled() && gameplayTimer) gameplayTimer->Hide();
    if (noMoreMovesIndicator && noMoreMovesIndicator->gameObject().activeSelf())
        HideNoMoreMovesIndicator(true);
}

void UIGame::ShowGamePage() {
    UIController::ShowPage(this);
}

void UIGame::HideGamePage(std::function<void()> onHidden) {
    UIController::HidePage(this, std::move(onHidden));
}

void UIGame::UpdateLevelNumber(int levelNumber) {
    if (levelNumberText) levelNumberText->UpdateLevelNumber(levelNumber);
}

void UIGame::SpawnLevelStages(int stages) {
    stagePanel.Spawn(stages);
}

void UIGame::SetActiveStage(int stageIndex) {
    stagePanel.Activate(stageIndex);
}

void UIGame::HideLevelStages() {
    stagePanel.Clear();
}

// Without a popup the callback runs at once, so a level flow waiting for the cover still moves on.
// An empty callback is skipped because calling it would throw.
void UIGame::ShowStageComplete(std::function<void()> onMaxFade) {
    if (stageCompletePopup) {
        stageCompletePopup->Show(std::move(onMaxFade));
    } else if (onMaxFade) {
        onMaxFade();
    }
}

void UIGame::ShowNoMoreMovesIndicator() {
    if (!noMoreMovesIndicator) return;
    GameObject& indicator = noMoreMovesIndicator->gameObject();
    // Fully shown means nothing to do. An indicator caught halfway through a hide has an alpha
    // below 1, so it goes on and is faded back up.
    if (indicator.activeSelf() && noMoreMovesIndicator->alpha() == 1.0f) return;
    // The running fade has to go first: two fades would fight over the alpha, and a hide's
    // completion would switch the indicator off again.
    TweenExtensions::KillActive(noMoreMovesCase_);
    indicator.SetActive(true);
    noMoreMovesCase_ = UITweenCases::DOFade(*noMoreMovesIndicator, 1, NO_MORE_MOVES_FADE_DURATION);
}

// The instant path switches the object off and resets its alpha to 0, so the next show fades in
// from nothing. The other path keeps the object active until the fade ends.
void UIGame::HideNoMoreMovesIndicator(bool instantly) {
    if (!noMoreMovesIndicator) return;
    GameObject& indicator = noMoreMovesIndicator->gameObject();
    if (!indicator.activeSelf()) return;
    TweenExtensions::KillActive(noMoreMovesCase_);
    if (instantly) {
        indicator.SetActive(false);
        noMoreMovesIndicator->SetAlpha(0);
        return;
    }
    // The fade may outlive the indicator, so its completion holds a handle and tests it, not a
    // plain reference.
    Handle<GameObject> target(&indicator);
    noMoreMovesCase_ =
        UITweenCases::DOFade(*noMoreMovesIndicator, 0, NO_MORE_MOVES_FADE_DURATION)->OnComplete([target] {
            if (target) target->SetActive(false);
        });
}

void UIGame::ShowExitPopUp() {
    if (exitPopupOpener) {
        exitPopupOpener();
    } else {
        Log::Info("[Game Page]: the pause page is not part of this build yet.");
    }
    AudioController::PlaySound(AudioController::AudioClips().buttonSound);
}

void UIGame::ShowReplayPopup() {
    AudioController::PlaySound(AudioController::AudioClips().buttonSound);
    if (replayPopupOpener) {
        replayPopupOpener();
    } else {
        GameController::ReplayLevel();
    }
}

// Switches the parts off outright, with no fades. The next PlayShowAnimation turns the buttons and
// the label back on.
void UIGame::ActivateTutorial() {
    SetActive(exitButton, false);
    if (GameObject* label = LabelObject(levelNumberText)) label->SetActive(false);
    SetActive(replayButton, false);
    if (powerUpsUIController) powerUpsUIController->HidePanels();
    if (TimerEnabled() && gameplayTimer) gameplayTimer->Hide();
}

void UIGame::ReloadDev() {
    GameController::ReplayLevel();
}

void UIGame::HideDev() {
    if (devOverlay) devOverlay->SetActive(false);
}

// Clamps the index to the levels there are: with 10 levels, 12 opens 9 and -1 opens 0. An empty
// database is turned away first, since the upper bound would then be -1. Both saved indices get
// the same value before the level is replayed.
void UIGame::OpenLevelDev(int displayedIndex) {
    LevelSave* save = LevelSave::Get();
    const LevelDatabase* database = LevelController::Database();
    if (!save || !database || database->AmountOfLevels() == 0) return;
    const int index = std::min(std::max(displayedIndex, 0), database->AmountOfLevels() - 1);
    save->DisplayLevelIndex = index;
    save->RealLevelIndex = index;
    GameController::ReplayLevel();
}

void UIGame::OnLevelInputUpdatedDev(const std::string& newLevel) {
    int n = 0;
    const char* end = newLevel.data() + newLevel.size();
    const auto [ptr, ec] = std::from_chars(newLevel.data(), end, n);
    // The whole text has to be a number that fits an int, so "", "12a" and " 12" are ignored. The
    // typed number counts from 1: "7" opens index 6, and "0" opens index 0.
    if (ec != std::errc() || ptr != end) return;
    OpenLevelDev(std::max(n - 1, 0));
}

// On the first level this asks for -1, which OpenLevelDev clamps to 0, so the same level restarts.
void UIGame::PrevLevelDev() {
    OpenLevelDev(LevelController::DisplayedLevelIndex() - 1);
}

void UIGame::NextLevelDev() {
    OpenLevelDev(LevelController::DisplayedLevelIndex() + 1);
}

// Unregisters the page only while it is the registered one, so an old page destroyed late does not
// remove its successor.
void UIGame::OnDestroy() {
    TweenExtensions::KillActive(noMoreMovesCase_);
    if (&LevelController::GamePage() == this) LevelController::SetGamePage(nullptr);
}

}  // namespace Tallowick
