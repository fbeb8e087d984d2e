/*
 * Sets or tweens the alpha of one canvas group. Show and Hide differ only in their end values and
 * share Run, which finishes on the spot when there is no group or the change is immediate.
 */
#include "ui/UIFadeAnimation.h"

#include "framework/tween/TweenExtensions.h"
#include "framework/tween/UITweenCases.h"
#include "platform/ui/CanvasGroup.h"

namespace Tallowick {

void UIFadeAnimation::Run(float from, float to, float duration, float delay, bool immediately,
                          TweenCase::Callback onCompleted) {
    // An older fade left running would write its own alpha over the new one.
    TweenExtensions::KillActive(fadeTweenCase_);
    if (!fadeCanvasGroup) {
        // Nothing to fade; whoever waits on the end (a page closing) goes on.
        if (onCompleted) onCompleted();
        return;
    }
    if (immediately) {
        fadeCanvasGroup->SetAlpha(to);
        if (onCompleted) onCompleted();
        return;
    }
    // Set now, so it also holds through the delay. A Hide on a group at 0.4 jumps to 1 first.
    fadeCanvasGroup->SetAlpha(from);
    fadeTweenCase_ = UITweenCases::DOFade(*fadeCanvasGroup, to, duration, delay, true)
                         ->SetEasing(Ease::Type::Linear)
                         ->OnComplete(std::move(onCompleted));
}

void UIFadeAnimation::Show(float duration, float delay, bool immediately, TweenCase::Callback onCompleted) {
    Run(0, 1, duration, delay, immediately, std::move(onCompleted));
}

void UIFadeAnimation::Hide(float duration, float delay, bool immediately, TweenCase::Callback onCompleted) {
    Run(1, 0, duration, delay, immediately, std::move(onCompleted));
}

}  // namespace Tallowick
