/*
 * Checks the pool for a single template together with PoolManager, the registry that finds pools
 * by name. An object is free when it is itself inactive, so deactivating it gives it back; a take
 * scans from the oldest entry and makes a new object if none is free and the limit allows. Pools
 * given a template directly register on construction, those built from PoolSettings on first use,
 * and a failed one tries again at its next use. Objects passed to Destroy are gone after a frame,
 * hence the app.Step calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PoolTestSupport.h"
#include "framework/pool/Pool.h"
#include "framework/pool/PoolGeneric.h"
#include "framework/pool/PoolManager.h"
#include "platform/core/Scene.h"

using namespace Tallowick;
using namespace PoolTesting;
using Platform::GameObject;

namespace {

using PoolTest = PoolFixture;

// Entries of destroyed objects stay in the list, so a handle has to be tested before its name is
// read.
std::vector<std::string> Names(const Pool& pool) {
    std::vector<std::string> names;
    for (auto& h : pool.PooledObjects())
        names.push_back(h ? h->name() : "(gone)");
    return names;
}

// Built from settings, so such a pool registers with its first take and not on construction.
PoolSettings Capped(std::string name, int maxSize) {
    PoolSettings s;
    s.objectTemplate = MakeTemplate(std::move(name));
    s.capSize = true;
    s.maxSize = maxSize;
    return s;
}

}  // namespace

TEST_F(PoolTest, MakesNamedObjectsAndReusesTheOldestFreeOne) {
    Pool pool(MakeTemplate("Screw"));
    EXPECT_EQ(pool.Name(), "Screw");
    // maxSize has a value here but sets no limit while CapSize is false: an uncapped pool further
    // down grows to 20 objects.
    EXPECT_EQ(pool.MaxSize(), 10);
    EXPECT_FALSE(pool.CapSize());
    GameObject* e0 = pool.GetPooledObject();
    GameObject* e1 = pool.GetPooledObject();
    GameObject* e2 = pool.GetPooledObject();
    EXPECT_EQ(Names(pool), (std::vector<std::string>{"Screw e0", "Screw e1", "Screw e2"}));
    EXPECT_TRUE(e0->activeSelf() && e1->activeSelf() && e2->activeSelf());

    e1->SetActive(false);
    EXPECT_EQ(pool.GetPooledObject(), e1);
    EXPECT_TRUE(e1->activeSelf());
    EXPECT_EQ(pool.PooledObjects().size(), 3u);

    // Given back in the order e2, e0, yet e0 is taken first: the place in the list decides, not
    // the time of return.
    e2->SetActive(false);
    e0->SetActive(false);
    EXPECT_EQ(pool.GetPooledObject(), e0) << "the scan starts at the oldest object";
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

TEST_F(PoolTest, FreeMeansInactiveSelfEvenUnderAnInactiveParent) {
    Pool pool(MakeTemplate("Screw"));
    GameObject* busy = pool.GetPooledObject();
    auto* hidden = GameObject::Create("hidden");
    // Under an inactive parent the object's own switch stays on. Going by the hierarchy would hand
    // out an object that its user has merely hidden.
    busy->transform().SetParent(&hidden->transform());
    hidden->SetActive(false);
    EXPECT_NE(pool.GetPooledObject(), busy) << "inactive in the hierarchy is not free";
}

TEST_F(PoolTest, CappedPoolAnswersNullWhenEveryObjectIsBusy) {
    Pool pool(Capped("Screw", 2));
    GameObject* a = pool.GetPooledObject();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(pool.GetPooledObject(), nullptr);
    EXPECT_EQ(pool.GetPooledObject(), nullptr);
    EXPECT_EQ(pool.PooledObjects().size(), 2u);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0) << "a busy capped pool is not an error";
    a->SetActive(false);
    EXPECT_EQ(pool.GetPooledObject(), a);
}

TEST_F(PoolTest, CreatePoolObjectsPrewarmsInactiveObjectsUpToTheCount) {
    Pool pool(MakeTemplate("Screw"));
    pool.GetPooledObject();
    // The count is a total that includes busy objects: one exists already, so two are added.
    pool.CreatePoolObjects(3);
    ASSERT_EQ(pool.PooledObjects().size(), 3u);
    EXPECT_TRUE(pool.PooledObjects()[0]->activeSelf());
    EXPECT_FALSE(pool.PooledObjects()[1]->activeSelf());
    EXPECT_FALSE(pool.PooledObjects()[2]->activeSelf());
    pool.CreatePoolObjects(2);
    EXPECT_EQ(pool.PooledObjects().size(), 3u) << "never shrinks, never overshoots";
    // AddObjectToPool makes a new object even though two are free. Its number is the length of the
    // list before adding, here 3.
    EXPECT_EQ(pool.AddObjectToPool(true)->name(), "Screw e3");
}

TEST_F(PoolTest, ObjectsMadeInactiveWakeWhenFirstTaken) {
    // Counts its Awake calls through a pointer, so the test can see when objects that were made
    // inactive first wake.
    struct Waker : Platform::Component {
        int* awakes;
        explicit Waker(int* a) : awakes(a) {}
        void Awake() override { ++*awakes; }
    };
    // Declared before the pool, so the counter outlives the objects' template, which refers to it.
    int awakes = 0;
    Pool pool(Platform::Template("Waker", [&] {
        auto o = std::make_unique<GameObject>("");
        o->AddComponent<Waker>(&awakes);
        return o;
    }));
    pool.CreatePoolObjects(2);
    // Awake waits until an object is first activated. Two are prewarmed and asleep; the take wakes
    // one, so the count goes from 0 to 1.
    EXPECT_EQ(awakes, 0);
    pool.GetPooledObject();
    EXPECT_EQ(awakes, 1) << "the taker's Init can rely on Awake having run";
}

TEST_F(PoolTest, DuplicateNameFailsEveryTimeUntilTheNameIsFree) {
    const std::string exists =
        "[Pool]: Pool initialization failed. A pool with the name 'Screw' already exists in the PoolManager. "
        "Please use a unique name for each pool to avoid conflicts.";
    Pool first(MakeTemplate("Screw"));
    // The id 1 tells this pool's objects from those of the first, which is checked at the end.
    Pool second(MakeTemplate("Screw", 1));
    EXPECT_EQ(Errors(exists), 1);
    EXPECT_FALSE(second.IsInited());
    EXPECT_EQ(second.GetPooledObject(), nullptr);
    second.CreatePoolObjects(3);
    // One error each from the construction, the take and the prewarming makes three.
    EXPECT_EQ(Errors(exists), 3) << "each use tries to register again";
    EXPECT_TRUE(second.PooledObjects().empty());
    EXPECT_EQ(PoolManager::GetPoolByName("Screw"), &first);

    // Destroying the failed one must leave the registered pool of that name alone.
    PoolManager::DestroyPool(&second);
    EXPECT_EQ(PoolManager::GetPoolByName("Screw"), &first);

    PoolManager::DestroyPool(&first);
    // Nothing registers the second pool explicitly: the take does it, now that the name has been
    // given up.
    GameObject* o = second.GetPooledObject();
    ASSERT_NE(o, nullptr) << "the name is free again";
    EXPECT_EQ(o->GetComponent<Origin>()->templateId, 1);
    EXPECT_EQ(PoolManager::GetPoolByName("Screw"), &second);
}

TEST_F(PoolTest, DestroyedPoolCanBeMadeAgainUnderTheSameName) {
    // Held by a pointer so that it can be deleted at a chosen moment, after the new pool has taken
    // over the name.
    auto old = std::make_unique<Pool>(MakeTemplate("Screw"));
    Platform::Handle<GameObject> oldObject = old->GetPooledObject();
    PoolManager::DestroyPool(old.get());
    EXPECT_FALSE(PoolManager::HasPool("Screw"));
    EXPECT_TRUE(old->PooledObjects().empty());
    app.Step(1.0f / 60);
    EXPECT_TRUE(oldObject.IsDestroyed()) << "Clear destroys the objects";

    Pool fresh(MakeTemplate("Screw"));
    // Numbering follows the pool's own list, so a new pool starts at e0 whatever an earlier one of
    // that name had made.
    EXPECT_EQ(fresh.GetPooledObject()->name(), "Screw e0");
    old.reset();  // the old pool going away must not unregister the new one
    EXPECT_EQ(PoolManager::GetPoolByName("Screw"), &fresh);
    EXPECT_EQ(PoolManager::Pools(), (std::vector<IPool*>{&fresh}));
}

TEST_F(PoolTest, PoolObjectGoingAwayUnregistersItself) {
    {
        // The block ends the pool's life while the manager runs on. The registry keeps plain
        // pointers, so the destructor has to take this one out, or Unload would call into a dead
        // pool.
        Pool scoped(MakeTemplate("Screw"));
        EXPECT_TRUE(PoolManager::HasPool("Screw"));
    }
    EXPECT_FALSE(PoolManager::HasPool("Screw"));
    PoolManager::Unload();  // nothing dangling to call into
}

TEST_F(PoolTest, RegistrationErrorsNameTheProblem) {
    // Without a name of its own the pool uses the template's; as that is empty too, there is
    // nothing to register it under.
    Pool unnamed(MakeTemplate(""));
    EXPECT_EQ(
        Errors("[Pool]: Pool initialization failed. A unique name (ID) must be provided. Please ensure the "
               "'name' field is not empty before proceeding."),
        1);
    Pool noTemplate(Platform::Template(), "Planks");
    EXPECT_EQ(Errors("[Pool] Pool initialization failed. The pool 'Planks' has no template attached."), 1);
    EXPECT_EQ(noTemplate.GetPooledObject(), nullptr);
    EXPECT_FALSE(PoolManager::HasPool("Planks"));

    // The missing component is found at registration, before any take, by looking at a copy built
    // from the template.
    PoolGeneric<Sparkle> noComponent(MakeTemplate("Screw"));
    EXPECT_EQ(
        Errors("[Pool] Pool initialization failed. Component 'Sparkle' is not attached to the template of "
               "pool 'Screw'."),
        1);
    EXPECT_EQ(noComponent.GetPooledComponent(), nullptr);
    EXPECT_FALSE(PoolManager::HasPool("Screw"));
    EXPECT_EQ(app.scenes().activeScene()->roots().size(), 0u) << "the probe copy never enters the scene";
}

TEST_F(PoolTest, RegistryLookupErrors) {
    Pool pool(MakeTemplate("Screw"));
    // Settings keep this pool unregistered until its first use, so that AddPool is the call that
    // meets the taken name.
    PoolSettings settings;
    settings.objectTemplate = MakeTemplate("Screw");
    Pool other(settings);  // configured, not yet registered
    EXPECT_FALSE(PoolManager::AddPool(&other));
    EXPECT_EQ(Errors("[Pool] Adding a new pool failed. Name \"Screw\" already exists."), 1);
    EXPECT_EQ(PoolManager::GetPoolByName("Screw"), &pool);
    EXPECT_EQ(PoolManager::GetPoolByName("Nope"), nullptr);
    EXPECT_EQ(Errors("[Pool] Not found pool with name: 'Nope'"), 1);
    EXPECT_TRUE(PoolManager::PoolExists("Screw"));
    // Names are compared with their case: screw is not Screw.
    EXPECT_FALSE(PoolManager::HasPool("screw"));
    EXPECT_EQ(PoolManager::FormatName("Plank", 12), "Plank e12");
}

TEST_F(PoolTest, ExternallyDestroyedObjectsAreReportedSkippedAndKept) {
    Pool pool(MakeTemplate("Screw"));
    GameObject* e0 = pool.GetPooledObject();
    GameObject* e1 = pool.GetPooledObject();
    GameObject::Destroy(e0);
    app.Step(1.0f / 60);

    GameObject* e2 = pool.GetPooledObject();
    // The scan reports the lost e0, passes the busy e1 and then makes a third object.
    EXPECT_EQ(Errors(DESTROYED_SCREW), 1);
    EXPECT_EQ(e2->name(), "Screw e2") << "indices keep counting the lost entry, so names stay unique";
    EXPECT_EQ(pool.PooledObjects().size(), 3u);

    // Queued for destruction this frame counts as gone already: handing it out would dangle next frame.
    e1->SetActive(false);
    GameObject::Destroy(e1);
    GameObject* next = pool.GetPooledObject();
    EXPECT_NE(next, e1);
    // The second scan meets two lost entries, e0 and e1, and reports both: 1 + 2 = 3. The errors
    // count per scan, so an entry already reported is reported again.
    EXPECT_EQ(Errors(DESTROYED_SCREW), 3);

    log.Clear();
    pool.ReturnToPoolEverything(true);
    pool.Clear();
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0) << "returning and clearing skip the lost ones quietly";
    app.Step(1.0f / 60);
}

TEST_F(PoolTest, LostObjectsDoNotUseUpACappedPool) {
    Pool pool(Capped("Screw", 2));
    // The list ends up with one lost and one busy object. The limit of 2 therefore still allows
    // one more, which makes three entries; then two live objects are busy and the last take
    // answers null.
    GameObject::Destroy(pool.GetPooledObject());
    pool.GetPooledObject();
    app.Step(1.0f / 60);
    EXPECT_NE(pool.GetPooledObject(), nullptr) << "only live objects count toward maxSize";
    EXPECT_EQ(pool.GetPooledObject(), nullptr);
}

TEST_F(PoolTest, ContainerHoldsNewObjectsAndTakesThemBack) {
    auto* container = GameObject::Create("Screws");
    Pool pool(MakeTemplate("Screw"), &container->transform());
    EXPECT_EQ(pool.ObjectsContainer(), &container->transform());
    GameObject* o = pool.GetPooledObject();
    EXPECT_EQ(o->parent(), container);

    auto* board = GameObject::Create("Board");
    o->transform().SetParent(&board->transform());
    o->transform().SetLocalPosition({3, 4, 0});
    pool.ReturnToPoolEverything(false);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->parent(), board) << "without resetParent the parent stays";
    EXPECT_EQ(o->transform().localPosition(), Platform::Vector3(3, 4, 0)) << "state is kept between uses";

    // The object is already inactive from the call before. Resetting the parent reaches free
    // objects too, not just those being returned now.
    pool.ReturnToPoolEverything(true);
    EXPECT_EQ(o->parent(), container);
}

TEST_F(PoolTest, PoolsWithoutContainerReturnToTheDefaultOne) {
    Pool pool(MakeTemplate("Screw"));
    GameObject* o = pool.GetPooledObject();
    EXPECT_EQ(o->parent(), nullptr);
    auto* board = GameObject::Create("Board");
    o->transform().SetParent(&board->transform());

    pool.ReturnToPoolEverything(true);
    EXPECT_EQ(o->parent(), nullptr) << "no default container: back to the top level";

    auto* fallback = GameObject::Create("Pooled");
    // The default container is looked up when objects are returned: the pool was made before it
    // was set and still uses it.
    PoolManager::SetDefaultContainer(&fallback->transform());
    o->transform().SetParent(&board->transform());
    pool.ReturnToPoolEverything(true);
    EXPECT_EQ(o->parent(), fallback);
}

TEST_F(PoolTest, DestroyedContainerLosesItsObjectsButThePoolGoesOn) {
    auto* container = GameObject::Create("Screws");
    Pool pool(MakeTemplate("Screw"), &container->transform());
    pool.CreatePoolObjects(2);
    // The two prewarmed objects are children of the container and are destroyed with it. Their
    // entries stay, so the next object is named e2 and its take reports two errors.
    GameObject::Destroy(container);
    app.Step(1.0f / 60);
    EXPECT_EQ(pool.ObjectsContainer(), nullptr);

    GameObject* o = pool.GetPooledObject();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->parent(), nullptr) << "new objects go to the top level";
    EXPECT_EQ(o->name(), "Screw e2");
    EXPECT_EQ(Errors(DESTROYED_SCREW), 2);
    EXPECT_TRUE(log.Contains(
        "[Pool]: The objects container of pool 'Screw' was destroyed; new objects go to the top level.",
        Platform::LogLevel::Warning));
    // No object is free, so this take makes another one and passes the missing container again;
    // the count of warnings must stay at 1.
    pool.GetPooledObject();
    int warnings = log.Count(Platform::LogLevel::Warning);
    EXPECT_EQ(warnings, 1) << "said once, not on every object";

    pool.ReturnToPoolEverything(true);
    EXPECT_EQ(o->parent(), nullptr);
    EXPECT_FALSE(o->activeSelf());
}

TEST_F(PoolTest, UnloadReturnsEveryPoolsObjectsUnderTheirContainers) {
    auto* screws = GameObject::Create("Screws");
    auto* fallback = GameObject::Create("Pooled");
    PoolManager::SetDefaultContainer(&fallback->transform());
    // One pool has its own container and the other relies on the default, so Unload is checked for
    // both. Both objects are moved to the board first, or their parents would show nothing about
    // the return.
    Pool a(MakeTemplate("Screw"), &screws->transform());
    PoolGeneric<Origin> b(MakeTemplate("Plank"));
    auto* board = GameObject::Create("Board");
    GameObject* sa = a.GetPooledObject();
    Origin* pb = b.GetPooledComponent();
    sa->transform().SetParent(&board->transform());
    pb->transform().SetParent(&board->transform());

    PoolManager::Unload();
    EXPECT_FALSE(sa->activeSelf());
    EXPECT_FALSE(pb->gameObject().activeSelf());
    EXPECT_EQ(sa->parent(), screws);
    EXPECT_EQ(pb->gameObject().parent(), fallback);
}

TEST_F(PoolTest, TakingFromThePoolInsideAnObjectsOwnCallbacksIsSafe) {
    struct Spawner : Platform::Component {
        // The address of a pool pointer, not the pool: the template is written before the pool
        // exists, and the pointer stays null until the pool has been built.
        Pool** pool;
        explicit Spawner(Pool** p) : pool(p) {}
        void OnEnable() override {
            // Each activation takes another object from inside the take that caused it, and the
            // size check ends the chain at 20. It works because an object is in the list before it
            // is activated: the inner take sees the longer list and makes e1, not a second e0. The
            // list may move in memory meanwhile, so a take must not keep a reference into it
            // across an activation.
            if (*pool && (*pool)->PooledObjects().size() < 20) (*pool)->GetPooledObject();
        }
    };
    Pool* self = nullptr;
    Pool pool(Platform::Template("Chain", [&] {
        auto o = std::make_unique<GameObject>("");
        o->AddComponent<Spawner>(&self);
        return o;
    }));
    self = &pool;
    GameObject* first = pool.GetPooledObject();
    ASSERT_NE(first, nullptr);
    // The outer take returns its own object, although nineteen more were made while it ran.
    EXPECT_EQ(first->name(), "Chain e0");
    EXPECT_EQ(pool.PooledObjects().size(), 20u) << "each new object took the next while the list grew";
    EXPECT_EQ(pool.PooledObjects()[19]->name(), "Chain e19");
}

TEST_F(PoolTest, GenericPoolHandsOutComponents) {
    // A name that is given wins over the template's: objects are called Screws, not Screw.
    PoolGeneric<Origin> pool(MakeTemplate("Screw", 7), "Screws");
    Origin* a = pool.GetPooledComponent();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->templateId, 7);
    EXPECT_EQ(a->gameObject().name(), "Screws e0");
    // Both kinds of take work on the same list: the first object is busy, so this one becomes e1.
    GameObject* b = pool.GetPooledObject();
    EXPECT_EQ(b->name(), "Screws e1");
    a->gameObject().SetActive(false);
    EXPECT_EQ(pool.GetPooledComponent(), a);
    EXPECT_EQ(pool.PooledObjects().size(), 2u);

    // Removing the component alone loses the entry just like destroying the object.
    GameObject::Destroy(a);
    app.Step(1.0f / 60);
    // The step has deleted the component, so the pointer is cleared and cannot be used by mistake.
    a = nullptr;
    b->SetActive(false);
    EXPECT_EQ(pool.GetPooledObject(), b);
    // The scan passes the lost first entry, which gives the one error, and goes on to the free b.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
}

TEST_F(PoolTest, PlainPoolHandsOutAComponentOfItsObject) {
    Pool pool(MakeTemplate("Screw", 3));
    Origin* o = pool.GetPooledComponent<Origin>();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->templateId, 3);
    // The pool has no limit, so this null comes from the component lookup: the taken object
    // carries no Sparkle.
    EXPECT_EQ(pool.GetPooledComponent<Sparkle>(), nullptr);
}
