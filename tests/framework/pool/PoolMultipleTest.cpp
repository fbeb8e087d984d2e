/*
 * Checks the pool that mixes several templates: the choice by weight, takes by index, limits,
 * names and failed registration. Templates mark their objects with an id in the Origin component,
 * and OriginOf reads it back, so a taken object tells which template made it. The random choice is
 * tested in two parts: the weighted walk by itself with given rolls, then the pool against that
 * walk with the same seed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PoolTestSupport.h"
#include "framework/pool/PoolManager.h"
#include "framework/pool/PoolMultiple.h"
#include "platform/util/Random.h"

using namespace Tallowick;
using namespace PoolTesting;
using Platform::GameObject;

namespace {

using PoolMultipleTest = PoolFixture;

// The position in the list doubles as the template's id, so OriginOf can be compared directly with
// an index.
std::vector<MultiPoolTemplate> Weighted(std::vector<int> weights) {
    std::vector<MultiPoolTemplate> list;
    for (std::size_t i = 0; i < weights.size(); ++i)
        list.push_back({MakeTemplate("Plank" + std::to_string(i), static_cast<int>(i)), weights[i]});
    return list;
}

// -99 is an id that Weighted never gives out, so a null take fails the comparison instead of
// crashing the test.
int OriginOf(GameObject* o) {
    return o ? o->GetComponent<Origin>()->templateId : -99;
}

}  // namespace

TEST_F(PoolMultipleTest, WeightedWalkPicksTheFirstTemplateThatReachesTheRoll) {
    struct Case {
        std::vector<int> weights;
        int r;
        int expected;
    };
    // Weights are added up until the sum reaches r. For {0, 3, 1} the sums are 0, 3 and 4: r = 1
    // stops at index 1, r = 4 at index 2. A weight of 0 adds nothing, so it cannot be the first to
    // reach a roll.
    for (const auto& c : std::vector<Case>{
             {{1, 3}, 1, 0},
             {{1, 3}, 2, 1},
             {{1, 3}, 3, 1},
             {{1, 3}, 4, 1},
             {{0, 3, 1}, 1, 1},
             {{0, 3, 1}, 4, 2},
             {{0, 0}, 1, 0},  // nothing reaches the roll: template 0
             {{2}, 1, 0},
         }) {
        const auto list = Weighted(c.weights);
        EXPECT_EQ(PoolMultiple::TemplateIndexFor(list, c.r), c.expected) << "r = " << c.r;
    }
}

TEST_F(PoolMultipleTest, RandomTakeRollsOneToTotalAndServesThatTemplate) {
    PoolMultiple pool(Weighted({1, 3}), "Planks");
    ASSERT_TRUE(pool.IsInited());
    EXPECT_EQ(pool.TotalWeight(), 4);
    // Range leaves out its upper end, so the rolls are 1 to 4, the total weight. Seeding again
    // replays them, which works as long as a take draws exactly one number.
    Platform::Random::InitState(7);
    std::vector<int> expected;
    for (int i = 0; i < 40; ++i)
        expected.push_back(PoolMultiple::TemplateIndexFor(pool.Templates(), Platform::Random::Range(1, 5)));
    Platform::Random::InitState(7);
    for (int i = 0; i < 40; ++i) {
        GameObject* o = pool.GetPooledObject();
        EXPECT_EQ(OriginOf(o), expected[i]) << "take " << i;
        o->SetActive(false);
    }
    EXPECT_EQ(pool.MultiPooledObjects()[0].size(), 1u) << "free objects are reused per template";
    EXPECT_EQ(pool.MultiPooledObjects()[1].size(), 1u);
}

TEST_F(PoolMultipleTest, ExplicitIndexCapPerTemplateAndUniqueNames) {
    PoolMultipleSettings s;
    s.templates = Weighted({1, 1});
    s.name = "Planks";
    s.capSize = true;
    s.maxSize = 1;
    PoolMultiple pool(s);
    EXPECT_FALSE(pool.IsInited()) << "configured pools register on first use";
    GameObject* a = pool.GetPooledObject(0);
    EXPECT_EQ(OriginOf(a), 0);
    EXPECT_EQ(pool.GetPooledObject(0), nullptr) << "template 0 is at its limit";
    GameObject* b = pool.GetPooledObject(1);
    EXPECT_EQ(OriginOf(b), 1) << "the limit counts per template";
    // The number in the name runs on across the templates; counting within each one would give e0
    // twice.
    EXPECT_EQ(a->name(), "Planks e0");
    EXPECT_EQ(b->name(), "Planks e1");

    EXPECT_EQ(pool.GetPooledObject(2), nullptr);
    EXPECT_TRUE(
        log.Contains("[Pool]: Pool 'Planks' has no template with index 2.", Platform::LogLevel::Error));

    pool.ReturnToPoolEverything();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // Prewarming goes by its argument, not by maxSize: both lists grow to 2 although the limit is
    // 1.
    pool.CreatePoolObjects(2);
    EXPECT_EQ(pool.MultiPooledObjects()[0].size(), 2u);
    EXPECT_EQ(pool.MultiPooledObjects()[1].size(), 2u);

    Platform::Handle<GameObject> ha = a;
    PoolManager::DestroyPool(&pool);
    app.Step(1.0f / 60);
    EXPECT_TRUE(ha.IsDestroyed());
    EXPECT_FALSE(PoolManager::HasPool("Planks"));
}

TEST_F(PoolMultipleTest, MissingTemplateOrEmptyListFailsRegistration) {
    auto list = Weighted({1, 1});
    // One missing template is enough to fail the whole pool, even with a good one beside it.
    list[1].objectTemplate = Platform::Template();
    PoolMultiple holed(list, "Holed");
    PoolMultiple empty({}, "Empty");
    EXPECT_TRUE(
        log.Contains("[Pool] Pool initialization failed. The pool 'Holed' has no template attached."));
    EXPECT_TRUE(
        log.Contains("[Pool] Pool initialization failed. The pool 'Empty' has no template attached."));
    EXPECT_EQ(holed.GetPooledObject(), nullptr);
    EXPECT_EQ(empty.GetPooledObject(), nullptr);
    EXPECT_TRUE(PoolManager::Pools().empty());
}
