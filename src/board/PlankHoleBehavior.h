// A hole in a plank: moves with it, and pins it to a screw that passes through.
#pragma once

#include "board/HoleBehavior.h"
#include "platform/core/Object.h"

namespace Platform {
class SpriteRenderer;
class Collider2D;
class CircleCollider2D;
}  // namespace Platform

namespace Tallowick {

class PlankBehavior;
class ScrewJointBehavior;

class PlankHoleBehavior : public HoleBehavior {
public:
    static constexpr float Z_OFFSET = -0.005f;

    void Init(PlankBehavior* plank);
    // A screw with this collider now passes through the hole at screwPos.
    void ActivateJoint(Platform::Collider2D* collider, Platform::Vector3 screwPos);
    void DisableJoint(Platform::Collider2D* collider, bool tellPlank);
    void Discard() override;

    PlankBehavior* Plank() const;
    ScrewJointBehavior* Joint() const { return jointBehavior_; }
    Platform::SpriteRenderer* OutlineSprite() const { return outlineSprite_; }
    Platform::CircleCollider2D* Collider() const { return collider_; }

protected:
    void Awake() override;

private:
    void Fetch();

    Platform::SpriteRenderer* outlineSprite_ = nullptr;
    Platform::CircleCollider2D* collider_ = nullptr;
    ScrewJointBehavior* jointBehavior_ = nullptr;
    Platform::Handle<PlankBehavior> plank_;
};

}  // namespace Tallowick
