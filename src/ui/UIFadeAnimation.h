// Fade of one group opacity in or out, in real time.
#pragma once

#include "framework/tween/TweenCase.h"

namespace Platform {
class CanvasGroup;
}

namespace Tallowick {

// Points to the group without owning it and tracks one fade at a time: a new Show or Hide kills
// the one before.
class UIFadeAnimation {
public:
    UIFadeAnimation() = default;
    explicit UIFadeAnimation(Platform::CanvasGroup* group) : fadeCanvasGroup(group) {}

    void Show(float duration = 0.3f, float delay = 0, bool immediately = false,
              TweenCase::Callback onCompleted = {});
    void Hide(float duration = 0.3f, float delay = 0, bool immediately = false,
              TweenCase::Callback onCompleted = {});
    const TweenCaseRef& fadeTweenCase() const { return fadeTweenCase_; }

    // May be null: Show and Hide then only run onCompleted.
    Platform::CanvasGroup* fadeCanvasGroup = nullptr;

private:
    void Run(float from, float to, float duration, float delay, bool immediately,
             TweenCase::Callback onCompleted);
    // Kept so the next Run can stop this fade.
    TweenCaseRef fadeTweenCase_;
};

}  // namespace Tallowick
