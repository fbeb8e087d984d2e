// The page after the last stage of a level: the title pops in, the coin reward counts up and flies into
// the balance, a first completion lists its power-ups, and three buttons lead on (a video bonus, the next
// level, home).
#pragma once

#include "framework/tween/TweenCase.h"
#include "powerups/PURewardPanel.h"
#include "ui/UIFadeAnimation.h"
#include "ui/UIPage.h"
#include "ui/UIScaleAnimation.h"

namespace Platform {
class Button;
class CanvasGroup;
class Text;
}  // namespace Platform

namespace Tallowick {

class CurrencyUIPanelSimple;

class UIComplete : public UIPage {
public:
    static constexpr int BONUS_COINS = 300;
    static constexpr int FLYING_COINS = 10;

    // Set when the page is built.
    Platform::RectTransform* safeAreaTransform = nullptr;
    UIFadeAnimation backgroundFade;
    UIScaleAnimation levelCompleteLabel;
    UIScaleAnimation rewardLabel;
    Platform::Text* rewardAmountText = nullptr;
    PURewardPanel powerUpsRewardPanel;
    UIScaleAnimation coinsPanelScalable;
    CurrencyUIPanelSimple* coinsPanelUI = nullptr;
    Platform::Button* multiplyRewardButton = nullptr;
    UIFadeAnimation multiplyRewardButtonFade;
    Platform::Text* messageText = nullptr;
    Platform::Button* homeButton = nullptr;
    UIScaleAnimation homeButtonScaleAnimation;
    Platform::Button* nextLevelButton = nullptr;
    UIScaleAnimation nextLevelButtonScaleAnimation;

    void Init() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation(TweenCase::Callback onHidden) override;
    std::string PageName() const override { return "complete"; }

    void ShowRewardLabel(float rewardAmount, bool immediately, float duration,
                         TweenCase::Callback onCompleted);
    void MultiplyRewardButton();
    void NextLevelButton();
    void HomeButton();

    int CurrentReward() const { return currentReward_; }
    // The coins of this showing are still to be paid.
    bool IsRewardPending() const;

protected:
    void OnDestroy() override;

private:
    void ShowLeaveButtons();
    // Gives the start's life back and opens the menu.
    void GoHome();
    // Pays what is still owed, then covers the screen and runs `then` beneath the cover.
    void Leave(std::function<void()> then);
    int currentReward_ = 0;
    int promise_ = 0;
    bool leaving_ = false;
    TweenCaseRef countCase_;
};

}  // namespace Tallowick
