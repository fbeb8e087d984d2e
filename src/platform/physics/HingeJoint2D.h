// A hinge pin as a component: while enabled it pins the connected body at one world point.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsTypes.h"

namespace Platform {

class Rigidbody2D;
class PhysicsWorld;

class HingeJoint2D : public Component {
public:
    ~HingeJoint2D() override;

    Rigidbody2D* connectedBody() const { return connected_.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    // Unset: the pin goes where this object is when the pin is made.
    void SetAnchor(Vector2 worldPoint);
    void ClearAnchor();
    // A pin holds the body now.
    bool isPinned() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    void Pin();
    void Unpin();
    void Retry();  // the body was not in the world when the pin was asked for

    Handle<Rigidbody2D> connected_;
    std::optional<Vector2> anchor_;
    PinId pin_;
    int worldIndex_ = -1;
};

}  // namespace Platform
