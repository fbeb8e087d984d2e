// Value animations of a UI rectangle's anchored position (2D, 3D, or a graphic's own rectangle).
#pragma once

#include "framework/tween/PropertyTweenCase.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Tallowick {

// Animates where a UI rectangle is anchored, with one property struct for the 2D position and one
// for the 3D position. The factories share a name, so the argument types choose the property. The
// graphic overload looks up the rectangle and forwards to the 2D factory. Each started case reads
// its start position when it is made, before any delay has passed.
struct RectTransformTweenCases {
    struct AnchoredPositionProperty {
        using Object = Platform::RectTransform;
        using Value = Platform::Vector2;
        static Value Get(const Object& r) { return r.anchoredPosition(); }
        static void Set(Object& r, Value v) { r.SetAnchoredPosition(v); }
    };
    // Has no Lerp of its own, like the 2D property, so PropertyLerp blends it as a + (b - a) * t
    // and an overshooting easing carries the position past its target.
    struct AnchoredPosition3DProperty {
        using Object = Platform::RectTransform;
        using Value = Platform::Vector3;
        static Value Get(const Object& r) { return r.anchoredPosition3D(); }
        static void Set(Object& r, Value v) { r.SetAnchoredPosition3D(v); }
    };
    using AnchoredPosition = PropertyTweenCase<AnchoredPositionProperty>;
    using AnchoredPosition3D = PropertyTweenCase<AnchoredPosition3DProperty>;

    static TweenCaseRef DOAnchoredPosition(Platform::RectTransform& rect, Platform::Vector2 resultValue,
                                           float time, float delay = 0, bool unscaledTime = false,
                                           UpdateMethod updateMethod = UpdateMethod::Frame) {
        return StartTweenCase<AnchoredPosition>(time, delay, unscaledTime, updateMethod, rect, resultValue);
    }
    // Chosen by a Vector3 result; a Vector2 result picks the 2D overload above.
    static TweenCaseRef DOAnchoredPosition(Platform::RectTransform& rect, Platform::Vector3 resultValue,
                                           float time, float delay = 0, bool unscaledTime = false,
                                           UpdateMethod updateMethod = UpdateMethod::Frame) {
        return StartTweenCase<AnchoredPosition3D>(time, delay, unscaledTime, updateMethod, rect, resultValue);
    }
    // On the graphic's own rectangle; null when it has none.
    static TweenCaseRef DOAnchoredPosition(Platform::Graphic& graphic, Platform::Vector2 resultValue,
                                           float time, float delay = 0, bool unscaledTime = false,
                                           UpdateMethod updateMethod = UpdateMethod::Frame) {
        Platform::RectTransform* r = graphic.rectTransform();
        // No case is made here, so a caller that chains onto the returned reference has to test it
        // first.
        if (!r) return nullptr;
        // The Vector2 result selects the 2D rectangle overload, so this does not call itself.
        return DOAnchoredPosition(*r, resultValue, time, delay, unscaledTime, updateMethod);
    }
};

}  // namespace Tallowick
