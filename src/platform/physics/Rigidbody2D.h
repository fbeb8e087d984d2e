// A 2D rigid body: moved by the physics world, its pose written back to the object's transform.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Affine2D.h"
#include "platform/physics/PhysicsTypes.h"

class b2Body;

namespace Platform {

class PhysicsWorld;

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    // Kinematic, or back to dynamic.
    void SetKinematic(bool kinematic);
    // Off: the body and its colliders leave the world (no contacts, no queries) and keep their state.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Fixed mass (shapes only spread it) unless useAutoMass, which takes it from the colliders' densities.
    float mass() const;
    void SetMass(float mass);
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool on);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    // The body's pose (rotation in degrees); setting it moves the transform too.
    Vector2 position() const;
    float rotation() const;
    void SetPosition(Vector2 p);
    void SetRotation(float degrees);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // What Force-mode calls have gathered for the next step.
    Vector2 totalForce() const { return force_; }
    float totalTorque() const { return torque_; }
    void ResetForces();
    // Velocities, gathered forces and torque back to zero.
    void ResetMotion();

    bool IsAwake() const;
    void WakeUp();
    // In the world now: simulated, enabled and on an active object.
    bool isInWorld() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    friend class HingeJoint2D;

    void UpdateEnabled();
    void ApplyMass();            // after fixtures or settings changed
    void PullTransform();        // take the transform's pose if the game moved it
    void PushTransform();        // write the body's pose to the transform
    void ApplyGatheredForces();  // just before a step
    void ForgetWorld();

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    bool useAutoMass_ = false;
    bool freezeRotation_ = false;
    float mass_ = 1;
    float gravityScale_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    Vector2 pendingVelocity_;  // kept until the body exists
    float pendingAngularVelocity_ = 0;
    Vector2 force_;
    float torque_ = 0;

    b2Body* body_ = nullptr;
    int worldIndex_ = -1;
    Pose2D synced_;  // the transform's pose when the body last matched it
    // The body's pose at its last write to the transform; pushed_ is false until then.
    Vector2 pushedPosition_;
    float pushedAngle_ = 0;
    bool pushed_ = false;
};

}  // namespace Platform
