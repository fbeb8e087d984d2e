/*
 * Plays two tweens per activation: one grows the text from zero to its original scale, the other
 * moves it by an offset. The end of the move raises the completion event and deactivates the
 * object. Disabling or resetting stops both tweens, so a reused copy does not carry on an old
 * animation.
 */
#include "ui/FloatingTextBehavior.h"

#include "framework/tween/TransformTweenCases.h"
#include "framework/tween/TweenExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace Tallowick {

void FloatingTextBehavior::Awake() {
    // Recorded here because Activate sets the scale to zero; read later, it could be zero or half
    // grown.
    defaultScale_ = transform().localScale();
}

void FloatingTextBehavior::Activate(const std::string& text, Platform::Color color) {
    FloatingTextBaseBehavior::Activate(text, color);
    Platform::Transform& t = transform();
    t.SetLocalScale({0, 0, 0});
    scaleTween_ =
        TransformTweenCases::DOScale(t, defaultScale_, scaleTime)->SetCurveEasing(scaleAnimationCurve);
    // The callback checks this handle before touching any member, in case the object is gone by
    // the time the move ends.
    Platform::Handle<Platform::GameObject> self(&gameObject());
    // The target is worked out from the current position, so the object must be placed before
    // Activate. With the default offset, a text at (2, 3, 0) ends at (2, 4, 0).
    moveTween_ = TransformTweenCases::DOMove(t, t.position() + offset, time)
                     ->SetEasing(easing)
                     ->OnComplete([this, self] {
                         if (!self) return;
                         // Listeners run while the object is still active.
                         OnAnimationCompleted.Invoke();
                         self->SetActive(false);
                     });
}

void FloatingTextBehavior::AddOnTimeReached(float t, TweenCase::Callback callback) {
    // Needs the tween that Activate creates; called earlier, the callback is dropped.
    if (moveTween_) moveTween_->OnTimeReached(t, std::move(callback));
}

void FloatingTextBehavior::SetText(const std::string& text) {
    if (textRef) textRef->SetText(text);
}

void FloatingTextBehavior::Reset() {
    TweenExtensions::KillActive(scaleTween_);
    TweenExtensions::KillActive(moveTween_);
    // Keeps listeners of one use from firing in the next. OnDisable leaves them in place.
    OnAnimationCompleted.Clear();
}

void FloatingTextBehavior::OnDisable() {
    TweenExtensions::KillActive(scaleTween_);
    TweenExtensions::KillActive(moveTween_);
}

}  // namespace Tallowick
