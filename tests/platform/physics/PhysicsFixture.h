// A headless App with a physics world, and builders for the bodies the physics tests use.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/loop/App.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace PhysicsTest {

using namespace Platform;

constexpr float FRAME = 1.0f / 60.0f;

class PhysicsFixture : public ::testing::Test {
protected:
    App app;
    PhysicsWorld world{app};

    static GameObject* Make(const std::string& name, Vector3 at, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
        if (parent)
            go->transform().SetLocalPosition(at);
        else
            go->transform().SetPosition(at);
        return go;
    }
    // A dynamic box body (the shape of a plank when long and thin).
    static Rigidbody2D* Box(const std::string& name, Vector3 at, Vector2 size,
                            RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        GameObject* go = Make(name, at);
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        go->AddComponent<BoxCollider2D>()->SetSize(size);
        return rb;
    }
    // A box with no body: fixed in place.
    static BoxCollider2D* StaticBox(const std::string& name, Vector3 at, Vector2 size) {
        auto* box = Make(name, at)->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }
    static CircleCollider2D* StaticCircle(const std::string& name, Vector3 at, float radius) {
        auto* c = Make(name, at)->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        return c;
    }
    void Run(float seconds) { app.StepSeconds(seconds, FRAME); }

    static Vector2 XY(const GameObject& go) {
        Vector3 p = go.transform().position();
        return {p.x, p.y};
    }
    static float ZDegrees(const GameObject& go) {
        float z = go.transform().eulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
};

}  // namespace PhysicsTest
