// Pop-in and pop-out of one UI rectangle: past a multiplier and back to 1, or up to it and down to 0.
#pragma once

#include "framework/tween/TweenCase.h"

namespace Platform {
class RectTransform;
}

namespace Tallowick {

class UIScaleAnimation {
public:
    UIScaleAnimation() = default;
    explicit UIScaleAnimation(Platform::RectTransform* rect) : rect(rect) {}

    void Show(float scaleMultiplier = 1.1f, float duration = 0.3f, float delay = 0, bool immediately = false,
              TweenCase::Callback onCompleted = {});
    void Hide(float scaleMultiplier = 1.1f, float duration = 0.3f, float delay = 0, bool immediately = false,
              TweenCase::Callback onCompleted = {});

    Platform::RectTransform* RectTransform() const { return rect; }
    const TweenCaseRef& scaleTweenCase() const { return scaleTweenCase_; }

    Platform::RectTransform* rect = nullptr;

private:
    TweenCaseRef scaleTweenCase_;
};

}  // namespace Tallowick
