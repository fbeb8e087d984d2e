// Floating text that pops in and then follows a scene object at an offset until unloaded.
#pragma once

#include "framework/tween/TweenCase.h"
#include "platform/core/Object.h"
#include "platform/util/AnimationCurve.h"
#include "ui/FloatingTextBaseBehavior.h"

namespace Platform {
class GameObject;
}

namespace Tallowick {

class FollowingTextBehavior : public FloatingTextBaseBehavior {
public:
    Platform::Text* floatingText = nullptr;
    float scaleTime = 0.3f;
    Platform::AnimationCurve scaleAnimationCurve = Platform::AnimationCurve::EaseInOut(0, 0, 1, 1);

    using FloatingTextBaseBehavior::Activate;
    // Without the using-declaration above, this overload would hide the base class's Activate.
    void Activate(Platform::GameObject* target, Platform::Vector3 offset);
    // Drops only the target: the text stays active at its last position, and a running pop goes
    // on.
    void Unload();
    // Null before the first Activate, after Unload, and once the target is gone.
    Platform::GameObject* followTransform() const { return followTransform_.Get(); }

protected:
    void Awake() override;
    void LateUpdate(float dt) override;
    void OnDisable() override;

private:
    // Final size of the pop; Awake replaces this with the object's own scale.
    Platform::Vector3 defaultScale_{1, 1, 1};
    Platform::Handle<Platform::GameObject> followTransform_;
    Platform::Vector3 followOffset_{};
    TweenCaseRef scaleCase_;
};

}  // namespace Tallowick
