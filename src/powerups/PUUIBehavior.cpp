/*
 * Keeps one power-up button in step with the behaviour bound to it by Initialise. Redraw reads the
 * stock, busy, selected and timer state and is the one place that starts the countdown display,
 * which UpdateTimer advances and StopTimer ends. A press opens the purchase popup when the stock
 * is empty, and otherwise selects or uses the power-up through PUController.
 */
#include "powerups/PUUIBehavior.h"

#include <fmt/format.h>

#include "framework/audio/AudioController.h"
#include "framework/tween/TransformTweenCases.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "powerups/PUController.h"
#include "powerups/PUUIController.h"
#include "powerups/PUUIPopups.h"
#include "ui/game/TimerVisualiser.h"

namespace Tallowick {

using namespace Platform;

namespace {
// Accepts a null part and skips the call when the state already matches, so repeated redraws do
// not toggle objects.
void SetActive(GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

void PUUIBehavior::Initialise(PUBehavior& behavior) {
    behavior_ = &behavior;
    if (backgroundImage) backgroundImage->SetColor(behavior.Settings().backgroundColor);
    if (iconImage) iconImage->SetColor(Color::White());
    if (button) button->onClick.AddListener([this] { OnButtonClicked(); });
    Redraw();
    isActive_ = false;
    gameObject().SetActive(false);
}

void PUUIBehavior::Redraw() {
    if (!behavior_) return;
    const int amount = behavior_->Settings().Amount();
    SetActive(amountContainerObject, amount > 0);
    SetActive(amountPurchaseObject, amount <= 0);
    if (amountText && amount > 0) amountText->SetText(std::to_string(amount));
    // Only the first redraw that sees a running timer gets in here; after that the flag leaves the
    // fill to UpdateTimer. The call at the end draws the seconds at once.
    if (behavior_->GetTimer() && behavior_->GetTimer()->IsActive() && !isTimerActive_) {
        isTimerActive_ = true;
        SetActive(timerObject, true);
        if (timerBackground) timerBackground->SetFillAmount(1);
        if (iconImage) iconImage->SetColor({1, 1, 1, 0.3f});
        UpdateTimer();
    }
    if (behavior_->Settings().visualiseActiveState) SetActive(busyStateVisualsObject, behavior_->IsBusy());
    if (behavior_->IsSelectable()) SetActive(selectedOutlineObject, behavior_->IsSelected());
    behavior_->OnRedrawn();
}

void PUUIBehavior::UpdateTimer() {
    if (!isTimerActive_ || !behavior_) return;
    const PUTimer* timer = behavior_->GetTimer();
    if (!timer || !timer->IsActive()) {
        StopTimer();
        return;
    }
    // A timer state of 0.25 gives a fill of 0.75. At a state of 1 the fill is 0 and the display
    // stops below, even if the timer still reports itself active.
    const float fill = 1 - timer->State();
    if (timerBackground) timerBackground->SetFillAmount(fill);
    if (panel && panel->timerVisualiser) panel->timerVisualiser->SetFreezeFillAmount(fill);
    if (timerText) timerText->SetText(std::to_string(timer->Seconds()));
    if (fill <= 0) StopTimer();
}

void PUUIBehavior::StopTimer() {
    if (!isTimerActive_) return;
    isTimerActive_ = false;
    SetActive(timerObject, false);
    if (iconImage) iconImage->SetColor(Color::White());
    // The visualiser belongs to the panel, not to this button, so it would keep the last fill if
    // it were not emptied here.
    if (panel && panel->timerVisualiser) panel->timerVisualiser->SetFreezeFillAmount(0);
}

void PUUIBehavior::SetBlockState(int levelNumber) {
    const int required = behavior_ ? behavior_->Settings().requiredLevel : 0;
    // With a required level of 5, level 4 is locked and level 5 is open.
    isLocked_ = levelNumber < required;
    SetActive(lockStateObject, isLocked_);
    SetActive(defaultElementsObject, !isLocked_);
    if (lockText && isLocked_) lockText->SetText(fmt::format("LEVEL {}", required));
}

void PUUIBehavior::Activate() {
    isActive_ = true;
    gameObject().SetActive(true);
    transform().SetLocalScale({0, 0, 0});
    TransformTweenCases::DOScale(transform(), 1.0f, 0.3f)->SetEasing(Ease::Type::BackOut);
    Redraw();
}

void PUUIBehavior::Disable() {
    isActive_ = false;
    gameObject().SetActive(false);
}

void PUUIBehavior::OnLevelFinished() {
    StopTimer();
}

void PUUIBehavior::OnButtonClicked() {
    if (isLocked_ || !behavior_) return;
    const PUSettings& settings = behavior_->Settings();
    // Tested before the busy state, so the popup can open while the last one in stock is still at
    // work.
    if (settings.Amount() <= 0) {
        PUController::UnselectPowerUp();
        AudioController::PlaySound(AudioController::AudioClips().buttonSound);
        if (panel && panel->powerUpPurchasePanel) panel->powerUpPurchasePanel->Show(settings);
        return;
    }
    if (behavior_->IsBusy()) return;
    const bool done = behavior_->IsSelectable() ? PUController::SelectPowerUp(settings.type)
                                                : PUController::UsePowerUp(settings.type);
    // A refused use or selection gives no sound and no bounce.
    if (!done) return;
    AudioController::PlaySound(AudioController::AudioClips().buttonSound);
    TransformTweenCases::DOPushScale(transform(), 1.12f, 1.0f, 0.08f, 0.12f);
}

}  // namespace Tallowick
