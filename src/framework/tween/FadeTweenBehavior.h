// Animates a UI group's alpha when its object is enabled.
#pragma once

#include "framework/tween/TweenBehavior.h"
#include "framework/tween/UITweenCases.h"

namespace Tallowick {

// Ties a canvas group's alpha to the shared tween behaviour: the accessors read and write it on
// the target component, and StartCase starts a fade between two given alphas over the inherited
// duration, undelayed and in scaled time.
class FadeTweenBehavior : public TweenBehavior<Platform::CanvasGroup, float> {
public:
    float TargetValue() override { return targetComponent()->alpha(); }
    void SetTargetValue(float v) override { targetComponent()->SetAlpha(v); }

protected:
    TweenCaseRef StartCase(Platform::CanvasGroup& g, float from, float to) override {
        return StartTweenCase<TweenCaseFrom<UITweenCases::Fade>>(duration, 0, false, UpdateMethod::Frame, g,
                                                                 from, to);
    }
};

}  // namespace Tallowick
