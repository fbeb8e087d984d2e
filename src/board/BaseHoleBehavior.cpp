/*
 * Keeps a base hole's occupied flag and tells listeners whenever SetActive or Discard sets it,
 * even to the same value.
 */
#include "board/BaseHoleBehavior.h"

#include "leveldata/GameData.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CircleCollider2D.h"

namespace Tallowick {

void BaseHoleBehavior::Awake() {
    if (!circleCollider_) circleCollider_ = gameObject().GetComponent<Platform::CircleCollider2D>();
}

void BaseHoleBehavior::Init(const HoleData& data) {
    // Emptied first, so listeners from an earlier use hear nothing of this one; the flag below is
    // reset without a call.
    stateChanged_.Clear();
    transform().SetPosition({data.position.x, data.position.y, Z});
    isActive_ = false;
}

void BaseHoleBehavior::SetActive(bool isActive) {
    isActive_ = isActive;
    stateChanged_.Invoke(isActive);
}

void BaseHoleBehavior::Discard() {
    isActive_ = false;
    gameObject().SetActive(false);
    stateChanged_.Invoke(false);
}

float BaseHoleBehavior::ColliderRadius() const {
    return circleCollider_ ? circleCollider_->radius() : 0.0f;
}

// With a collider radius of 0.5 and a setting of 0.8 this gives 0.4; without a collider, 0.
float BaseHoleBehavior::PhysicsRadius() const {
    return ColliderRadius() * GameData::Current().holeVisibleAmountToEnableScrew;
}

}  // namespace Tallowick
