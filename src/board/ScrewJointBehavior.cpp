/*
 * Finds the hinge on its own object when first needed and switches it on and off to pin or free a
 * plank; without a hinge the calls do nothing.
 */
#include "board/ScrewJointBehavior.h"

#include "platform/core/GameObject.h"
#include "platform/physics/HingeJoint2D.h"

namespace Tallowick {

void ScrewJointBehavior::Init() {
    if (!joint_) joint_ = gameObject().GetComponent<Platform::HingeJoint2D>();
}

void ScrewJointBehavior::SetConnectedBody(Platform::Rigidbody2D* rb) {
    Init();
    if (joint_) joint_->SetConnectedBody(rb);
}

void ScrewJointBehavior::EnableSimulation() {
    Init();
    if (!joint_) return;
    // Dropped before the hinge is enabled, so the pin takes hold where the hole is now and not at
    // an earlier place.
    joint_->ClearAnchor();
    joint_->SetEnabled(true);
}

void ScrewJointBehavior::DisableSimulation() {
    Init();
    if (joint_) joint_->SetEnabled(false);
}

bool ScrewJointBehavior::IsPinned() const {
    return joint_ && joint_->enabled() && joint_->isPinned();
}

}  // namespace Tallowick
