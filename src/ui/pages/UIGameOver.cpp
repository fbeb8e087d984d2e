/*
 * Shows the page of a failed level and handles its three exits: a replay for a life, the menu, and
 * a revive after a watched video. Opening resets the parts at once, then a short delayed call
 * brings them in and announces the page; hiding is timed by a delayed call too. The exits share
 * leaving_, so the first one taken shuts out the others until PlayShowAnimation clears it.
 */
#include "ui/pages/UIGameOver.h"

#include <fmt/format.h>

#include "ads/AdsSeam.h"
#include "economy/LivesManager.h"
#include "framework/tween/Tween.h"
#include "framework/tween/TweenExtensions.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "game/timer/LevelTimer.h"
#include "leveldata/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/NotchSaveArea.h"
#include "ui/Overlay.h"
#include "ui/UIController.h"
#include "ui/pages/PageCommon.h"
#include "ui/game/UIGame.h"
#include "ui/pages/AddLivesPanel.h"
#include "ui/pages/LivesIndicator.h"
#include "ui/pages/PagePulse.h"

namespace Tallowick {

using namespace Platform;

using PageCommon::ButtonSound;
using PageCommon::TimedCountdown;

void UIGameOver::Init() {
    if (menuButton) menuButton->onClick.AddListener([this] { MenuButton(); });
    if (replayButton) replayButton->onClick.AddListener([this] { ReplayButton(); });
    if (reviveButton) reviveButton->onClick.AddListener([this] { ReviveButton(); });
    if (addLivesPanel) addLivesPanel->Init();
    if (safeAreaRectTransform) NotchSaveArea::RegisterRectTransform(safeAreaRectTransform);
}

void UIGameOver::PlayShowAnimation() {
    leaving_ = false;
    // A quick reopening may find the last hide or show still pending, and its delayed call would
    // act on this new showing.
    TweenExtensions::KillActive(closeCase_);
    TweenExtensions::KillActive(showCase_);
    levelFailed.Hide(1.1f, 0.5f, 0, true);
    menuButtonScalable.Hide(1.1f, 0.5f, 0, true);
    replayButtonScalable.Hide(1.1f, 0.5f, 0, true);
    reviveButtonScalable.Hide(1.1f, 0.5f, 0, true);
    backgroundFade.Show(0.3f, 0);
    if (messageText) messageText->SetText("");
    if (additionalTimeText)
        additionalTimeText->SetText(fmt::format("+{}", GameData::Current().AdditionalTimerTimeOnFail()));
    if (livesIndicator) livesIndicator->Show();
    Handle<UIGameOver> self(this);
    // The title and buttons start at 0.24 s, when the 0.3 s fade of the backdrop is four fifths
    // done.
    showCase_ = Tween::DelayedCall(0.24f, [self] {
        if (!self) return;
        self->levelFailed.Show(1.1f, 0.5f, 0);
        self->menuButtonScalable.Show(1.05f, 0.5f, 0.75f);
        self->replayButtonScalable.Show(1.05f, 0.5f, 0.75f);
        self->reviveButtonScalable.Show(1.05f, 0.5f, 0.25f);
        // The pulse has no end of its own; the end of the hide and OnDestroy kill its case.
        StartPulse(self->reviveButtonScalable.rect, self->continuePingPongCase_);
        UIController::OnPageOpened(self.Get());
    });
}

void UIGameOver::PlayHideAnimation(TweenCase::Callback onHidden) {
    backgroundFade.Hide(0.3f, 0);
    if (livesIndicator) livesIndicator->Hide();
    Handle<UIGameOver> self(this);
    // Waits out the 0.3 s fade of the backdrop, and the revive button's pulse stops with it.
    closeCase_ = Tween::DelayedCall(0.3f, [self, onHidden = std::move(onHidden)] {
        if (self) TweenExtensions::KillActive(self->continuePingPongCase_);
        onHidden();
    });
}

void UIGameOver::ReplayButton() {
    ButtonSound();
    if (leaving_) return;
    // Tested before leaving_ is set, so without a life the page stays usable once the add-lives
    // panel is closed.
    if (LivesManager::Lives() < 1) {
        if (addLivesPanel) addLivesPanel->Show();
        return;
    }
    leaving_ = true;
    // The life is spent at the tap, before the overlay covers the screen and the level is loaded
    // again.
    LivesManager::RemoveLife();
    UIController::HidePage<UIGameOver>();
    Overlay::Show(
        0.3f,
        [] {
            GameController::ReplayLevel();
            Overlay::Hide(0.3f, {});
        },
        true);
}

void UIGameOver::MenuButton() {
    ButtonSound();
    if (leaving_) return;
    leaving_ = true;
    // The return to the menu is handed over as the hide's callback instead of being called here,
    // so the page can go first.
    UIController::HidePage<UIGameOver>([] { GameController::ReturnToMenu(); });
}

void UIGameOver::ReviveButton() {
    ButtonSound();
    if (leaving_) return;
    Handle<UIGameOver> self(this);
    // leaving_ stays false while the video runs, because a skipped or unavailable video must leave
    // replay and menu working.
    AdsSeam::ShowRewarded(RewardPurpose::Revive, [self](RewardedResult result) {
        if (!self) return;
        if (result != RewardedResult::Completed && self->messageText)
            self->messageText->SetText(result == RewardedResult::NotAvailable
                                           ? "Videos are not available right now"
                                           : "Watch the whole video for more time");
        self->ReviveCallback(result == RewardedResult::Completed);
    });
}

void UIGameOver::ReviveCallback(bool watchedRV) {
    // The page may have been left by another button before the result came; a late reward must not
    // revive a level that is already being replaced.
    if (!watchedRV || leaving_ || !IsPageDisplayed()) return;
    leaving_ = true;
    UIController::HidePage<UIGameOver>();
    UIController::ShowPage<UIGame>();
    // The game page is back and the countdown has its extra time before the game itself is
    // revived. A level without a timed countdown skips this step.
    if (LevelTimer* countdown = TimedCountdown()) countdown->Revive();
    GameController::Revive();
}

void UIGameOver::OnDestroy() {
    TweenExtensions::KillActive(continuePingPongCase_);
    TweenExtensions::KillActive(showCase_);
    TweenExtensions::KillActive(closeCase_);
}

}  // namespace Tallowick
