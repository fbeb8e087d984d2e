// The settings page: a panel that slides up over a dimmed background with the sound, music and vibration
// switches and the link rows. The panel is as tall as the rows that show.
#pragma once

#include "framework/tween/TweenCase.h"
#include "ui/UIPage.h"

namespace Platform {
class Button;
class Image;
class RectTransform;
}  // namespace Platform

namespace Tallowick {


class UISettings : public UIPage {
public:
    static constexpr float SLIDE_DURATION = 0.3f;
    static constexpr float BACKGROUND_ALPHA = 0.85f;

    Platform::Image* backgroundImage = nullptr;
    Platform::RectTransform* panelRectTransform = nullptr;
    Platform::RectTransform* contentRectTransform = nullptr;
    Platform::Button* closeButton = nullptr;

    void Init() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation(TweenCase::Callback onHidden) override;
    void RecalculatePanelSize();
    void OnCloseButtonClicked();
    void OnBackgroundClicked();

private:
    TweenRef<TweenCase> slide_;
    TweenRef<TweenCase> fade_;
};

// Opens the settings page from another page.
class SettingsPanelButton : public Platform::Component {
public:
    Platform::Button* Button() const { return button_; }
    void OnClick();

protected:
    void Awake() override;

private:
    Platform::Button* button_ = nullptr;
};

}  // namespace Tallowick
