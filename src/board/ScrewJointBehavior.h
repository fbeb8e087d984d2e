// The pin inside a plank hole: a hinge from the world's fixed ground to the plank's body at the hole.
// The anchor is the physics world's static ground body, so no anchor body of its own is needed.
#pragma once

#include "platform/core/Component.h"

namespace Platform {
class HingeJoint2D;
class Rigidbody2D;
}  // namespace Platform

namespace Tallowick {

class ScrewJointBehavior : public Platform::Component {
public:
    void Init();
    void SetConnectedBody(Platform::Rigidbody2D* rb);
    // On: the plank is pinned where the hole is now. Off: the pin is gone.
    void EnableSimulation();
    void DisableSimulation();
    bool IsPinned() const;
    Platform::HingeJoint2D* Joint() const { return joint_; }

private:
    Platform::HingeJoint2D* joint_ = nullptr;
};

}  // namespace Tallowick
