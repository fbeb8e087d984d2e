/*
 * Opens and closes a panel over the stage: it slides in while a dim layer fades up, and the
 * countdown is held from Show until the slide out has ended. isOpened_ and closing_ together give
 * three states, closed, open and closing, and a purchase or a close is accepted only in the open
 * one. Paying for a replay goes through Hide as well, so the hold and the popup notice are undone
 * by the same path as a plain close.
 */
#include "ui/pages/ReplayPopupBehavior.h"

#include <fmt/format.h>

#include "economy/CurrenciesController.h"
#include "framework/tween/GraphicTweenCases.h"
#include "framework/tween/RectTransformTweenCases.h"
#include "framework/tween/TweenExtensions.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "game/timer/LevelTimer.h"
#include "leveldata/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIController.h"
#include "ui/pages/PageCommon.h"

namespace Tallowick {

using namespace Platform;

using PageCommon::ButtonSound;
using PageCommon::HIDDEN_PANEL;
using PageCommon::TimedCountdown;

void ReplayPopupBehavior::Init() {
    if (adButton) adButton->onClick.AddListener([this] { OnAdsButtonClicked(); });
    if (coinsButton) coinsButton->onClick.AddListener([this] { OnCoinsButtonClicked(); });
    if (exitButton) exitButton->onClick.AddListener([this] {
        ButtonSound();
        Hide();
    });
    if (canvas) canvas->SetEnabled(false);
    // Kept from the built label, since Show overwrites the text and an untitled showing needs the
    // usual one back.
    if (titleText) defaultTitle_ = titleText->text();
}

void ReplayPopupBehavior::Show(const std::string& title) {
    // Set before the guard, so asking again while the popup is up still changes its title.
    if (titleText) titleText->SetText(title.empty() ? defaultTitle_ : title);
    if (isOpened_ && !closing_) return;  // one popup, however often it is asked for
    isOpened_ = true;
    closing_ = false;
    // A Show during the slide out takes over from it: closing_ is false by now, so the old
    // completion would do nothing, and the killed cases no longer pull the panel away.
    TweenExtensions::KillActive(moveCase_);
    TweenExtensions::KillActive(fadeCase_);
    if (canvas) canvas->SetEnabled(true);
    if (fadeImage) {
        fadeImage->SetAlpha(0);
        Color c = fadeImage->color();
        c.a = 0.3f;
        fadeCase_ = GraphicTweenCases::DOColor(*fadeImage, c, 0.3f);
    }
    if (panel) {
        panel->SetAnchoredPosition(HIDDEN_PANEL);
        moveCase_ = RectTransformTweenCases::DOAnchoredPosition(*panel, Vector2{0, 0}, 0.3f)
                        ->SetEasing(Ease::Type::SineOut);
    }
    if (coinsText) coinsText->SetText(fmt::format("{}", GameData::Current().ReplayStageCost()));
    // A stage without a timed countdown has nothing to hold. Hide releases the same holder.
    if (LevelTimer* t = TimedCountdown()) t->Hold(LevelTimer::PauseHolder::ReplayPopup);
    UIController::OnPopupWindowOpened(this);
}

void ReplayPopupBehavior::Hide() {
    if (!isOpened_ || closing_) return;
    closing_ = true;
    TweenExtensions::KillActive(moveCase_);
    TweenExtensions::KillActive(fadeCase_);
    if (fadeImage) {
        Color c = fadeImage->color();
        c.a = 0;
        fadeCase_ = GraphicTweenCases::DOColor(*fadeImage, c, 0.3f);
    }
    // The completion runs after the slide, so it checks that the popup still exists and that no
    // Show has cleared closing_ meanwhile.
    Handle<ReplayPopupBehavior> self(this);
    auto closed = [self] {
        if (!self || !self->closing_) return;
        self->closing_ = false;
        self->isOpened_ = false;
        if (self->canvas) self->canvas->SetEnabled(false);
        if (LevelTimer* t = TimedCountdown()) t->Release(LevelTimer::PauseHolder::ReplayPopup);
        UIController::OnPopupWindowClosed(self.Get());
    };
    if (panel) {
        moveCase_ = RectTransformTweenCases::DOAnchoredPosition(*panel, HIDDEN_PANEL, 0.3f)
                        ->SetEasing(Ease::Type::SineIn)
                        ->OnComplete(closed);
    } else {
        // With no panel there is no slide to wait for, so the close finishes at once.
        closed();
    }
}

void ReplayPopupBehavior::OnCoinsButtonClicked() {
    ButtonSound();
    if (!isOpened_ || closing_) return;
    // If the cost can't be taken, the popup stays open and nothing restarts. The guard above keeps
    // a second tap during the slide out from paying again.
    if (!CurrenciesController::Substract(CurrencyType::Coins, GameData::Current().ReplayStageCost())) return;
    Hide();
    GameController::ReplayStage();
}

void ReplayPopupBehavior::OnAdsButtonClicked() {
    ButtonSound();
}

void ReplayPopupBehavior::OnDestroy() {
    TweenExtensions::KillActive(moveCase_);
    TweenExtensions::KillActive(fadeCase_);
}

}  // namespace Tallowick
