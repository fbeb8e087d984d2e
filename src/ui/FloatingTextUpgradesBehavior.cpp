/*
 * Animates a container that pops from zero scale, moves by an offset and fades, while LateUpdate
 * can carry the whole object along with a target. The three tweens start together in Activate, and
 * the end of the move deactivates and detaches the object. FixToTarget sets the target for one
 * use: OnDisable stops the tweens and drops the follow flag.
 */
#include "ui/FloatingTextUpgradesBehavior.h"

#include "framework/tween/TransformTweenCases.h"
#include "framework/tween/TweenExtensions.h"
#include "framework/tween/UITweenCases.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace Tallowick {

void FloatingTextUpgradesBehavior::Activate(const std::string& text, Platform::Color color) {
    FloatingTextBaseBehavior::Activate(text, color);
    // With a container below this object, the local move here and the world position set in
    // LateUpdate add up instead of overwriting each other.
    Platform::Transform& container = containerTransform ? *containerTransform : transform();
    if (containerCanvasGroup) {
        // An earlier run leaves the alpha at 0 or part way.
        containerCanvasGroup->SetAlpha(1);
        fadeCase_ = UITweenCases::DOFade(*containerCanvasGroup, 0, fadeTime)->SetEasing(fadeEasing);
    }
    container.SetLocalScale({0, 0, 0});
    scaleCase_ =
        TransformTweenCases::DOScale(container, 1.0f, scaleTime)->SetCurveEasing(scaleAnimationCurve);
    container.SetLocalPosition({0, 0, 0});
    Platform::Handle<Platform::GameObject> self(&gameObject());
    moveCase_ =
        TransformTweenCases::DOLocalMove(container, offset, time)->SetEasing(easing)->OnComplete([self] {
            if (!self) return;
            self->SetActive(false);
            self->transform().SetParent(nullptr);
        });
}

void FloatingTextUpgradesBehavior::SetIconAndColor(const Platform::Sprite& icon, Platform::Color color) {
    if (!iconImage) return;
    iconImage->SetSprite(icon);
    iconImage->SetColor(color);
}

void FloatingTextUpgradesBehavior::FixToTarget(Platform::GameObject* target, Platform::Vector3 o) {
    targetTransform_ = target;
    targetOffset_ = o;
    fixToTarget_ = target != nullptr;
}

void FloatingTextUpgradesBehavior::LateUpdate(float) {
    if (!fixToTarget_) return;
    // A target that is gone gives null, and the text stays where it last was.
    if (Platform::GameObject* t = targetTransform_.Get())
        transform().SetPosition(t->transform().position() + targetOffset_);
}

void FloatingTextUpgradesBehavior::OnDisable() {
    for (auto* c : {&scaleCase_, &fadeCase_, &moveCase_})
        TweenExtensions::KillActive(*c);
    fixToTarget_ = false;
}

}  // namespace Tallowick
