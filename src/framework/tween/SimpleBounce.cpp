/*
 * Plays a short scale bounce by sampling one curve per axis. Init stores the transform and a
 * handle to its object, Bounce replaces a running case with a new one, and each step of that case
 * reads the curves through a pointer back to the SimpleBounce. The case must therefore not outlive
 * its owner, which is why assignment and destruction kill it first.
 */
#include "framework/tween/SimpleBounce.h"

#include "framework/tween/TweenExtensions.h"
#include "platform/core/GameObject.h"

namespace Tallowick {

// The value runs from 0 to 1, so it serves directly as the curves' time parameter.
SimpleBounce::TweenCaseSimpleBounce::TweenCaseSimpleBounce(const SimpleBounce& bounce,
                                                           Platform::Transform& transform)
    : TweenCaseFunction(&bounce, 1.0f), transform_(&transform), startScale_(transform.localScale()) {
    startValue = 0.0f;
    parentObject = Platform::Handle<Platform::GameObject>(&transform.gameObject());
}

void SimpleBounce::TweenCaseSimpleBounce::Apply(float t) {
    auto axis = [t](const Platform::AnimationCurve& curve, float kept) {
        // Curve values are absolute scales, not multiples of the start scale.
        return curve.length() == 0 ? kept : curve.Evaluate(t);
    };
    transform_->SetLocalScale({axis(tweenObject->bounceScaleX, startScale_.x),
                               axis(tweenObject->bounceScaleY, startScale_.y),
                               axis(tweenObject->bounceScaleZ, startScale_.z)});
}

Platform::AnimationCurve SimpleBounce::DefaultCurve() {
    // Keys are time and scale: with the default duration of 0.2 the peak of 1.12 falls at 0.08 and
    // the dip to 0.97 at 0.15.
    return {{0, 1}, {0.4f, 1.12f}, {0.75f, 0.97f}, {1, 1}};
}

void SimpleBounce::TweenCaseSimpleBounce::Invoke(float) {
    Apply(startValue + (resultValue - startValue) * Interpolate(state));
}

void SimpleBounce::TweenCaseSimpleBounce::DefaultComplete() {
    Apply(resultValue);
}

SimpleBounce::SimpleBounce(const SimpleBounce& o)
    : bounceDuration(o.bounceDuration),
      bounceScaleX(o.bounceScaleX),
      bounceScaleY(o.bounceScaleY),
      bounceScaleZ(o.bounceScaleZ) {}

SimpleBounce& SimpleBounce::operator=(const SimpleBounce& o) {
    if (this != &o) {
        // Stops the running case before the curves it reads are replaced.
        Clear();
        bounceDuration = o.bounceDuration;
        bounceScaleX = o.bounceScaleX;
        bounceScaleY = o.bounceScaleY;
        bounceScaleZ = o.bounceScaleZ;
    }
    return *this;
}

SimpleBounce::~SimpleBounce() {
    Clear();
}

void SimpleBounce::Init(Platform::Transform& t) {
    transform = &t;
    owner_ = Platform::Handle<Platform::GameObject>(&t.gameObject());
}

void SimpleBounce::Bounce(TweenCase::Callback onComplete) {
    TweenExtensions::KillActive(bounceCase);
    bounceCase.Reset();
    // On this path onComplete is dropped without being called.
    if (!transform || !owner_) return;
    TweenCaseRef c = MakeTween<TweenCaseSimpleBounce>(*this, *transform);
    c->SetDuration(bounceDuration);
    c->SetUnscaledMode(false);
    c->SetUpdateMethod(UpdateMethod::Frame);
    // Linear keeps the timing entirely in the curves.
    c->SetEasing(Ease::Type::Linear);
    c->OnComplete(std::move(onComplete));
    bounceCase = c->StartTween();
}

void SimpleBounce::Clear() {
    TweenExtensions::KillActive(bounceCase);
    bounceCase.Reset();
}

}  // namespace Tallowick
