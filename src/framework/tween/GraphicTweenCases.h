// Value animations of a UI graphic's colour and alpha.
#pragma once

#include "framework/tween/PropertyTweenCase.h"
#include "platform/ui/Graphic.h"

namespace Tallowick {

// Supplies the colour and alpha animations of a graphic. Each property struct tells
// PropertyTweenCase how to read and write one value, and each factory passes its settings to
// StartTweenCase, which makes the case, configures it and starts it before returning.
struct GraphicTweenCases {
    struct ColorProperty {
        using Object = Platform::Graphic;
        using Value = Platform::Color;
        static Value Get(const Object& g) { return g.color(); }
        // Writes the whole colour, alpha included, so a colour case running beside a fade on the
        // same graphic competes with it for alpha.
        static void Set(Object& g, Value v) { g.SetColor(v); }
    };
    struct AlphaProperty {
        using Object = Platform::Graphic;
        using Value = float;
        static Value Get(const Object& g) { return g.color().a; }
        // Goes through SetAlpha, so a fade never hands back red, green or blue values it read
        // earlier.
        static void Set(Object& g, Value v) { g.SetAlpha(v); }
    };
    using Color = PropertyTweenCase<ColorProperty>;
    using Fade = PropertyTweenCase<AlphaProperty>;

    static TweenCaseRef DOColor(Platform::Graphic& graphic, Platform::Color resultValue, float time,
                                float delay = 0, bool unscaledTime = false,
                                UpdateMethod updateMethod = UpdateMethod::Frame) {
        return StartTweenCase<Color>(time, delay, unscaledTime, updateMethod, graphic, resultValue);
    }
    static TweenCaseRef DOFade(Platform::Graphic& graphic, float resultValue, float time, float delay = 0,
                               bool unscaledTime = false, UpdateMethod updateMethod = UpdateMethod::Frame) {
        return StartTweenCase<Fade>(time, delay, unscaledTime, updateMethod, graphic, resultValue);
    }
};

}  // namespace Tallowick
