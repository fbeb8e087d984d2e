/*
 * Checks how pools configured in a scene enter and leave the registry, and the free functions that
 * find a pool for a template and place a taken object. A holder registers its pools when it wakes
 * and destroys them together with its object, so their presence in PoolManager follows that
 * object's state. Destroyed objects are gone after the next frame, which is why the app is stepped
 * before the checks. Both suites run on the same fixture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PoolTestSupport.h"
#include "framework/pool/Pool.h"
#include "framework/pool/PoolExtensions.h"
#include "framework/pool/PoolManager.h"
#include "framework/pool/PoolSceneHolder.h"

using namespace Tallowick;
using namespace PoolTesting;
using Platform::GameObject;
using Platform::Vector3;

namespace {
using PoolSceneHolderTest = PoolFixture;
using PoolExtensionsTest = PoolFixture;

// The first pool has no name and is registered under its template's, Screw. The second is called
// Planks, unlike its template Plank, and is limited to one object.
std::vector<PoolSettings> TwoPools(Platform::Transform* container) {
    std::vector<PoolSettings> pools(2);
    pools[0].objectTemplate = MakeTemplate("Screw");
    pools[0].objectsContainer = container;
    pools[1].objectTemplate = MakeTemplate("Plank");
    pools[1].name = "Planks";
    pools[1].capSize = true;
    pools[1].maxSize = 1;
    return pools;
}
}  // namespace

TEST_F(PoolSceneHolderTest, RegistersWhenCreatedAndDestroysItsPoolsWithIt) {
    auto* scene = GameObject::Create("Pools");
    PoolMultipleSettings multiple;
    multiple.name = "Mixed";
    multiple.templates = {{MakeTemplate("A"), 1}};
    auto* holder = scene->AddComponent<PoolSceneHolder>(TwoPools(&scene->transform()), multiple);
    // The registry lists the pools in the order in which they were configured.
    EXPECT_EQ(PoolManager::Pools(),
              (std::vector<IPool*>{holder->pools()[0].get(), holder->pools()[1].get()}));
    EXPECT_FALSE(PoolManager::HasPool("Mixed")) << "the multiple pool is left to whoever uses it";
    ASSERT_NE(holder->poolMultiple(), nullptr);

    auto* screws = dynamic_cast<Pool*>(PoolManager::GetPoolByName("Screw"));
    ASSERT_NE(screws, nullptr);
    // Held by a handle because the object is destroyed below, and a raw pointer could not be asked
    // whether it is gone.
    Platform::Handle<GameObject> screw = screws->GetPooledObject();
    EXPECT_EQ(screw->parent(), scene);
    auto* planks = dynamic_cast<Pool*>(PoolManager::GetPoolByName("Planks"));
    ASSERT_NE(planks->GetPooledObject(), nullptr);
    EXPECT_EQ(planks->GetPooledObject(), nullptr) << "configured limit applies";

    auto* outside = GameObject::Create("Board");
    screw->transform().SetParent(&outside->transform());
    GameObject::Destroy(scene);
    app.Step(1.0f / 60);
    EXPECT_TRUE(PoolManager::Pools().empty());
    EXPECT_TRUE(screw.IsDestroyed()) << "cleared even when it had wandered out of the container";
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(PoolSceneHolderTest, InactiveHolderRegistersOnceItWakes) {
    auto* scene = GameObject::Create("Pools");
    // Made inactive before the holder is added; on an active object the holder would register at
    // once.
    scene->SetActive(false);
    scene->AddComponent<PoolSceneHolder>(TwoPools(nullptr));
    EXPECT_FALSE(PoolManager::HasPool("Screw"));
    scene->SetActive(true);
    EXPECT_TRUE(PoolManager::HasPool("Screw"));
    EXPECT_TRUE(PoolManager::HasPool("Planks"));
}

TEST_F(PoolSceneHolderTest, TwoHoldersWithTheSameNameShareNothing) {
    auto* first = GameObject::Create("First");
    first->AddComponent<PoolSceneHolder>(TwoPools(nullptr));
    auto* second = GameObject::Create("Second");
    auto* late = second->AddComponent<PoolSceneHolder>(TwoPools(nullptr));
    // Both names are taken, so the second holder owns its pools without having them registered.
    // When it goes, the registry has to compare the pool itself and not just its name.
    EXPECT_FALSE(late->pools()[0]->IsInited());
    GameObject::Destroy(second);
    app.Step(1.0f / 60);
    EXPECT_TRUE(PoolManager::HasPool("Screw"))
        << "the failed copies must not unregister the first holder's pools";
    EXPECT_TRUE(PoolManager::HasPool("Planks"));
}

TEST_F(PoolExtensionsTest, GetPoolFindsOrMakesAPoolForATemplate) {
    Pool existing(MakeTemplate("Screw"));
    // The lookup goes by the template's name: two templates made separately, both called Screw,
    // lead to the same pool.
    EXPECT_EQ(PoolExtensions::GetPool(MakeTemplate("Screw")), &existing);

    IPool* made = PoolExtensions::GetPool(MakeTemplate("Coin"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "Coin");
    EXPECT_EQ(PoolManager::GetPoolByName("Coin"), made);
    EXPECT_EQ(PoolExtensions::GetPool(MakeTemplate("Coin")), made) << "made once, then found";
    EXPECT_EQ(made->GetPooledObject()->name(), "Coin e0");
}

TEST_F(PoolExtensionsTest, SettersChainAfterATakeAndPassNullOn) {
    using namespace PoolExtensions;
    Pool pool(MakeTemplate("Screw"));
    auto* parent = GameObject::Create("Board");
    parent->transform().SetPosition({10, 0, 0});
    // Read from the inside out: the parent is set before the local position, which counts from it.
    // (1, 2, 3) under a parent at (10, 0, 0) gives the world position (11, 2, 3).
    GameObject* o = SetScale(
        SetLocalPosition(SetParent(pool.GetPooledObject(), &parent->transform()), {1, 2, 3}), {2, 2, 2});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->parent(), parent);
    EXPECT_EQ(o->transform().position(), Vector3(11, 2, 3));
    EXPECT_EQ(o->transform().localScale(), Vector3(2, 2, 2));
    SetPositionAndRotation(o, {0, 5, 0}, Platform::Quaternion::Euler(0, 0, 90));
    EXPECT_NEAR(o->transform().position().y, 5, 1e-5);
    EXPECT_NEAR(o->transform().eulerAngles().z, 90, 1e-3);
    SetLocalEulerAngles(o, {0, 0, 30});
    EXPECT_NEAR(o->transform().localEulerAngles().z, 30, 1e-3);
    SetEulerAngles(o, {0, 0, 45});
    EXPECT_NEAR(o->transform().eulerAngles().z, 45, 1e-3);
    // The world rotation is set last and replaces the local 10 degrees, so the angle ends at 0.
    SetRotation(SetLocalRotation(o, Platform::Quaternion::Euler(0, 0, 10)), Platform::Quaternion::Identity());
    EXPECT_NEAR(o->transform().eulerAngles().z, 0, 1e-3);
    SetPosition(o, {1, 1, 1});
    EXPECT_EQ(o->transform().position(), Vector3(1, 1, 1));

    // A take from a capped pool can be null. The setters hand null on, so a caller can chain them
    // and check once at the end.
    EXPECT_EQ(SetPosition(SetParent(nullptr, &parent->transform()), {1, 1, 1}), nullptr);
}
