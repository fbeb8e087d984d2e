/*
 * Runs the purchase popup and the unlock popup, from filling them in to acting on their buttons.
 * The purchase popup holds either a power-up's settings or a general offer, and whether the
 * settings pointer is null decides what its buy button does. The unlock popup shows a list one
 * page per press. Both report opening and closing to UIController, and an opened flag keeps those
 * reports in pairs. Init has to run first, as it connects the buttons.
 */
#include "powerups/PUUIPopups.h"

#include <fmt/format.h>

#include "ads/AdsSeam.h"
#include "economy/CurrenciesController.h"
#include "framework/audio/AudioController.h"
#include "framework/tween/TransformTweenCases.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "powerups/PUArt.h"
#include "powerups/PUController.h"
#include "ui/UIController.h"
#include "ui/game/CurrencyUIPanelSimple.h"

namespace Tallowick {

using namespace Platform;

namespace {
void Sound() {
    AudioController::PlaySound(AudioController::AudioClips().buttonSound);
}
}  // namespace

void PUUIPurchasePanel::Init() {
    if (purchaseButton) purchaseButton->onClick.AddListener([this] { PurchasePUButton(); });
    if (purchaseRVButton) purchaseRVButton->onClick.AddListener([this] { PurchaseRVButton(); });
    if (closeButton) closeButton->onClick.AddListener([this] { ClosePurchasePUPanel(); });
    if (powerUpPurchasePanel) powerUpPurchasePanel->SetActive(false);
}

// Keeps the address of the settings, not a copy, so they must live as long as the popup may use
// them. Clearing the offer drops whatever its buy function had captured.
void PUUIPurchasePanel::Show(const PUSettings& settings) {
    settings_ = &settings;
    offer_ = {};
    if (powerUpPurchasePreview) powerUpPurchasePreview->SetSprite(PUArt::Icon(settings.type));
    if (powerUpPurchaseDescriptionText) powerUpPurchaseDescriptionText->SetText(settings.description);
    if (powerUpPurchasePriceText) powerUpPurchasePriceText->SetText(std::to_string(settings.price));
    if (powerUpPurchaseAmountText)
        powerUpPurchaseAmountText->SetText(fmt::format("x{}", settings.purchaseAmount));
    // Exactly one way to pay is visible: coins or a video, by the settings' purchase type.
    if (purchaseButton) purchaseButton->gameObject().SetActive(settings.IsCurrencyPurchaseType());
    if (purchaseRVButton) purchaseRVButton->gameObject().SetActive(!settings.IsCurrencyPurchaseType());
    Open();
}

void PUUIPurchasePanel::ShowOffer(PurchaseOffer offer) {
    // The null pointer switches the popup to offer mode: the buy button runs the offer, and the
    // video button's handler returns early.
    settings_ = nullptr;
    offer_ = std::move(offer);
    if (powerUpPurchasePreview) powerUpPurchasePreview->SetSprite(offer_.icon);
    if (powerUpPurchaseDescriptionText) powerUpPurchaseDescriptionText->SetText(offer_.description);
    if (powerUpPurchasePriceText) powerUpPurchasePriceText->SetText(std::to_string(offer_.price));
    if (powerUpPurchaseAmountText) powerUpPurchaseAmountText->SetText("x1");
    if (purchaseButton) purchaseButton->gameObject().SetActive(true);
    if (purchaseRVButton) purchaseRVButton->gameObject().SetActive(false);
    Open();
}

void PUUIPurchasePanel::Open() {
    if (currencyPanel) currencyPanel->Activate();
    if (powerUpPurchasePanel) powerUpPurchasePanel->SetActive(true);
    if (messageText) messageText->SetText("");
    // Showing new contents in a popup that is already open replaces them without a second report.
    if (!isOpened_) {
        isOpened_ = true;
        UIController::OnPopupWindowOpened(this);
    }
}

void PUUIPurchasePanel::PurchasePUButton() {
    // A second tap on the same frame finds the popup closed and buys nothing.
    if (!isOpened_ || (!settings_ && !offer_.buy)) return;
    Sound();
    if (!settings_) {
        // Closed first: what the offer starts may open a popup of its own.
        const auto buy = offer_.buy;
        // What runs is the local copy of the function, since buy may reach ShowOffer and replace
        // the stored one while it is still executing. With a price of 50 and 49 coins the popup
        // stays open and shows the message.
        if (CurrenciesController::HasAmount(CurrencyType::Coins, offer_.price)) {
            ClosePurchasePUPanel();
            buy();
        } else if (messageText) {
            messageText->SetText("Not enough coins");
        }
        return;
    }
    // Unlike an offer, the popup closes only after the purchase has succeeded.
    if (PUController::PurchasePowerUp(settings_->type)) {
        ClosePurchasePUPanel();
    } else if (messageText) {
        messageText->SetText("Not enough coins");
    }
}

void PUUIPurchasePanel::PurchaseRVButton() {
    if (!isOpened_ || !settings_) return;
    Sound();
    const PUType type = settings_->type;
    // The result can arrive after the panel is gone. The type is captured by value, so the reward
    // is still given then, and only the message needs the panel.
    Handle<PUUIPurchasePanel> self(this);
    AdsSeam::ShowRewarded(RewardPurpose::PowerUp, [self, type](RewardedResult result) {
        // The power-up the popup showed when the video was asked for, whichever it shows now.
        if (result == RewardedResult::Completed) {
            // A video gives one item, whatever the purchase amount shown, and the popup is not
            // closed here.
            PUController::AddPowerUp(type, 1);
        } else if (self && self->messageText) {
            self->messageText->SetText(result == RewardedResult::NotAvailable
                                           ? "Videos are not available right now"
                                           : "Watch the whole video for the reward");
        }
    });
}

void PUUIPurchasePanel::ClosePurchasePUPanel() {
    if (!isOpened_) return;
    isOpened_ = false;
    if (currencyPanel) currencyPanel->Disable();
    if (powerUpPurchasePanel) powerUpPurchasePanel->SetActive(false);
    UIController::OnPopupWindowClosed(this);
}

void PUUIUnlockPanel::Init() {
    if (closeButton) closeButton->onClick.AddListener([this] { ClosePanel(); });
    if (powerUpPanel) powerUpPanel->SetActive(false);
}

// Replaces any earlier list and starts again from its first page.
void PUUIUnlockPanel::Show(std::vector<const PUSettings*> unlocked) {
    unlockedPowerUps_ = std::move(unlocked);
    if (powerUpPanel) powerUpPanel->SetActive(true);
    pageIndex_ = 0;
    PreparePage(0);
    if (!isOpened_) {
        isOpened_ = true;
        UIController::OnPopupWindowOpened(this);
    }
}

void PUUIUnlockPanel::PreparePage(int index) {
    // An empty list or an index past the end leaves the page as it was.
    if (index < 0 || index >= static_cast<int>(unlockedPowerUps_.size())) return;
    const PUSettings& s = *unlockedPowerUps_[static_cast<size_t>(index)];
    if (powerUpPurchasePreview) powerUpPurchasePreview->SetSprite(PUArt::Icon(s.type));
    if (powerUpPurchaseDescriptionText) powerUpPurchaseDescriptionText->SetText(s.description);
    if (previewRect) {
        // Each page starts small again, so the picture pops on every turn and not just on opening.
        previewRect->transform().SetLocalScale({0.6f, 0.6f, 1});
        TransformTweenCases::DOScale(previewRect->transform(), 1.0f, 0.25f)->SetEasing(Ease::Type::BackOut);
    }
}

void PUUIUnlockPanel::ClosePanel() {
    if (!isOpened_) return;
    Sound();
    // With two power-ups, the first press makes the index 1 and shows the second page; the next
    // makes it 2, which is past the end, and closes the popup.
    ++pageIndex_;
    if (pageIndex_ < static_cast<int>(unlockedPowerUps_.size())) {
        PreparePage(pageIndex_);
        return;
    }
    isOpened_ = false;
    if (powerUpPanel) powerUpPanel->SetActive(false);
    UIController::OnPopupWindowClosed(this);
    // The popup is closed and its list emptied before the unlock calls begin, so they run from a
    // local list that a new Show cannot alter. Nothing is unlocked until the last page has been
    // dismissed.
    const auto shown = std::move(unlockedPowerUps_);
    unlockedPowerUps_.clear();
    for (const PUSettings* s : shown)
        PUController::UnlockPowerUp(s->type);
}

}  // namespace Tallowick
