// Floating text with an icon that pops, fades and rises out of its container; it can ride on a target.
#pragma once

#include "framework/tween/Ease.h"
#include "framework/tween/TweenCase.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"
#include "platform/util/AnimationCurve.h"
#include "ui/FloatingTextBaseBehavior.h"

namespace Platform {
class CanvasGroup;
class GameObject;
class Image;
class Transform;
}  // namespace Platform

namespace Tallowick {

class FloatingTextUpgradesBehavior : public FloatingTextBaseBehavior {
public:
    // Null makes Activate animate this object's own transform.
    Platform::Transform* containerTransform = nullptr;
    // Without a group the text does not fade; the pop and the move still run.
    Platform::CanvasGroup* containerCanvasGroup = nullptr;
    Platform::Image* iconImage = nullptr;
    Platform::Text* floatingText = nullptr;
    Platform::Vector3 offset{0, 1, 0};
    // The end of the move deactivates the object, so a fadeTime or scaleTime above this is cut
    // short.
    float time = 1;
    Ease::Type easing = Ease::Type::QuadOut;
    float scaleTime = 0.3f;
    Platform::AnimationCurve scaleAnimationCurve = Platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float fadeTime = 1;
    Ease::Type fadeEasing = Ease::Type::QuadIn;

    void Activate(const std::string& text, Platform::Color color) override;
    void SetIconAndColor(const Platform::Sprite& icon, Platform::Color color);
    void FixToTarget(Platform::GameObject* target, Platform::Vector3 offset);
    // Tells whether a follow was asked for, not whether the target still exists: it stays true
    // after the target is gone, until OnDisable or FixToTarget with null.
    bool fixToTarget() const { return fixToTarget_; }

protected:
    void LateUpdate(float dt) override;
    void OnDisable() override;

private:
    // Holds the target's game object, not its transform, and is read only while fixToTarget_ is
    // set.
    Platform::Handle<Platform::GameObject> targetTransform_;
    Platform::Vector3 targetOffset_{};
    bool fixToTarget_ = false;
    TweenCaseRef scaleCase_, fadeCase_, moveCase_;
};

}  // namespace Tallowick
