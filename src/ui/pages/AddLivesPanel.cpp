/*
 * Runs the popup that offers a life for watching a rewarded video. Show opens it and keeps the
 * caller's callback; a completed video adds the life and reports true, while closing it any other
 * way through Hide reports false. Each Show that opens it is matched by one decrement of a counter
 * shared by all panels, in Hide or OnDestroy, and IsPanelOpened reads that counter.
 */
#include "ui/pages/AddLivesPanel.h"

#include <fmt/format.h>

#include "ads/AdsSeam.h"
#include "economy/LivesManager.h"
#include "ui/pages/PageCommon.h"
#include "framework/tween/GraphicTweenCases.h"
#include "framework/tween/RectTransformTweenCases.h"
#include "framework/tween/TweenExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIController.h"

namespace Tallowick {

using namespace Platform;

namespace {
int& OpenedStack() {
    static int stack = 0;
    return stack;
}
}  // namespace

bool AddLivesPanel::IsPanelOpened() {
    return OpenedStack() != 0;
}

// LivesManager knows the panel only while it is enabled, so a hidden popup is not registered.
void AddLivesPanel::OnEnable() {
    LivesManager::AddPanel(this);
}
void AddLivesPanel::OnDisable() {
    LivesManager::RemovePanel(this);
}
void AddLivesPanel::OnDestroy() {
    LivesManager::RemovePanel(this);
    TweenExtensions::KillActive(moveCase_);
    TweenExtensions::KillActive(fadeCase_);
    // A panel destroyed while open never reaches Hide, so its share of the counter is given back
    // here; otherwise IsPanelOpened would stay true.
    if (isOpened_) --OpenedStack();
    isOpened_ = false;
}

// Call once, before the first Show and with the panel laid out in its open place: the current
// colour and position become the targets of the opening animation.
void AddLivesPanel::Init() {
    if (backgroundImage) backColor_ = backgroundImage->color();
    if (panel) showPos_ = panel->anchoredPosition();
    if (button) button->onClick.AddListener([this] { OnButtonClick(); });
    if (closeButton) closeButton->onClick.AddListener([this] {
        PageCommon::ButtonSound();
        Hide();
    });
    gameObject().SetActive(false);
}

void AddLivesPanel::Show(std::function<void(bool)> onPanelClosed) {
    if (isOpened_) return;  // a second tap on play or plus does not stack a second popup
    isOpened_ = true;
    waitingForVideo_ = false;
    ++OpenedStack();
    onPanelClosed_ = std::move(onPanelClosed);
    gameObject().SetActive(true);
    if (messageText) messageText->SetText("");
    // Stops a closing animation still running from an earlier Hide, which would otherwise pull
    // against the new one.
    TweenExtensions::KillActive(moveCase_);
    TweenExtensions::KillActive(fadeCase_);
    if (backgroundImage) {
        Color c = backColor_;
        c.a = 0;
        backgroundImage->SetColor(c);
        fadeCase_ = GraphicTweenCases::DOColor(*backgroundImage, backColor_, ANIMATION_DURATION);
    }
    if (panel) {
        panel->SetAnchoredPosition(hidePos);
        moveCase_ = RectTransformTweenCases::DOAnchoredPosition(*panel, showPos_, ANIMATION_DURATION)
                        ->SetEasing(Ease::Type::SineOut);
    }
    UIController::OnPopupWindowOpened(this);
}

void AddLivesPanel::OnButtonClick() {
    // waitingForVideo_ keeps repeated taps from requesting a second video before the first has
    // answered.
    if (!isOpened_ || waitingForVideo_) return;
    PageCommon::ButtonSound();
    waitingForVideo_ = true;
    // The result may arrive after the panel is gone, so the callback holds a handle it can test
    // and not a bare this.
    Handle<AddLivesPanel> self(this);
    AdsSeam::ShowRewarded(RewardPurpose::AddLife, [self](RewardedResult result) {
        if (!self) return;
        self->waitingForVideo_ = false;
        if (result != RewardedResult::Completed) {
            // The popup stays, so the player can try again or close it.
            if (self->messageText)
                self->messageText->SetText(result == RewardedResult::NotAvailable
                                               ? "Videos are not available right now"
                                               : "Watch the whole video for a life");
            return;
        }
        LivesManager::AddLife();
        // Must come before Hide, which ends with Report(false). By then the callback has been used
        // up, so the caller hears only true.
        self->Report(true);
        self->Hide();
    });
}

void AddLivesPanel::Report(bool success) {
    if (!onPanelClosed_) return;
    // Taken out and cleared before the call, so it runs at most once, even if it hides this panel
    // or shows it again with a new callback.
    auto cb = std::move(onPanelClosed_);
    onPanelClosed_ = nullptr;
    cb(success);
}

void AddLivesPanel::Hide() {
    if (!isOpened_) return;
    isOpened_ = false;
    --OpenedStack();
    TweenExtensions::KillActive(moveCase_);
    TweenExtensions::KillActive(fadeCase_);
    Handle<AddLivesPanel> self(this);
    auto done = [self] {
        // Deactivation waits for the slide to end, and the isOpened_ test leaves a panel alone
        // that was reopened meanwhile.
        if (self && !self->isOpened_) self->gameObject().SetActive(false);
    };
    if (backgroundImage) {
        Color c = backColor_;
        c.a = 0;
        fadeCase_ = GraphicTweenCases::DOColor(*backgroundImage, c, ANIMATION_DURATION);
    }
    if (panel) {
        moveCase_ = RectTransformTweenCases::DOAnchoredPosition(*panel, hidePos, ANIMATION_DURATION)
                        ->SetEasing(Ease::Type::SineIn)
                        ->OnComplete(done);
    } else {
        // Without a panel there is no slide to wait for, so the object is switched off at once.
        done();
    }
    UIController::OnPopupWindowClosed(this);
    // Does nothing after a rewarded video, whose result was already reported.
    Report(false);
}

void AddLivesPanel::SetLivesCount(int count) {
    if (livesAmountText) livesAmountText->SetText(fmt::format("{}", count));
}

void AddLivesPanel::SetTime(const std::string& text) {
    if (timeText) timeText->SetText(text);
}

}  // namespace Tallowick
