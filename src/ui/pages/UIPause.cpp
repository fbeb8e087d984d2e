/*
 * Runs the pause page and its quit question, from button press through the tweens to the calls
 * that stop and restart the level. Showing the page takes one hold on the level countdown;
 * Continue gives it back once the page has been hidden, while a confirmed quit drops it along with
 * the level. The popup knows nothing of the page: it raises confirm and cancel events, and the
 * page listens between OnEnable and OnDisable. Init has to run before the first show, since it
 * connects the buttons.
 */
#include "ui/pages/UIPause.h"

#include "economy/LivesManager.h"
#include "framework/tween/GraphicTweenCases.h"
#include "framework/tween/RectTransformTweenCases.h"
#include "framework/tween/TweenExtensions.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "game/timer/LevelTimer.h"
#include "leveldata/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/Overlay.h"
#include "ui/UIController.h"
#include "ui/pages/PageCommon.h"
#include "ui/game/UIGame.h"

namespace Tallowick {

using namespace Platform;

using PageCommon::ButtonSound;
using PageCommon::HIDDEN_PANEL;
using PageCommon::TimedCountdown;

void UILevelQuitPopUp::Init() {
    if (closeSmallButton) closeSmallButton->onClick.AddListener([this] { ExitPopCloseButton(); });
    if (closeBigButton) closeBigButton->onClick.AddListener([this] { ExitPopCloseButton(); });
    if (confirmButton) confirmButton->onClick.AddListener([this] { ExitPopUpConfirmExitButton(); });
    gameObject().SetActive(false);
}
void UILevelQuitPopUp::Show() {
    gameObject().SetActive(true);
}
void UILevelQuitPopUp::Hide() {
    gameObject().SetActive(false);
}
void UILevelQuitPopUp::ExitPopCloseButton() {
    ButtonSound();
    OnCancelExitEvent.Invoke();
    gameObject().SetActive(false);
}
void UILevelQuitPopUp::ExitPopUpConfirmExitButton() {
    ButtonSound();
    OnConfirmExitEvent.Invoke();
}

void UIPause::Init() {
    if (continueButton) continueButton->onClick.AddListener([this] { OnContinueButtonClicked(); });
    if (closeButton) closeButton->onClick.AddListener([this] { OnContinueButtonClicked(); });
    if (quitButton) quitButton->onClick.AddListener([this] { OnQuitButtonClicked(); });
    if (levelQuitPopUp) levelQuitPopUp->Init();
    OnEnable();  // the popup was not there yet when the page first woke
    // However the page goes (its slide-out, or switched off on the way to the menu), board taps are let
    // through again, so the next level is not left without input.
    closedToken_ = UIController::PageClosed.Add([this](UIPage* page, std::type_index) {
        if (page == this) UIController::OnPopupWindowClosed(this);
    });
}

void UIPause::OnEnable() {
    // Init calls this too, so a non-zero confirmToken_ marks the page as already listening.
    // Without that test a second pass would subscribe again, and the first tokens would be
    // overwritten and could no longer be removed.
    if (!levelQuitPopUp || confirmToken_) return;
    confirmToken_ = levelQuitPopUp->OnConfirmExitEvent.Add([this] { ExitPopUpConfirmExitButton(); });
    cancelToken_ = levelQuitPopUp->OnCancelExitEvent.Add([this] { ExitPopCloseButton(); });
}

void UIPause::OnDisable() {
    if (!levelQuitPopUp) return;
    levelQuitPopUp->OnConfirmExitEvent.Remove(confirmToken_);
    levelQuitPopUp->OnCancelExitEvent.Remove(cancelToken_);
    // Back to zero, or the next OnEnable would take the page for subscribed and the popup's
    // answers would go unheard.
    confirmToken_ = cancelToken_ = 0;
}

void UIPause::PlayShowAnimation() {
    // The same page can be shown again after a quit, and a leaving_ still true would deaden both
    // Continue and the quit confirmation.
    leaving_ = false;
    TweenExtensions::KillActive(moveCase_);
    TweenExtensions::KillActive(fadeCase_);
    if (levelQuitPopUp) levelQuitPopUp->Hide();
    if (panel) {
        panel->SetAnchoredPosition(HIDDEN_PANEL);
        moveCase_ = RectTransformTweenCases::DOAnchoredPosition(*panel, Vector2{0, 0}, 0.3f)
                        ->SetEasing(Ease::Type::SineOut);
    }
    Handle<UIPause> self(this);
    if (backgroundImage) {
        backgroundImage->SetAlpha(0);
        Color c = backgroundImage->color();
        c.a = 0.3f;
        // With a background the page is reported as opened only when the 0.3 s fade completes;
        // without one there is no fade to wait for, so it is reported at once.
        fadeCase_ = GraphicTweenCases::DOColor(*backgroundImage, c, 0.3f)->OnComplete([self] {
            if (self) UIController::OnPageOpened(self.Get());
        });
    } else {
        UIController::OnPageOpened(this);
    }
    // holding_ pairs each Hold with one Release, so a second show before the release takes no
    // second hold. With no countdown holding_ stays as it was, and ReleaseCountdown does nothing
    // while it is false.
    if (LevelTimer* t = TimedCountdown(); t && !holding_) {
        holding_ = true;
        t->Hold(LevelTimer::PauseHolder::PausePage);
    }
    UIController::OnPopupWindowOpened(this);
}

void UIPause::PlayHideAnimation(TweenCase::Callback onHidden) {
    TweenExtensions::KillActive(moveCase_);
    TweenExtensions::KillActive(fadeCase_);
    if (panel)
        moveCase_ = RectTransformTweenCases::DOAnchoredPosition(*panel, HIDDEN_PANEL, 0.3f)->SetEasing(Ease::Type::SineIn);
    if (backgroundImage) {
        Color c = backgroundImage->color();
        c.a = 0;
        fadeCase_ = GraphicTweenCases::DOColor(*backgroundImage, c, 0.3f)->OnComplete(std::move(onHidden));
    } else {
        onHidden();
    }
}

void UIPause::ReleaseCountdown() {
    if (!holding_) return;
    holding_ = false;
    if (LevelTimer* t = TimedCountdown()) t->Release(LevelTimer::PauseHolder::PausePage);
}

void UIPause::OnContinueButtonClicked() {
    ButtonSound();
    if (leaving_ || !IsPageDisplayed()) return;
    Handle<UIPause> self(this);
    UIController::HidePage<UIPause>([self] {
        if (self) self->ReleaseCountdown();
    });
}

void UIPause::OnQuitButtonClicked() {
    ButtonSound();
    if (levelQuitPopUp) levelQuitPopUp->Show();
}

void UIPause::ExitPopCloseButton() {
    if (levelQuitPopUp) levelQuitPopUp->Hide();
}

void UIPause::ExitPopUpConfirmExitButton() {
    ButtonSound();
    if (leaving_) return;
    // Set before any life is spent, so a second confirm during the 0.3 s overlay cannot settle
    // lives or start the return again.
    leaving_ = true;
    // A life still due from the start is spent first, so leaving costs exactly one life at most.
    LivesManager::SettlePendingLife();
    if (LivesManager::IsMaxLives()) LivesManager::RemoveLife();
    Handle<UIPause> self(this);
    // The swap to the menu waits for the overlay's callback. Only the page's own cleanup depends
    // on the handle: the game page is disabled and the menu returns even if this page is gone by
    // then.
    Overlay::Show(0.3f, [self] {
        if (self) {
            if (self->levelQuitPopUp) self->levelQuitPopUp->Hide();
            // The level goes, and with it every hold on its countdown.
            self->holding_ = false;
            UIController::DisablePage(self.Get());
        }
        UIController::DisablePage<UIGame>();
        GameController::ReturnToMenu();
        Overlay::Hide(0.3f, {});
    });
}

void UIPause::OnDestroy() {
    // The listener captures this, so it must not outlive the page.
    UIController::PageClosed.Remove(closedToken_);
    TweenExtensions::KillActive(moveCase_);
    TweenExtensions::KillActive(fadeCase_);
}

}  // namespace Tallowick
