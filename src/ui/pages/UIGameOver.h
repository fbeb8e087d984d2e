// The page when the countdown ran out: the title, the lives badge, and replay (for a life), menu and a
// revive that gives extra time for a watched video.
#pragma once

#include <string>

#include "framework/tween/TweenCase.h"
#include "ui/UIFadeAnimation.h"
#include "ui/UIPage.h"
#include "ui/UIScaleAnimation.h"

namespace Platform {
class Button;
class RectTransform;
class Text;
}  // namespace Platform

namespace Tallowick {

class AddLivesPanel;
class LivesIndicator;

class UIGameOver : public UIPage {
public:
    Platform::RectTransform* safeAreaRectTransform = nullptr;
    Platform::Text* additionalTimeText = nullptr;
    Platform::Text* messageText = nullptr;
    Platform::Button* menuButton = nullptr;
    UIScaleAnimation menuButtonScalable;
    Platform::Button* replayButton = nullptr;
    UIScaleAnimation replayButtonScalable;
    Platform::Button* reviveButton = nullptr;
    UIScaleAnimation reviveButtonScalable;
    UIScaleAnimation levelFailed;
    UIFadeAnimation backgroundFade;
    LivesIndicator* livesIndicator = nullptr;
    AddLivesPanel* addLivesPanel = nullptr;

    void Init() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation(TweenCase::Callback onHidden) override;
    std::string PageName() const override { return "gameover"; }

    void MenuButton();
    void ReplayButton();
    void ReviveButton();
    void ReviveCallback(bool watchedRV);

protected:
    void OnDestroy() override;

private:
    bool leaving_ = false;
    TweenCaseRef continuePingPongCase_, showCase_, closeCase_;
};

}  // namespace Tallowick
