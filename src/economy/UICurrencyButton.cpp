/*
 * Ties a button to a balance. Init stores the price, hooks the click and subscribes to currency
 * changes; from then on a change in the button's own currency runs UpdateVisuals again. A press
 * asks CurrenciesController to take the price and raises the purchase callback only if that
 * succeeds. Disabling drops the subscription and enabling restores it, with token_ telling whether
 * one is live.
 */
#include "economy/UICurrencyButton.h"

#include "economy/CurrenciesController.h"
#include "economy/CurrenciesHelper.h"
#include "framework/audio/AudioController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Tallowick {

void UICurrencyButton::Init(int price, CurrencyType type) {
    currencyType = type;
    currentPrice_ = price;
    if (button && !listening_) {
        button->onClick.AddListener([this] { OnButtonClicked(); });
        listening_ = true;
    }
    // The price it buys for (a tag showing the balance would misprice every offer).
    if (buttonText) buttonText->SetText(CurrenciesHelper::Format(price));
    Subscribe();
    UpdateVisuals();
}

void UICurrencyButton::UpdateVisuals() {
    const bool enough = CurrenciesController::HasAmount(currencyType, currentPrice_);
    if (button) button->SetInteractable(enough);
    if (textAndIconCanvasGroup) textAndIconCanvasGroup->SetAlpha(enough ? 1.0f : 0.6f);
    if (!buttonImage) return;
    if (disableMode == DisableMode::Sprite)
        buttonImage->SetSprite(enough ? activeButtonSprite : disabledButtonSprite);
    else
        buttonImage->SetColor(enough ? activeButtonColor : disabledButtonColor);
}

void UICurrencyButton::OnButtonClicked() {
    AudioController::PlaySound(AudioController::AudioClips().buttonSound);
    if (CurrenciesController::Substract(currencyType, currentPrice_)) purchased_.Invoke();
}

void UICurrencyButton::Subscribe() {
    // Init and OnEnable can both get here; a non-zero token keeps a second listener from being
    // added.
    if (token_) return;
    token_ = CurrenciesController::Changed().Add([this](CurrencyType type, int) {
        if (type == currencyType) UpdateVisuals();
    });
}

void UICurrencyButton::Unsubscribe() {
    if (token_) CurrenciesController::Changed().Remove(token_);
    token_ = 0;
}

void UICurrencyButton::OnEnable() {
    // Before Init the price is still 0, so there is nothing to show or follow yet.
    if (listening_) {
        Subscribe();
        UpdateVisuals();
    }
}

void UICurrencyButton::OnDisable() {
    Unsubscribe();
}

}  // namespace Tallowick
