/*
 * Pops one rectangle in or out with a two-part scale tween, or sets the end scale directly when
 * asked to be immediate. Each call first kills the tween of the call before, so Show and Hide
 * never scale the rectangle at the same time.
 */
#include "ui/UIScaleAnimation.h"

#include "framework/tween/TransformTweenCases.h"
#include "framework/tween/TweenExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Tallowick {

void UIScaleAnimation::Show(float m, float d, float delay, bool immediately,
                            TweenCase::Callback onCompleted) {
    TweenExtensions::KillActive(scaleTweenCase_);
    if (!rect) {
        if (onCompleted) onCompleted();  // nothing to scale; whoever waits on the end goes on
        return;
    }
    Platform::Transform& t = rect->transform();
    if (immediately) {
        t.SetLocalScale({1, 1, 1});
        if (onCompleted) onCompleted();
        return;
    }
    // Set before the tween, so the rectangle stays invisible through the delay.
    t.SetLocalScale({0, 0, 0});
    // The longer part is the growth from 0: with d = 0.3 it takes 0.192 s to reach m and 0.108 s
    // to settle at 1.
    scaleTweenCase_ = TransformTweenCases::DOPushScale(t, m, 1.0f, 0.64f * d, 0.36f * d, Ease::Type::CubicOut,
                                                       Ease::Type::CubicIn, delay)
                          ->OnComplete(std::move(onCompleted));
}

void UIScaleAnimation::Hide(float m, float d, float delay, bool immediately,
                            TweenCase::Callback onCompleted) {
    TweenExtensions::KillActive(scaleTweenCase_);
    if (!rect) {
        if (onCompleted) onCompleted();  // nothing to scale; whoever waits on the end goes on
        return;
    }
    Platform::Transform& t = rect->transform();
    if (immediately) {
        t.SetLocalScale({0, 0, 0});
        if (onCompleted) onCompleted();
        return;
    }
    // The shares are swapped: 0.108 s up to m, then 0.192 s down to 0. It starts from the current
    // scale, so a Hide during a Show does not jump.
    scaleTweenCase_ = TransformTweenCases::DOPushScale(t, m, 0.0f, 0.36f * d, 0.64f * d, Ease::Type::CubicOut,
                                                       Ease::Type::CubicIn, delay)
                          ->OnComplete(std::move(onCompleted));
}

}  // namespace Tallowick
