// A physics world owned by one object alone: no scene objects, no current world, nothing shared between
// worlds, so that several can step at once, each on its own thread. It steps the same solver with the same
// settings as PhysicsWorld; bodies and pins are numbered in the order they were added.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/Math.h"
#include "platform/physics/Collider2D.h"

namespace Platform {

class SimWorld {
public:
    enum class Motion { Static, Kinematic, Dynamic };
    // Bodies collide within their group; a body of SHARED_GROUP meets every group but its own.
    static constexpr int SHARED_GROUP = -1;

    struct Body {
        Motion motion = Motion::Dynamic;
        Vector2 position;
        float angle = 0;  // radians
        Vector2 velocity;  // of the centre of mass, as Velocity reads it
        float angularVelocity = 0;  // radians per second
        // A fixed mass spread as the shapes spread it (as Rigidbody2D without auto mass does).
        float mass = 1;
        float gravityScale = 1;
        float linearDamping = 0;
        float angularDamping = 0.05f;
        float friction = 0.4f;
        float restitution = 0;
        int group = 0;
    };

    SimWorld(Vector2 gravity, int velocityIterations, int positionIterations);
    ~SimWorld();
    SimWorld(const SimWorld&) = delete;
    SimWorld& operator=(const SimWorld&) = delete;

    // Shapes in the body's own frame; pieces Box2D cannot hold are left out. The body's number.
    int AddBody(const Body& body, std::span<const ColliderShape> shapes);
    void RemoveBody(int body);
    bool Exists(int body) const;

    void SetMotion(int body, Motion motion);
    Motion GetMotion(int body) const;
    Vector2 Position(int body) const;
    float Angle(int body) const;
    Vector2 Velocity(int body) const;
    float AngularVelocity(int body) const;
    void SetPose(int body, Vector2 position, float angle);
    void SetVelocity(int body, Vector2 velocity, float angularVelocity);
    // Applied over the next step only.
    void AddTorque(int body, float torque);
    bool IsAwake(int body) const;
    // Puts the body to sleep now, as the solver does after a rest; a touch, a pin or a push wakes it.
    void Sleep(int body);
    // Takes effect on touching pairs at the next step.
    void IgnorePair(int a, int b, bool ignore);

    // A hinge holding the body at a world point; the pin's number.
    int Pin(int body, Vector2 worldPoint);
    void Unpin(int pin);

    void Step(float dt);

    // The query test of PhysicsWorld::OverlapCircleAll, on one body's shapes.
    bool OverlapsCircle(int body, Vector2 center, float radius) const;
    // Whether any shape of the body reaches into the box.
    bool OverlapsBox(int body, Vector2 min, Vector2 max) const;
    // How far the body's shapes reach from its origin.
    float Reach(int body) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Platform
