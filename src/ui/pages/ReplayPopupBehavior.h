// The popup on the game page that restarts the current stage for coins. The countdown stands still while
// it is up, and board taps stay off the board.
#pragma once

#include <string>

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
    Platform::Text* titleText = nullptr;

    void Init();
    // `title` replaces the usual one for this showing (the hint's "no way out").
    void Show(const std::string& title = {});
    void Hide();
    void OnAdsButtonClicked();
    void OnCoinsButtonClicked();

    bool IsOpened() const override { return isOpened_; }
    const char* PopupName() const override { return "replay"; }

protected:
    void OnDestroy() override;

private:
    std::string defaultTitle_;
    bool isOpened_ = false;
    bool closing_ = false;
    TweenCaseRef moveCase_, fadeCase_;
};

}  // namespace Tallowick
