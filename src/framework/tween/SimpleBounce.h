// A press bounce for buttons, tiles and message boxes: the scale follows three curves over a short time.
#pragma once

#include "framework/tween/TweenCase.h"
#include "framework/tween/TweenCaseFunction.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/util/AnimationCurve.h"

namespace Tallowick {

class SimpleBounce {
public:
    // Scale per axis over the bounce's time parameter 0..1.
    class TweenCaseSimpleBounce : public TweenCaseFunction<const SimpleBounce*, float> {
    public:
        TweenCaseSimpleBounce(const SimpleBounce& bounce, Platform::Transform& transform);
        bool Validate() override { return static_cast<bool>(parentObject); }
        void Invoke(float deltaTime) override;
        void DefaultComplete() override;

    private:
        void Apply(float t);
        Platform::Transform* transform_;
        Platform::Vector3 startScale_;  // what an axis without a curve keeps
    };

    // Past 1 and back to it, a little under and home: the bounce of a new SimpleBounce on X and Y.
    static Platform::AnimationCurve DefaultCurve();

    SimpleBounce() = default;
    // Copies the settings only; the copy has its own transform and case.
    SimpleBounce(const SimpleBounce& o);
    SimpleBounce& operator=(const SimpleBounce& o);
    // Kills a running bounce: the case reads this object's curves.
    ~SimpleBounce();

    void Init(Platform::Transform& transform);
    // Restarts the bounce; onComplete runs when it ends. Does nothing before Init or after the object is
    // gone.
    void Bounce(TweenCase::Callback onComplete = {});
    void Clear();
    const TweenCaseRef& BounceCase() const { return bounceCase; }

    float bounceDuration = 0.2f;
    // An empty curve leaves its axis as it was when the bounce started.
    Platform::AnimationCurve bounceScaleX = DefaultCurve();
    Platform::AnimationCurve bounceScaleY = DefaultCurve();
    Platform::AnimationCurve bounceScaleZ;

private:
    TweenCaseRef bounceCase;
    Platform::Transform* transform = nullptr;
    Platform::Handle<Platform::GameObject> owner_;
};

}  // namespace Tallowick
