// A named easing curve from the start-up settings, looked up by the hash of its name.
#pragma once

#include <string>
#include <utility>

#include "framework/tween/Ease.h"
#include "platform/util/AnimationCurve.h"

namespace Tallowick {

class CustomEasingFunction : public Ease::IEasingFunction {
public:
    CustomEasingFunction() = default;
    CustomEasingFunction(std::string name, Platform::AnimationCurve curve)
        : name(std::move(name)), easingCurve(std::move(curve)) {
        Init();
    }

    // Caches the time of the last key; the curve is read over 0..that time.
    void Init() { lastKeyTime_ = easingCurve.LastKeyTime(); }
    float Interpolate(float p) const override { return easingCurve.Evaluate(p * lastKeyTime_); }

    const std::string& Name() const { return name; }

    std::string name;
    Platform::AnimationCurve easingCurve;

private:
    float lastKeyTime_ = 0;
};

}  // namespace Tallowick
