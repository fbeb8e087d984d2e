/*
 * Runs the level-complete page as a chain of tweens: the reward is promised to the balance, the
 * label counts up, coins fly to the coin panel, and their landing settles the promise and brings
 * in the two leave buttons. promise_ ties the steps together, since the landing, Leave and
 * OnDestroy can each settle it. Both ways out go through Leave, where leaving_ lets a single exit
 * pass and the page is switched off beneath the overlay.
 */
#include "ui/pages/UIComplete.h"

#include <fmt/format.h>

#include "ads/AdsSeam.h"
#include "economy/CurrenciesController.h"
#include "economy/FloatingCloud.h"
#include "economy/LivesManager.h"
#include "framework/audio/AudioController.h"
#include "framework/particles/GameEffects.h"
#include "framework/particles/ParticlesController.h"
#include "framework/tween/TransformTweenCases.h"
#include "framework/tween/Tween.h"
#include "framework/tween/TweenExtensions.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "game/level/LevelDatabase.h"
#include "leveldata/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/NotchSaveArea.h"
#include "ui/Overlay.h"
#include "ui/UIController.h"
#include "ui/game/CurrencyUIPanelSimple.h"

namespace Tallowick {

using namespace Platform;

namespace {
void Sound() {
    AudioController::PlaySound(AudioController::AudioClips().buttonSound);
}
void SetInteractable(Button* b, bool on) {
    if (b) b->SetInteractable(on);
}
// Past the last level of a finite list the progress stays on the last level.
bool ClampPastLastLevel() {
    const LevelDatabase* db = LevelController::Database();
    // Nothing is clamped without a database, with infinite levels, or while the reached index is
    // inside the list. With 50 levels the indices run from 0 to 49, so 49 returns false here and
    // 50 is clamped.
    if (!db || GameData::Current().InfiniteLevels() ||
        LevelController::MaxReachedLevelIndex() < db->AmountOfLevels())
        return false;
    LevelController::ClampMaxReachedLevel();
    return true;
}
}  // namespace

void UIComplete::Init() {
    if (multiplyRewardButton) multiplyRewardButton->onClick.AddListener([this] { MultiplyRewardButton(); });
    if (homeButton) homeButton->onClick.AddListener([this] { HomeButton(); });
    if (nextLevelButton) nextLevelButton->onClick.AddListener([this] { NextLevelButton(); });
    if (coinsPanelUI) coinsPanelUI->Init();
    if (safeAreaTransform) NotchSaveArea::RegisterRectTransform(safeAreaTransform);
}

void UIComplete::PlayShowAnimation() {
    leaving_ = false;
    // The final true applies the hide at once, so the parts stand in their hidden state before the
    // Show calls below animate them in.
    rewardLabel.Hide(1.1f, 0.5f, 0, true);
    multiplyRewardButtonFade.Hide(0.4f, 0, true);
    SetInteractable(multiplyRewardButton, false);
    // A watched bonus video switches this object off, so a new showing has to bring it back.
    if (multiplyRewardButton) multiplyRewardButton->gameObject().SetActive(true);
    if (messageText) messageText->SetText("");
    nextLevelButtonScaleAnimation.Hide(1.1f, 0.5f, 0, true);
    homeButtonScaleAnimation.Hide(1.1f, 0.5f, 0, true);
    SetInteractable(nextLevelButton, false);
    SetInteractable(homeButton, false);
    coinsPanelScalable.Hide(1.1f, 0.5f, 0, true);

    currentReward_ = LevelController::GetCurrentLevelReward();
    // Promised now, so that leaving the page or the game before the coins land still pays, once.
    promise_ = CurrenciesController::Promise(CurrencyType::Coins, currentReward_);
    if (coinsPanelUI) coinsPanelUI->Activate();

    backgroundFade.Show(0.3f, 0);
    // Confetti falls from the top edge of the screen over the page.
    if (const Platform::Camera* cam = Platform::Camera::main()) {
        // The orthographic size is half the height of the view, so adding it to the camera's
        // centre reaches the top edge, and 0.5 more puts the burst just above it. With the camera
        // at y 0 and a size of 5 the effect sits at y 5.5.
        Platform::Vector3 top = cam->transform().position();
        top.y += cam->orthographicSize() + 0.5f;
        top.z = 0;
        ParticlesController::PlayParticle(GameEffects::CELEBRATION).SetPosition(top);
    }
    levelCompleteLabel.Show(1.1f, 0.5f, 0);
    coinsPanelScalable.Show(1.1f, 0.5f, 0);
    powerUpsRewardPanel.Show(LevelController::GetPUReward(), 0.5f);

    // Without coins there is nothing to count or fly, so the way out is offered directly. The
    // bonus button stays hidden and inert, because only the chain below brings it in.
    if (currentReward_ <= 0) {
        ShowLeaveButtons();
        return;
    }
    // The steps below run after a tween or a flight, when the page may be gone, so each callback
    // checks the handle first.
    Handle<UIComplete> self(this);
    ShowRewardLabel(static_cast<float>(currentReward_), false, 0.3f, [self] {
        if (!self || !self->rewardLabel.rect) return;
        TransformTweenCases::DOPushScale(self->rewardLabel.rect->transform(), 1.1f, 1.0f, 0.2f, 0.2f)
            ->OnComplete([self] {
                if (!self) return;
                // The bonus can be tapped while the coins are still in the air; next and home wait
                // for the landing.
                self->multiplyRewardButtonFade.Show(0.4f, 0);
                SetInteractable(self->multiplyRewardButton, true);
                if (!self->rewardLabel.rect || !self->coinsPanelScalable.rect) return;
                FloatingCloud::SpawnCurrency("Coins", *self->rewardLabel.rect, *self->coinsPanelScalable.rect,
                                             FLYING_COINS, [self] {
                                                 if (!self) return;
                                                 CurrenciesController::Settle(self->promise_);
                                                 self->ShowLeaveButtons();
                                             });
            });
    });
}

// Reached from the landing of the coins, or straight from PlayShowAnimation when the reward is 0.
// The buttons accept taps from here on, without waiting for their scale animation to end.
void UIComplete::ShowLeaveButtons() {
    nextLevelButtonScaleAnimation.Show(1.05f, 0.25f, 1.0f);
    homeButtonScaleAnimation.Show(1.05f, 0.25f, 1.0f);
    SetInteractable(nextLevelButton, true);
    SetInteractable(homeButton, true);
}

// Counts the label up and then calls onCompleted. With `immediately` the final amount is written
// and the callback runs before this returns.
void UIComplete::ShowRewardLabel(float rewardAmount, bool immediately, float duration,
                                 TweenCase::Callback onCompleted) {
    rewardLabel.Show(1.1f, 0.5f, 0, immediately);
    if (immediately) {
        if (rewardAmountText) rewardAmountText->SetText(fmt::format("+{}", rewardAmount));
        if (onCompleted) onCompleted();
        return;
    }
    if (rewardAmountText) rewardAmountText->SetText("+0");
    Handle<UIComplete> self(this);
    // The tween passes fractions and the cast drops them, so 37.8 reads +37.
    countCase_ = Tween::DoFloat(0, rewardAmount, duration, [self](float v) {
        if (self && self->rewardAmountText)
            self->rewardAmountText->SetText(fmt::format("+{}", static_cast<int>(v)));
    });
    // If no case came back, the callback is run here, because the steps that lead to the leave
    // buttons hang on it.
    if (countCase_) {
        countCase_->OnComplete(std::move(onCompleted));
    } else if (onCompleted) {
        onCompleted();
    }
}

bool UIComplete::IsRewardPending() const {
    return CurrenciesController::IsOpen(promise_);
}

void UIComplete::MultiplyRewardButton() {
    Sound();
    Handle<UIComplete> self(this);
    // The result comes after the video. The coins are added without looking at the page, so a
    // completed video pays even if the page has gone; only the button and the message need it
    // alive.
    AdsSeam::ShowRewarded(RewardPurpose::LevelBonus, [self](RewardedResult result) {
        if (result == RewardedResult::Completed) {
            CurrenciesController::Add(CurrencyType::Coins, BONUS_COINS);
            if (self && self->multiplyRewardButton) self->multiplyRewardButton->gameObject().SetActive(false);
        } else if (self && self->messageText) {
            self->messageText->SetText(result == RewardedResult::NotAvailable
                                           ? "Videos are not available right now"
                                           : "Watch the whole video for the bonus");
        }
    });
}

void UIComplete::Leave(std::function<void()> then) {
    // The overlay takes a frame to cover the screen; a second tap must not leave twice.
    if (leaving_) return;
    leaving_ = true;
    // Paid before the overlay starts, so the next level or the menu opens with the reward in the
    // balance. If the coins have landed already, the promise is settled and nothing is paid twice.
    CurrenciesController::Settle(promise_);
    Sound();
    Handle<UIComplete> self(this);
    // Beneath the cover the page goes first, then the next place is opened, and only then is the
    // cover lifted.
    Overlay::Show(0.3f, [self, then = std::move(then)] {
        if (self) UIController::DisablePage(self.Get());
        if (then) then();
        Overlay::Hide(0.3f, {});
    });
}

void UIComplete::NextLevelButton() {
    // After the last level of a finite list "next" leads where home does.
    if (ClampPastLastLevel()) {
        GoHome();
        return;
    }
    Leave([] { GameController::LoadNextLevel(); });
}

void UIComplete::HomeButton() {
    // Called for its effect alone: home leads to the menu whether or not the progress was clamped.
    ClampPastLastLevel();
    GoHome();
}

void UIComplete::GoHome() {
    // Leave has the same guard, but by then a second tap would already have added another life.
    if (leaving_) return;
    // The start's life is given back: spent first if still due, so the two never cancel into nothing.
    LivesManager::SettlePendingLife();
    LivesManager::AddLife();
    Leave([] { GameController::ReturnToMenu(); });
}

void UIComplete::PlayHideAnimation(TweenCase::Callback onHidden) {
    // There is no animation to wait for, as Leave takes the page away beneath the overlay, so the
    // callback runs before this returns.
    onHidden();
}

void UIComplete::OnDestroy() {
    TweenExtensions::KillActive(countCase_);
    // Pays a reward whose coins were still on their way when the page was destroyed.
    CurrenciesController::Settle(promise_);
}

}  // namespace Tallowick
