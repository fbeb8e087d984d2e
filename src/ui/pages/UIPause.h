// The pause page over a level: a panel slides up over a dimmed board and the countdown stands still until
// the page has slid away again. Quit asks for confirmation in UILevelQuitPopUp and leaves for the menu.
#pragma once

#include <cstdint>
#include <string>

#include "framework/tween/TweenCase.h"
#include "framework/utils/Callbacks.h"
#include "platform/core/Component.h"
#include "ui/IPopupWindow.h"
#include "ui/UIPage.h"

namespace Platform {
class Button;
class Image;
class RectTransform;
}  // namespace Platform

namespace Tallowick {

class UILevelQuitPopUp : public Platform::Component {
public:
    Platform::Button* closeSmallButton = nullptr;
    Platform::Button* closeBigButton = nullptr;
    Platform::Button* confirmButton = nullptr;
    SimpleCallback OnCancelExitEvent;
    SimpleCallback OnConfirmExitEvent;

    void Init();
    void Show();
    void Hide();
    void ExitPopCloseButton();
    void ExitPopUpConfirmExitButton();
};

class UIPause : public UIPage, public IPopupWindow {
public:
    Platform::Image* backgroundImage = nullptr;
    Platform::RectTransform* panel = nullptr;
    Platform::Button* closeButton = nullptr;
    Platform::Button* continueButton = nullptr;
    Platform::Button* quitButton = nullptr;
    UILevelQuitPopUp* levelQuitPopUp = nullptr;

    void Init() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation(TweenCase::Callback onHidden) override;
    std::string PageName() const override { return "pause"; }
    bool IsOpened() const override { return IsPageDisplayed(); }
    const char* PopupName() const override { return "pause"; }

    void OnContinueButtonClicked();
    void OnQuitButtonClicked();
    void ExitPopCloseButton();
    void ExitPopUpConfirmExitButton();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ReleaseCountdown();
    bool leaving_ = false;
    bool holding_ = false;
    SimpleCallback::Token cancelToken_ = 0, confirmToken_ = 0;
    uint64_t closedToken_ = 0;
    TweenCaseRef moveCase_, fadeCase_;
};

}  // namespace Tallowick
