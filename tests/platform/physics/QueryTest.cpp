// Point and circle overlap queries: layer masks, front-to-back order, the world staying in step with moves.
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/Physics2D.h"

using namespace Platform;
using namespace PhysicsTest;

namespace {

class QueryTest : public PhysicsFixture {
protected:
    // Filled by the All queries. One vector serves several calls in a row, and the exact
    // comparisons hold only if each call replaces what the last one left.
    std::vector<Collider2D*> hits;
};

}  // namespace

// Four circles share one centre, so only layer and depth decide the results. Smaller z is nearer
// the front: hole, plank, screw, hidden.
TEST_F(QueryTest, LayerMaskSelectsWhatIsFound) {
    CircleCollider2D* plank = StaticCircle("plank", {0, 0, -0.01f}, 1);
    CircleCollider2D* hole = StaticCircle("hole", {0, 0, -0.015f}, 1);
    CircleCollider2D* screw = StaticCircle("screw", {0, 0, 0}, 1);
    CircleCollider2D* hidden = StaticCircle("hidden", {0, 0, 0.5f}, 1);
    plank->gameObject().SetLayer(9);
    hole->gameObject().SetLayer(11);
    screw->gameObject().SetLayer(0);
    hidden->gameObject().SetLayer(Physics2D::IGNORE_RAYCAST_LAYER);

    // 2560 is 512 + 2048, the bits of layers 9 and 11.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 0.3f, 2560, hits), 2);
    EXPECT_EQ(hits, (std::vector<Collider2D*>{hole, plank}));
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, Physics2D::DEFAULT_RAYCAST_LAYERS, hits), 3);
    EXPECT_EQ(hits, (std::vector<Collider2D*>{hole, plank, screw}));
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, Physics2D::ALL_LAYERS, hits), 4);
    EXPECT_EQ(hits.back(), hidden);
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, 1u << 5, hits), 0);
    // The hole lies in front of the plank, but the mask is applied before the front one is picked.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1u << 9), plank);
}

TEST_F(QueryTest, FrontToBackWithEqualDepthsInCreationOrder) {
    BoxCollider2D* board = StaticBox("board", {0, 0, 1}, {10, 10});
    CircleCollider2D* first = StaticCircle("first", {0, 0, -0.02f}, 1);
    CircleCollider2D* second = StaticCircle("second", {0, 0, -0.02f}, 1);
    CircleCollider2D* front = StaticCircle("front", {0, 0, -0.5f}, 1);
    EXPECT_EQ(world.OverlapPointAll({0.1f, 0.1f}, PhysicsWorld::ALL_LAYERS, hits), 4);
    EXPECT_EQ(hits, (std::vector<Collider2D*>{front, first, second, board}));
    EXPECT_EQ(world.OverlapPoint({0.1f, 0.1f}), front);
    // The board reaches 5 on both axes and the circles only 1, so near its corner nothing else is
    // in the way.
    EXPECT_EQ(world.OverlapCircle({4.5f, 4.5f}, 0.2f), board);
}

// Where a circle starts to touch a box and another circle; the box's thin physics skin does not count.
TEST_F(QueryTest, CircleOverlapEdges) {
    StaticBox("box", {0, 0, 0}, {2, 2});  // edges at x = +-1
    StaticCircle("ball", {10, 0, 0}, 1);  // reaches x = 9
    struct Case {
        Vector2 center;
        float radius;
        // How many colliders are hit, not just whether one is. In the last row the centre is 4
        // away from both the box's edge and the ball's, so radius 3.9 finds none and 4.1 finds
        // two.
        int expected;
    } cases[] = {
        {{0, 0}, 0.1f, 1},                                  // inside
        {{1.2f, 0}, 0.25f, 1},                              // overlapping the edge
        {{1.2f, 0}, 0.19f, 0},                              // a gap of 0.01: within the skin, still apart
        {{1.5f, 1.5f}, 0.72f, 1},                           // corner at distance 0.707
        {{1.5f, 1.5f}, 0.70f, 0}, {{8.5f, 0}, 0.51f, 1},    // circle reach 9
        {{8.5f, 0}, 0.49f, 0},    {{0.5f, 0.5f}, 0.0f, 1},  // zero radius: a point test
        {{5, 0}, 3.9f, 0},        {{5, 0}, 4.1f, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(world.OverlapCircleAll(c.center, c.radius, PhysicsWorld::ALL_LAYERS, hits), c.expected)
            << "circle at (" << c.center.x << ", " << c.center.y << ") r " << c.radius;
    }
}

// Covers two ways out of the world: the hole's whole object is deactivated, while the plank only
// has its collider disabled. Both must come back when the change is undone.
TEST_F(QueryTest, DeactivatedOrDisabledCollidersAreNotFound) {
    CircleCollider2D* hole = StaticCircle("hole", {0, 0, 0}, 0.5f);
    Rigidbody2D* plank = Box("plank", {3, 0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    auto* plankBox = plank->gameObject().GetComponent<BoxCollider2D>();

    hole->gameObject().SetActive(false);
    plankBox->SetEnabled(false);
    EXPECT_EQ(world.OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(world.OverlapPoint({3, 0}), nullptr);
    // The collider's own test has to agree with the world's query, though it names the collider
    // directly.
    EXPECT_FALSE(plankBox->OverlapPoint({3, 0}));

    hole->gameObject().SetActive(true);
    plankBox->SetEnabled(true);
    EXPECT_EQ(world.OverlapPoint({0, 0}), hole);
    EXPECT_EQ(world.OverlapPoint({3, 0}), plankBox);
    EXPECT_TRUE(plankBox->OverlapPoint({3.4f, 0.4f}));
    EXPECT_FALSE(plankBox->OverlapPoint({3.6f, 0}));

    plank->gameObject().SetActive(false);
    // The circle reaches left to x = 1 and the hole only to 0.5, so just the plank could have been
    // hit.
    EXPECT_EQ(world.OverlapCircle({3, 0}, 2), nullptr);
    EXPECT_EQ(world.colliderCount(), 1);
}

// Pieces placed from the pool and moved in the same frame are found where they now are.
TEST_F(QueryTest, QueriesSeeMovesMadeThisFrame) {
    CircleCollider2D* hole = StaticCircle("hole", {0, 0, 0.9f}, 0.3f);
    Rigidbody2D* plank = Box("plank", {0, 5, -0.01f}, {3, 0.5f}, RigidbodyType2D::Kinematic);
    GameObject* plankHole = Make("plank hole", {0, 0, 0});  // taken from the pool at the top of the scene
    auto* plankHoleCollider = plankHole->AddComponent<CircleCollider2D>();
    plankHoleCollider->SetRadius(0.2f);
    // One step puts the old poses into the physics world, so the queries below would find stale
    // places if the moves were not picked up.
    app.Step(FRAME);

    hole->transform().SetPosition({2, 2, 0.9f});
    plank->transform().SetPosition({2, -3, -0.01f});
    plank->transform().SetEulerAngles({0, 0, 90});
    plankHole->transform().SetParent(&plank->transform(), false);
    // The plank's centre is (2, -3) and its length now runs along y, which puts this hole at (2,
    // -2). Its depth adds up to -0.015, just in front of the plank's -0.01.
    plankHole->transform().SetLocalPosition({1, 0, -0.005f});  // 1 along the plank, which now points up

    // Both holes started at this point, so a miss shows that neither left a shape behind.
    EXPECT_EQ(world.OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(world.OverlapPoint({2, 2}), hole);
    EXPECT_EQ(world.OverlapPointAll({2, -2}, PhysicsWorld::ALL_LAYERS, hits), 2);
    EXPECT_EQ(hits,
              (std::vector<Collider2D*>{plankHoleCollider, plank->gameObject().GetComponent<Collider2D>()}));
    // The collider had no body before; changing its parent is enough to attach it, with no step in
    // between.
    EXPECT_EQ(plankHoleCollider->attachedRigidbody(), plank);
    EXPECT_EQ(world.OverlapPoint({2.2f, -3}), plank->gameObject().GetComponent<Collider2D>()) << "turned 90";
    // Lying flat, the plank would cover x 0.5 to 3.5 and be hit here. Turned, it covers only 1.75
    // to 2.25, so this miss is what proves the rotation.
    EXPECT_EQ(world.OverlapPoint({3.2f, -3}), nullptr);
}

// The box grows to 4 by 2, with edges at x = 2 and y = 1. The ball's radius becomes 0.5 * 3 = 1.5,
// so it reaches x = 11.5 even though its x scale is 1.
TEST_F(QueryTest, ScaledObjectsScaleTheirShapes) {
    BoxCollider2D* box = StaticBox("box", {0, 0, 0}, {1, 1});
    box->transform().SetLocalScale({4, 2, 1});
    CircleCollider2D* ball = StaticCircle("ball", {10, 0, 0}, 0.5f);
    ball->transform().SetLocalScale({1, 3, 1});  // the larger axis scales the radius
    EXPECT_EQ(world.OverlapPoint({1.9f, 0.9f}), box);
    EXPECT_EQ(world.OverlapPoint({2.1f, 0}), nullptr);
    EXPECT_EQ(world.OverlapPoint({11.4f, 0}), ball);
    EXPECT_EQ(world.OverlapPoint({11.6f, 0}), nullptr);
}

// Back-to-back queries reuse one sync; whatever changed in between must still be seen.
TEST_F(QueryTest, RepeatedQueriesSeeLayerAndBodyChanges) {
    // The parent has neither body nor collider at first, so the child's collider stands alone in
    // the world.
    GameObject* plank = Make("plank", {0, 0, 0});
    GameObject* hole = Make("hole", {1, 0, 0}, plank);
    auto* holeCollider = hole->AddComponent<CircleCollider2D>();
    EXPECT_EQ(world.OverlapPoint({1, 0}, 1u << 0), holeCollider);
    EXPECT_EQ(holeCollider->attachedRigidbody(), nullptr);

    hole->SetLayer(11);
    EXPECT_EQ(world.OverlapPoint({1, 0}, 1u << 0), nullptr);
    EXPECT_EQ(world.OverlapPoint({1, 0}, 1u << 11), holeCollider);

    // The body goes on the parent, not on the object with the collider, so the existing shape has
    // to move over to it.
    auto* rb = plank->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    EXPECT_EQ(world.OverlapPoint({1, 0}, 1u << 11), holeCollider);
    EXPECT_EQ(holeCollider->attachedRigidbody(), rb) << "the new body carries the child's collider";

    // One unit a second for one second carries the child from (1, 0) to (1, 1).
    rb->SetVelocity({0, 1});
    Run(1.0f);
    EXPECT_EQ(world.OverlapPoint({1, 0}, 1u << 11), nullptr);
    EXPECT_EQ(world.OverlapPoint({1, 1}, 1u << 11), holeCollider) << "moved with its body";

    // Destroys the component only; the plank and its hole live on. The step lets the removal take
    // effect, after which the collider must stay at (1, 1) without a body.
    GameObject::Destroy(rb);
    app.Step(FRAME);
    EXPECT_EQ(world.OverlapPoint({1, 1}, 1u << 11), holeCollider) << "fixed in place where it was";
    EXPECT_EQ(holeCollider->attachedRigidbody(), nullptr);
}
