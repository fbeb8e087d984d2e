// Easing by an animation curve, read over the time range of its keys.
#pragma once

#include <utility>

#include "framework/tween/Ease.h"
#include "platform/util/AnimationCurve.h"

namespace Tallowick {

class AnimationCurveEasingFunction : public Ease::IEasingFunction {
public:
    explicit AnimationCurveEasingFunction(Platform::AnimationCurve curve)
        : curve_(std::move(curve)), lastKeyTime_(curve_.LastKeyTime()) {}

    float Interpolate(float p) const override { return curve_.Evaluate(p * lastKeyTime_); }
    const Platform::AnimationCurve& Curve() const { return curve_; }

private:
    Platform::AnimationCurve curve_;
    float lastKeyTime_;
};

}  // namespace Tallowick
