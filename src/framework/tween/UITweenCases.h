// Value animations of UI groups and layout: a group's alpha and a layout element's preferred height.
#pragma once

#include "framework/tween/PropertyTweenCase.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutElement.h"

namespace Tallowick {

// Each property struct names an object type and a value type and supplies static Get and Set;
// PropertyTweenCase is instantiated with it. Animating another float of a UI object takes a new
// property struct, an alias and a starter function.
struct UITweenCases {
    struct GroupAlphaProperty {
        using Object = Platform::CanvasGroup;
        using Value = float;
        static Value Get(const Object& g) { return g.alpha(); }
        static void Set(Object& g, Value v) { g.SetAlpha(v); }
    };
    struct PreferredHeightProperty {
        using Object = Platform::LayoutElement;
        using Value = float;
        static Value Get(const Object& e) { return e.preferredHeight(); }
        static void Set(Object& e, Value v) { e.SetPreferredHeight(v); }
    };
    using Fade = PropertyTweenCase<GroupAlphaProperty>;
    using PreferredHeight = PropertyTweenCase<PreferredHeightProperty>;

    // The case's state grows by deltaTime / duration, so with a duration of 0.5 a step of 0.1 adds
    // 0.2. A duration of zero finishes on the first step.
    static TweenCaseRef DOFade(Platform::CanvasGroup& group, float resultValue, float time, float delay = 0,
                               bool unscaledTime = false, UpdateMethod updateMethod = UpdateMethod::Frame) {
        return StartTweenCase<Fade>(time, delay, unscaledTime, updateMethod, group, resultValue);
    }
    static TweenCaseRef DOPreferredHeight(Platform::LayoutElement& element, float resultValue, float time,
                                          float delay = 0, bool unscaledTime = false,
                                          UpdateMethod updateMethod = UpdateMethod::Frame) {
        // The timing arguments come first; the element and the end value follow them, in that
        // order.
        return StartTweenCase<PreferredHeight>(time, delay, unscaledTime, updateMethod, element, resultValue);
    }
};

}  // namespace Tallowick
