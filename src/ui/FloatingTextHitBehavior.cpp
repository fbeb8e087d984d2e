/*
 * Plays the hit animation as a chain of tweens. Activate sets the large, tilted pose and starts a
 * wait; its callback starts turning and scaling together, and the end of the turn starts a second
 * wait that deactivates the object. With the default times that comes 0.1 + 0.3 + 0.3 = 0.7 after
 * Activate.
 */
#include "ui/FloatingTextHitBehavior.h"

#include "framework/tween/TransformTweenCases.h"
#include "framework/tween/Tween.h"
#include "framework/tween/TweenExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/util/Random.h"

namespace Tallowick {

using Platform::Vector3;

void FloatingTextHitBehavior::Awake() {
    // Read here and not in Activate, so that repeated runs start from the same size and do not
    // build on the enlarged one.
    defaultScale_ = transform().localScale();
}

void FloatingTextHitBehavior::Activate(const std::string& text, Platform::Color color) {
    FloatingTextBaseBehavior::Activate(text, color);
    // A reused object may still have tweens from its last run; they would fight over the pose set
    // below.
    OnDisable();
    Platform::Transform& t = transform();
    t.SetLocalScale(defaultScale_ * startScale);
    t.SetEulerAngles({70, 0, Platform::Random::value() < 0.5f ? -18.0f : 18.0f});
    Platform::Handle<Platform::GameObject> self(&gameObject());
    delayCase_ = Tween::DelayedCall(delay, [this, self] {
        if (!self) return;
        Platform::Transform& tr = transform();
        rotateCase_ = TransformTweenCases::DORotate(tr, Vector3{70, 0, 0}, time)
                          ->SetEasing(easing)
                          ->OnComplete([this, self] {
                              if (!self) return;
                              disableCase_ = Tween::DelayedCall(disableDelay, [self] {
                                  if (self) self->SetActive(false);
                              });
                          });
        scaleCase_ = TransformTweenCases::DOScale(tr, defaultScale_, scaleTime)->SetEasing(scaleEasing);
    });
}

void FloatingTextHitBehavior::OnDisable() {
    for (auto* c : {&delayCase_, &rotateCase_, &scaleCase_, &disableCase_})
        TweenExtensions::KillActive(*c);
}

}  // namespace Tallowick
