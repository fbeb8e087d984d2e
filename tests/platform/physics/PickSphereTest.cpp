// The pointer's ray against pick spheres.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/loop/App.h"
#include "platform/physics/Physics3D.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace Platform;

// One line of sight, along z at x = 0, is tried against three spheres. The one on the ignored
// layer stands closest to the ray's start, so finding `near` shows the default mask at work, and
// `far` is made first so that creation order cannot give the right answer.
TEST(PickSphere, TheRayFindsTheNearestSphereOnTheMaskOnly) {
    App app;
    auto make = [](const char* name, Vector3 at, float r, int layer) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->SetLayer(layer);
        go->AddComponent<SphereCollider>()->SetRadius(r);
        return go;
    };
    GameObject* far = make("far", {0, 0, 1}, 0.3f, 0);
    GameObject* near = make("near", {0.1f, 0, 0}, 0.3f, 0);
    make("skipped", {0, 0, -1}, 0.3f, Physics2D::IGNORE_RAYCAST_LAYER);
    const Ray ray{{0, 0, -10}, {0, 0, 1}};
    RaycastHit hit;
    ASSERT_TRUE(Physics3D::Raycast(ray, hit));
    EXPECT_EQ(&hit.collider->gameObject(), near);
    // The ray passes 0.1 beside the centre, so it enters half a chord before z = 0, at about
    // -0.283.
    EXPECT_NEAR(hit.point.z, -std::sqrt(0.09f - 0.01f), 1e-4f);
    near->SetActive(false);
    ASSERT_TRUE(Physics3D::Raycast(ray, hit));
    EXPECT_EQ(&hit.collider->gameObject(), far);
    EXPECT_FALSE(Physics3D::Raycast({{0.5f, 0, -10}, {0, 0, 1}}, hit)) << "beside every sphere";
    EXPECT_TRUE(Physics3D::Raycast({{0, 0, 1}, {0, 0, 1}}, hit)) << "starting inside counts";
    EXPECT_FLOAT_EQ(hit.distance, 0);
}

}  // namespace
