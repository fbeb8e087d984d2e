// The two power-up popups: buying more of a power-up, and meeting one that has just become available.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/core/Component.h"
#include "powerups/PUSettings.h"
#include "ui/IPopupWindow.h"

namespace Platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Platform

namespace Tallowick {

class CurrencyUIPanelSimple;

// Something other than a power-up offered in the purchase popup (the hint): its picture, text and coin
// price, and what buying starts (only when the coins are there; it takes them itself).
struct PurchaseOffer {
    Platform::Sprite icon;
    std::string description;
    int price = 0;
    std::function<void()> buy;
};

class PUUIPurchasePanel : public Platform::Component, public IPopupWindow {
public:
    Platform::GameObject* powerUpPurchasePanel = nullptr;
    Platform::Image* powerUpPurchasePreview = nullptr;
    Platform::Text* powerUpPurchaseAmountText = nullptr;
    Platform::Text* powerUpPurchaseDescriptionText = nullptr;
    Platform::Text* powerUpPurchasePriceText = nullptr;
    Platform::Text* messageText = nullptr;
    Platform::Button* closeButton = nullptr;
    Platform::Button* purchaseButton = nullptr;
    Platform::Button* purchaseRVButton = nullptr;
    CurrencyUIPanelSimple* currencyPanel = nullptr;

    void Init();
    void Show(const PUSettings& settings);
    void ShowOffer(PurchaseOffer offer);
    void PurchasePUButton();
    void PurchaseRVButton();
    void ClosePurchasePUPanel();
    bool IsOpened() const override { return isOpened_; }
    const char* PopupName() const override { return "purchase"; }
    const PUSettings* Shown() const { return settings_; }

private:
    void Open();
    const PUSettings* settings_ = nullptr;
    PurchaseOffer offer_;
    bool isOpened_ = false;
};

class PUUIUnlockPanel : public Platform::Component, public IPopupWindow {
public:
    Platform::GameObject* powerUpPanel = nullptr;
    Platform::RectTransform* previewRect = nullptr;
    Platform::Image* powerUpPurchasePreview = nullptr;
    Platform::Text* powerUpPurchaseDescriptionText = nullptr;
    Platform::Button* closeButton = nullptr;

    void Init();
    void Show(std::vector<const PUSettings*> unlocked);
    void PreparePage(int index);
    void ClosePanel();
    bool IsOpened() const override { return isOpened_; }
    const char* PopupName() const override { return "unlock"; }

private:
    std::vector<const PUSettings*> unlockedPowerUps_;
    int pageIndex_ = 0;
    bool isOpened_ = false;
};

}  // namespace Tallowick
