// The simulation world's shortcuts must not change an answer: the bounds test before an exact overlap
// keeps every touch the exact test finds, and steps of a world asleep leave nothing behind.
#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "platform/physics/SimWorld.h"

using namespace Platform;

namespace {

// Corners run counter-clockwise from the lower left, around the body's own origin. The argument is
// half a side, so Square(5) is 10 wide.
ColliderShape Square(float half) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Polygon;
    s.count = 4;
    s.points[0] = {-half, -half};
    s.points[1] = {half, -half};
    s.points[2] = {half, half};
    s.points[3] = {-half, half};
    return s;
}

// Sets the radius alone; the kind and everything else stay at ColliderShape's defaults.
ColliderShape Disc(float radius) {
    ColliderShape s;
    s.radius = radius;
    return s;
}

// The span borrows the caller's single shape, so a temporary such as Square(0.5f) lasts through
// AddBody but no longer.
int AddStatic(SimWorld& world, Vector2 at, const ColliderShape& shape) {
    SimWorld::Body b;
    b.motion = SimWorld::Motion::Static;
    b.position = at;
    return world.AddBody(b, {&shape, 1});
}

}  // namespace

TEST(SimWorldTest, OverlapsFindEveryTouchUpToTheEdge) {
    SimWorld world({0, -10}, 8, 3);
    const int square = AddStatic(world, {0, 0}, Square(0.5f));
    const int disc = AddStatic(world, {10, 0}, Disc(0.25f));
    // A box's left side this far right of a body's edge: the box and the polygons count as touching within
    // their skins.
    struct BoxCase {
        int body;
        float edge, gap;
        bool touches;
    };
    // Each edge is the body's centre plus its half width or radius: 0 + 0.5 for the square, 10 +
    // 0.25 for the disc. The gaps of 0.015 and 0.05 bracket the skin from both sides.
    for (const BoxCase& c : {BoxCase{square, 0.5f, -0.2f, true}, BoxCase{square, 0.5f, 0, true},
                             BoxCase{square, 0.5f, 0.015f, true}, BoxCase{square, 0.5f, 0.05f, false},
                             BoxCase{square, 0.5f, 3, false}, BoxCase{disc, 10.25f, 0.005f, true},
                             BoxCase{disc, 10.25f, 0.05f, false}}) {
        // The box is 2 wide and spans y from -1 to 1, level with both bodies, so the sideways gap
        // alone decides. A gap of 0.015 puts its left side at 0.515.
        const float left = c.edge + c.gap;
        EXPECT_EQ(world.OverlapsBox(c.body, {left, -1}, {left + 2, 1}), c.touches) << "box gap " << c.gap;
    }
    // A circle this far from a body's edge, measured to the outline itself.
    struct CircleCase {
        int body;
        Vector2 at;
        float radius;
        bool touches;
    };
    // No skin here: at x 0.76 the circle reaches left to 0.49 and touches, at 0.78 only to 0.51
    // and misses. For the disc the centres may be 0.25 + 0.27 = 0.52 apart, so 0.5 touches and
    // 0.53 does not. The first circle lies wholly inside the square and must still count.
    for (const CircleCase& c : {CircleCase{square, {0, 0}, 0.1f, true}, CircleCase{square, {0.76f, 0}, 0.27f, true},
                                CircleCase{square, {0.78f, 0}, 0.27f, false}, CircleCase{square, {0.5f, 0.8f}, 0.27f, false},
                                CircleCase{disc, {10.5f, 0}, 0.27f, true}, CircleCase{disc, {10.53f, 0}, 0.27f, false}}) {
        EXPECT_EQ(world.OverlapsCircle(c.body, c.at, c.radius), c.touches) << "circle at " << c.at.x << "," << c.at.y;
    }
}

TEST(SimWorldTest, AChangeAfterALongSleepActsAsRightAfterFallingAsleep) {
    // The floor's top is at y = 0 and the box's underside starts there too, so it has only to
    // settle.
    struct World {
        SimWorld world{{0, -10}, 8, 3};
        int ground = -1, box = -1;
        World() {
            const ColliderShape floor = Square(5);
            ground = AddStatic(world, {0, -5}, floor);
            SimWorld::Body b;
            b.position = {0, 0.5f};
            const ColliderShape shape = Square(0.5f);
            box = world.AddBody(b, {&shape, 1});
            // Gives up after 600 steps, ten seconds of simulated time, so a box that never sleeps
            // fails the test instead of hanging it.
            for (int i = 0; i < 600 && world.IsAwake(box); ++i)
                world.Step(1.0f / 60);
        }
    };
    struct Change {
        const char* name;
        std::function<void(World&)> apply;
    };
    const Change changes[] = {
        {"a push", [](World& w) { w.world.AddTorque(w.box, 400); }},
        {"a shove", [](World& w) { w.world.SetVelocity(w.box, {0, 3}, 0); }},
        {"a lift", [](World& w) { w.world.SetPose(w.box, {0, 1.5f}, 0.3f); }},
        {"the ground let through", [](World& w) { w.world.IgnorePair(w.box, w.ground, true); }},
    };
    for (const Change& c : changes) {
        // A fresh pair for each change, built by identical steps; the 120 extra steps asleep are
        // then their only difference.
        World late, early;
        ASSERT_FALSE(late.world.IsAwake(late.box));
        const Vector2 rest = late.world.Position(late.box);
        for (int i = 0; i < 120; ++i)
            late.world.Step(1.0f / 60);
        EXPECT_EQ(late.world.Position(late.box), rest) << c.name;
        for (World* w : {&late, &early}) {
            c.apply(*w);
            for (int i = 0; i < 40; ++i)
                w->world.Step(1.0f / 60);
        }
        // Without this, a change that failed to wake either box would pass the comparisons below.
        EXPECT_NE(late.world.Position(late.box), rest) << c.name;
        // Compared exactly, since a tolerance could hide a small remnant of the sleeping steps.
        EXPECT_EQ(late.world.Position(late.box), early.world.Position(early.box)) << c.name;
        EXPECT_EQ(late.world.Angle(late.box), early.world.Angle(early.box)) << c.name;
        EXPECT_EQ(late.world.AngularVelocity(late.box), early.world.AngularVelocity(early.box)) << c.name;
    }
}

TEST(SimWorldTest, ABodyStartsWithTheVelocityItWasGivenWhereverItsMassLies) {
    // Pieces to one side of the body's origin put its centre of mass away from it, as an L plank's do.
    ColliderShape offCentre = Square(0.5f);
    for (Vector2& p : offCentre.points)
        p = p + Vector2{1.5f, 0.5f};
    // The second square is centred on (1.5, 0.5), so the two together balance at (0.75, 0.25).
    const ColliderShape pieces[] = {Square(0.5f), offCentre};
    struct Case {
        const char* name;
        std::span<const ColliderShape> shapes;
        SimWorld::Motion motion;
    };
    for (const Case& c : {Case{"centred", {pieces, 1}, SimWorld::Motion::Dynamic},
                          Case{"off centre", {pieces, 2}, SimWorld::Motion::Dynamic},
                          Case{"off centre, kinematic", {pieces, 2}, SimWorld::Motion::Kinematic}}) {
        SimWorld world({0, -10}, 8, 3);
        SimWorld::Body b;
        b.motion = c.motion;
        b.position = {2, 3};
        b.angle = 0.4f;
        b.velocity = {0.75f, -1.25f};
        b.angularVelocity = 2.5f;
        const int body = world.AddBody(b, c.shapes);
        // No step is taken first, so gravity has not altered the velocity. At 2.5 radians a
        // second, the off-centre body's origin and centre of mass move almost 2 units a second
        // apart, so mixing up the two points would show.
        EXPECT_EQ(world.Velocity(body), b.velocity) << c.name;
        EXPECT_EQ(world.AngularVelocity(body), b.angularVelocity) << c.name;
    }
}
