/*
 * Pops a text in from zero scale and, in each LateUpdate, puts it at a target's position plus an
 * offset. Activate relies on Awake having recorded the scale to grow to; Unload ends the
 * following.
 */
#include "ui/FollowingTextBehavior.h"

#include "framework/tween/TransformTweenCases.h"
#include "framework/tween/TweenExtensions.h"
#include "platform/core/GameObject.h"

namespace Tallowick {

void FollowingTextBehavior::Awake() {
    defaultScale_ = transform().localScale();
}

void FollowingTextBehavior::Activate(Platform::GameObject* target, Platform::Vector3 offset) {
    followTransform_ = target;
    followOffset_ = offset;
    TweenExtensions::KillActive(scaleCase_);
    transform().SetLocalScale({0, 0, 0});
    scaleCase_ = TransformTweenCases::DOScale(transform(), defaultScale_, scaleTime)
                     ->SetCurveEasing(scaleAnimationCurve);
    // Places the text at once, so it does not show at its old position until the next update.
    LateUpdate(0);
}

void FollowingTextBehavior::Unload() {
    followTransform_.Reset();
}

void FollowingTextBehavior::LateUpdate(float) {
    if (Platform::GameObject* t = followTransform_.Get())
        transform().SetPosition(t->transform().position() + followOffset_);
}

void FollowingTextBehavior::OnDisable() {
    TweenExtensions::KillActive(scaleCase_);
}

}  // namespace Tallowick
