// Base of the 2D colliders: shapes on the body of the nearest Rigidbody2D up the tree, or fixed in place.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Affine2D.h"

class b2Body;
class b2Fixture;

namespace Platform {

class Rigidbody2D;
class PhysicsWorld;

// One convex piece in the collider's own space (offset included).
struct ColliderShape {
    static constexpr int MAX_VERTICES = 8;
    enum class Kind { Circle, Polygon } kind = Kind::Circle;
    Vector2 center;  // circle
    float radius = 0;
    int count = 0;  // polygon corners
    Vector2 points[MAX_VERTICES];
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    float density() const { return density_; }
    void SetDensity(float density);
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    int layer() const;
    // The body the shapes move with, or nullptr for a collider fixed in place.
    Rigidbody2D* attachedRigidbody() const { return attached_; }
    // World z of the object: front-to-back order of query results (smaller is nearer).
    float depth() const;
    // In the world now: enabled, on an active object, and its body simulated.
    bool isInWorld() const;
    bool OverlapPoint(Vector2 worldPoint);
    // Stable while the collider lives; orders equal-depth query results by creation.
    uint32_t id() const { return id_; }
    // The pieces as the world simulates them, in the frame of the body they are on (scale and offset
    // applied). Empty while the collider is not built.
    void BuiltShapes(std::vector<ColliderShape>& out) const;

protected:
    Collider2D();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The convex pieces in the collider's own space, offset applied.
    virtual void GetShapes(std::vector<ColliderShape>& out) const = 0;
    // Shape settings changed: rebuild the fixtures now.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    struct Placement {
        Rigidbody2D* body = nullptr;
        Pose2D frame;    // the body's frame in the world
        Affine2D local;  // collider space into the frame
    };
    Placement ComputePlacement(PhysicsWorld& world) const;
    void Build(PhysicsWorld& world);  // fixtures from the current placement
    void Teardown();                  // fixtures and own body gone
    void Sync(PhysicsWorld& world);   // follows moves, re-parenting and layer changes
    void ForgetWorld();               // the world went away first

    bool isTrigger_ = false;
    Vector2 offset_;
    float density_ = 1;
    float friction_ = 0.4f;
    float bounciness_ = 0;

    uint32_t id_;
    uint32_t generation_ = 0;  // counts enables; stale trigger reports are dropped
    int worldIndex_ = -1;
    int ignoreCount_ = 0;  // pairs in the world's ignore set
    bool built_ = false;
    int builtLayer_ = 0;
    Rigidbody2D* attached_ = nullptr;
    b2Body* body_ = nullptr;     // where the fixtures are
    b2Body* ownBody_ = nullptr;  // static body of a collider without a Rigidbody2D
    Affine2D builtLocal_;
    Pose2D ownPose_;  // where the own body was put
    std::vector<b2Fixture*> fixtures_;
};

}  // namespace Platform
