// The popup on the game page that restarts the current stage for coins. The countdown stands still while
// it is up, and board taps stay off the board.
#pragma once

#include "framework/tween/TweenCase.h"
#include "platform/core/Component.h"
#include "ui/IPopupWindow.h"

namespace Platform {
class Button;
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace Platform

namespace Tallowick {

class ReplayPopupBehavior : public Platform::Component, public IPopupWindow {
public:
    Platform::Canvas* canvas = nullptr;
    Platform::Image* fadeImage = nullptr;
    Platform::RectTransform* panel = nullptr;
    Platform::Button* adButton = nullptr;
    Platform::Button* coinsButton = nullptr;
    Platform::Text* coinsText = nullptr;
    Platform::Button* exitButton = nullptr;

    void Init();
    void Show();
    void Hide();
    void OnAdsButtonClicked();
    void OnCoinsButtonClicked();

    bool IsOpened() const override { return isOpened_; }
    const char* PopupName() const override { return "replay"; }

protected:
    void OnDestroy() override;

private:
    bool isOpened_ = false;
    bool closing_ = false;
    TweenCaseRef moveCase_, fadeCase_;
};

}  // namespace Tallowick
