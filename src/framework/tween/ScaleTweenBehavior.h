// Animates its object's local scale when the object is enabled.
#pragma once

#include "framework/tween/TransformTweenCases.h"
#include "framework/tween/TweenBehavior.h"

namespace Tallowick {

// Ties a transform's local scale to the shared tween behaviour: the accessors read and write it on
// the target component, and StartCase starts a scale animation between two given vectors over the
// inherited duration, with no delay, in scaled time and the frame phase.
class ScaleTweenBehavior : public TweenBehavior<Platform::Transform, Platform::Vector3> {
public:
    Platform::Vector3 TargetValue() override { return targetComponent()->localScale(); }
    void SetTargetValue(Platform::Vector3 v) override { targetComponent()->SetLocalScale(v); }

protected:
    TweenCaseRef StartCase(Platform::Transform& t, Platform::Vector3 from, Platform::Vector3 to) override {
        return StartTweenCase<TweenCaseFrom<TransformTweenCases::Scale>>(duration, 0, false,
                                                                         UpdateMethod::Frame, t, from, to);
    }
};

}  // namespace Tallowick
