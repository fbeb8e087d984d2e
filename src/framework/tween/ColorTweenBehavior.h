// Animates a UI graphic's colour when its object is enabled.
#pragma once

#include "framework/tween/GraphicTweenCases.h"
#include "framework/tween/TweenBehavior.h"

namespace Tallowick {

// Supplies the parts of TweenBehavior that depend on the type, with a whole colour as the animated
// value.
class ColorTweenBehavior : public TweenBehavior<Platform::Graphic, Platform::Color> {
public:
    // Neither accessor checks targetComponent(), so the graphic must exist first.
    Platform::Color TargetValue() override { return targetComponent()->color(); }
    void SetTargetValue(Platform::Color v) override { targetComponent()->SetColor(v); }

protected:
    TweenCaseRef StartCase(Platform::Graphic& g, Platform::Color from, Platform::Color to) override {
        // Passes on both colours, so the start need not be the graphic's current one.
        return StartTweenCase<TweenCaseFrom<GraphicTweenCases::Color>>(duration, 0, false,
                                                                       UpdateMethod::Frame, g, from, to);
    }
};

}  // namespace Tallowick
