// The component form of a hinge pin; made on enable, removed on disable.
#include "platform/physics/HingeJoint2D.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace Platform {

// Both calls can follow OnDisable: a dead pin id and a negative worldIndex_ make them return
// early.
HingeJoint2D::~HingeJoint2D() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        w->DestroyPin(pin_);
        w->Unregister(*this);
    }
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* body) {
    if (connected_.Get() == body) return;
    // The old pin has to go first, because Pin() does nothing while pin_ is alive.
    Unpin();
    connected_ = Handle<Rigidbody2D>(body);
    if (isActiveAndEnabled()) Pin();
}

void HingeJoint2D::SetAnchor(Vector2 worldPoint) {
    anchor_ = worldPoint;
    // Only a live pin is moved at once; otherwise the anchor waits for the next Pin().
    if (isPinned()) {
        Unpin();
        Pin();
    }
}

// A pin that already exists stays where it is.
void HingeJoint2D::ClearAnchor() {
    anchor_.reset();
}

bool HingeJoint2D::isPinned() const {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->IsPinAlive(pin_);
}

void HingeJoint2D::OnEnable() {
    if (!PhysicsInternal::RequireWorld("HingeJoint2D")) return;
    // Registered before the first attempt, so that a pin that cannot be made yet is retried by the
    // world's SyncTransforms.
    PhysicsWorld::Current()->Register(*this);
    Pin();
}

void HingeJoint2D::OnDisable() {
    Unpin();
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Unregister(*this);
}

void HingeJoint2D::Pin() {
    PhysicsWorld* w = PhysicsWorld::Current();
    Rigidbody2D* body = connected_.Get();
    if (!w || !body || !body->body_ || w->IsPinAlive(pin_)) return;
    if (!body->isActiveAndEnabled()) return;  // tried again when the body is back
    Vector3 here = transform().position();
    pin_ = w->CreatePin(*body, anchor_ ? *anchor_ : Vector2{here.x, here.y});
}

void HingeJoint2D::Unpin() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->DestroyPin(pin_);
    pin_ = {};
}

// Also makes a new pin when the old one was destroyed along with its body, since its id is then
// stale.
void HingeJoint2D::Retry() {
    if (!pin_ || !isPinned()) Pin();
}

}  // namespace Platform
