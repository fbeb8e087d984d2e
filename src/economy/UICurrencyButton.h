// A buy button priced in one currency: it shows the price, greys out while the balance is short, and
// takes the price and raises Purchased when pressed with enough on the balance.
#pragma once

#include "economy/CurrencyType.h"
#include "framework/utils/Callbacks.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace Platform {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace Platform

namespace Tallowick {

class UICurrencyButton : public Platform::Component {
public:
    enum class DisableMode { Sprite = 0, Color = 1 };

    CurrencyType currencyType = CurrencyType::Coins;
    DisableMode disableMode = DisableMode::Color;
    Platform::Sprite activeButtonSprite, disabledButtonSprite;
    Platform::Color activeButtonColor = Platform::Color::White();
    Platform::Color disabledButtonColor{0.7f, 0.7f, 0.7f, 1};
    Platform::Button* button = nullptr;
    Platform::Image* buttonImage = nullptr;
    Platform::Text* buttonText = nullptr;
    Platform::CanvasGroup* textAndIconCanvasGroup = nullptr;

    // Safe to call again: the click is listened to once.
    void Init(int price, CurrencyType type);
    void Init(int price) { Init(price, currencyType); }
    void UpdateVisuals();
    void OnButtonClicked();
    int Price() const { return currentPrice_; }
    SimpleCallback& Purchased() { return purchased_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe();
    void Unsubscribe();
    int currentPrice_ = 0;
    bool listening_ = false;
    uint64_t token_ = 0;
    SimpleCallback purchased_;
};

}  // namespace Tallowick
