// Animates a UI rectangle's anchored position (3D) when its object is enabled.
#pragma once

#include "framework/tween/RectTransformTweenCases.h"
#include "framework/tween/TweenBehavior.h"

namespace Tallowick {

// Supplies the parts of TweenBehavior that depend on the type: reading the position, writing it
// and starting the tween.
class AnchoredPositionTweenBehavior : public TweenBehavior<Platform::RectTransform, Platform::Vector3> {
public:
    // Both accessors use targetComponent() unchecked, so the component must exist before either is
    // called.
    Platform::Vector3 TargetValue() override { return targetComponent()->anchoredPosition3D(); }
    void SetTargetValue(Platform::Vector3 v) override { targetComponent()->SetAnchoredPosition3D(v); }

protected:
    TweenCaseRef StartCase(Platform::RectTransform& r, Platform::Vector3 from,
                           Platform::Vector3 to) override {
        // Both ends are passed on, so the start need not be the current position.
        return StartTweenCase<TweenCaseFrom<RectTransformTweenCases::AnchoredPosition3D>>(
            duration, 0, false, UpdateMethod::Frame, r, from, to);
    }
};

}  // namespace Tallowick
