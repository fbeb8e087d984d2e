// Floating text that pops in along a curve and drifts by an offset, then deactivates.
#pragma once

#include "framework/tween/Ease.h"
#include "framework/tween/TweenCase.h"
#include "framework/utils/Callbacks.h"
#include "platform/util/AnimationCurve.h"
#include "ui/FloatingTextBaseBehavior.h"

namespace Tallowick {

// Both animations start in Activate, so set the fields below before calling it.
class FloatingTextBehavior : public FloatingTextBaseBehavior {
public:
    // Added to the position the text has when activated.
    Platform::Vector3 offset{0, 1, 0};
    // Length of the move and, since its end deactivates the object, how long the text shows.
    float time = 1;
    Ease::Type easing = Ease::Type::QuadOut;
    // Runs alongside the move: by default the text has its full size after 0.3 of the 1 it lasts.
    float scaleTime = 0.3f;
    Platform::AnimationCurve scaleAnimationCurve = Platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Raised when the move ends, before the object deactivates; Reset removes its listeners.
    SimpleCallback OnAnimationCompleted;

    void Activate(const std::string& text, Platform::Color color) override;
    void AddOnTimeReached(float t, TweenCase::Callback callback);
    void SetText(const std::string& text);
    void Reset();
    Platform::Vector3 defaultScale() const { return defaultScale_; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    // The scale the text grows to, replaced in Awake by the object's own.
    Platform::Vector3 defaultScale_{1, 1, 1};
    TweenCaseRef scaleTween_;
    TweenCaseRef moveTween_;
};

}  // namespace Tallowick
