// Bodies under gravity, kinematic bodies, pins, torque kicks and pooled reuse, stepped through the App.
#include "PhysicsFixture.h"
#include "platform/loop/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/util/Log.h"

using namespace Platform;
using namespace PhysicsTest;

namespace {

class RigidbodyTest : public PhysicsFixture {};

// A plank 3 x 0.5 lying at the origin.
constexpr Vector2 PLANK{3.0f, 0.5f};

}  // namespace

TEST_F(RigidbodyTest, FallsUnderGravityWritingBackPoseAndKeepingZ) {
    Rigidbody2D* rb = Box("plank", {1, 2, -0.03f}, PLANK);
    Run(1.0f);
    Vector3 p = rb->transform().position();
    // 50 steps of semi-implicit Euler: 0.5 g t^2 plus one step's worth.
    EXPECT_NEAR(p.y, 2.0f - 0.5f * 9.81f * 1.02f, 0.05f);
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p.z, -0.03f);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
    EXPECT_EQ(Time::fixedStepCount(), 50);
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreGravityAndMoveByVelocity) {
    Rigidbody2D* still = Box("still", {0, 0, 0}, PLANK, RigidbodyType2D::Kinematic);
    Rigidbody2D* moving = Box("moving", {0, 5, 0}, PLANK, RigidbodyType2D::Kinematic);
    moving->SetVelocity({2, 0});
    Run(1.0f);
    EXPECT_EQ(XY(still->gameObject()), (Vector2{0, 0}));
    EXPECT_NEAR(XY(moving->gameObject()).x, 2.0f, 1e-3f);
    EXPECT_NEAR(XY(moving->gameObject()).y, 5.0f, 1e-5f);

    // Switched to dynamic at run time it starts to fall.
    still->SetKinematic(false);
    Run(0.5f);
    EXPECT_LT(XY(still->gameObject()).y, -0.5f);
}

TEST_F(RigidbodyTest, OnePinSwingsTwoPinsHold) {
    Rigidbody2D* swinging = Box("swinging", {0, 0, 0}, PLANK);
    Rigidbody2D* held = Box("held", {0, 10, 0}, PLANK);
    world.IgnoreCollision(*swinging->gameObject().GetComponent<Collider2D>(),
                          *held->gameObject().GetComponent<Collider2D>());
    world.CreatePin(*swinging, {-1.2f, 0});
    world.CreatePin(*held, {-1.2f, 10});
    world.CreatePin(*held, {1.2f, 10});
    Run(1.0f);

    // The swinging plank turned about its pin, and the pin point stayed put.
    EXPECT_GT(std::fabs(ZDegrees(swinging->gameObject())), 20.0f);
    Vector3 pinnedEnd = swinging->transform().TransformPoint({-1.2f, 0, 0});
    EXPECT_NEAR(pinnedEnd.x, -1.2f, 0.02f);
    EXPECT_NEAR(pinnedEnd.y, 0.0f, 0.02f);

    EXPECT_NEAR(XY(held->gameObject()).x, 0.0f, 2e-3f);
    EXPECT_NEAR(XY(held->gameObject()).y, 10.0f, 2e-3f);
    EXPECT_NEAR(ZDegrees(held->gameObject()), 0.0f, 0.1f);
    EXPECT_EQ(world.PinCount(*held), 2);
}

TEST_F(RigidbodyTest, RemovingPinsReleasesStepByStep) {
    Rigidbody2D* rb = Box("plank", {0, 0, 0}, PLANK);
    PinId left = world.CreatePin(*rb, {-1.2f, 0});
    PinId right = world.CreatePin(*rb, {1.2f, 0});
    Run(1.0f);  // long enough for the held plank to fall asleep
    EXPECT_FALSE(rb->IsAwake());

    world.DestroyPin(right);
    EXPECT_FALSE(world.IsPinAlive(right));
    world.DestroyPin(right);  // a stale id does nothing
    Run(0.5f);
    EXPECT_GT(std::fabs(ZDegrees(rb->gameObject())), 10.0f) << "one pin left: it swings";

    world.DestroyPin(left);
    const float y = XY(rb->gameObject()).y;
    Run(0.5f);
    EXPECT_LT(XY(rb->gameObject()).y, y - 0.5f) << "no pin: it falls";
    EXPECT_EQ(world.PinCount(*rb), 0);
}

TEST_F(RigidbodyTest, PinsGoWithTheirBody) {
    Rigidbody2D* rb = Box("plank", {0, 0, 0}, PLANK);
    PinId pin = world.CreatePin(*rb, {-1.2f, 0});
    GameObject::Destroy(&rb->gameObject());
    app.Step(FRAME);
    EXPECT_FALSE(world.IsPinAlive(pin));
    world.DestroyPin(pin);
    // The slot is reused without confusing the stale id with the new pin.
    Rigidbody2D* other = Box("other", {0, 0, 0}, PLANK);
    PinId fresh = world.CreatePin(*other, {0, 0});
    EXPECT_TRUE(world.IsPinAlive(fresh));
    EXPECT_FALSE(world.IsPinAlive(pin));
    world.DestroyPin(pin);
    EXPECT_TRUE(world.IsPinAlive(fresh));
}

TEST_F(RigidbodyTest, ForceModeTorqueIsAKickOverOneStepAndCanBeReset) {
    world.SetGravity({0, 0});
    Rigidbody2D* kicked = Box("kicked", {0, 0, 0}, PLANK);
    Rigidbody2D* reset = Box("reset", {0, 5, 0}, PLANK);
    kicked->SetAngularDrag(0);
    world.CreatePin(*kicked, {0, 0});
    world.CreatePin(*reset, {0, 5});

    kicked->AddTorque(100);
    reset->AddTorque(100);
    reset->AddForce({5, 0});
    EXPECT_FLOAT_EQ(reset->totalTorque(), 100.0f);
    reset->ResetForces();
    EXPECT_FLOAT_EQ(reset->totalTorque(), 0.0f);

    app.Step(0.02f);  // one fixed step
    // Mass 1 spread over the plank: I = (w^2 + h^2) / 12; omega = torque * dt / I.
    const float inertia = (PLANK.x * PLANK.x + PLANK.y * PLANK.y) / 12.0f;
    const float expected = 100.0f * 0.02f / inertia * RAD2DEG;
    EXPECT_NEAR(kicked->angularVelocity(), expected, expected * 0.01f);
    EXPECT_FLOAT_EQ(kicked->totalTorque(), 0.0f) << "used up by the step";
    EXPECT_FLOAT_EQ(reset->angularVelocity(), 0.0f);

    Run(0.5f);  // no further torque: the spin does not grow
    EXPECT_NEAR(kicked->angularVelocity(), expected, expected * 0.01f);
}

TEST_F(RigidbodyTest, MassIsFixedUnlessTakenFromTheShapes) {
    Rigidbody2D* fixed = Box("fixed", {0, 0, 0}, {2, 2});
    Rigidbody2D* automatic = Box("auto", {5, 0, 0}, {2, 2});
    automatic->SetUseAutoMass(true);
    EXPECT_FLOAT_EQ(fixed->mass(), 1.0f);
    EXPECT_NEAR(automatic->mass(), 4.0f, 1e-4f);  // density 1 x area 4
    fixed->SetMass(3);
    EXPECT_FLOAT_EQ(fixed->mass(), 3.0f);
    LogCapture log;
    fixed->SetMass(0);
    EXPECT_FLOAT_EQ(fixed->mass(), 3.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBody) {
    Rigidbody2D* rb = Box("plank", {0, 0, 0}, PLANK, RigidbodyType2D::Kinematic);
    app.Step(FRAME);
    rb->transform().SetPosition({4, 1, -0.02f});
    rb->transform().SetEulerAngles({0, 0, 30});
    Run(0.1f);
    EXPECT_NEAR(rb->position().x, 4.0f, 1e-5f);
    EXPECT_NEAR(rb->position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(rb->rotation(), 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rb->transform().position().z, -0.02f);

    rb->SetPosition({-2, 3});
    rb->SetRotation(-45);
    EXPECT_NEAR(XY(rb->gameObject()).x, -2.0f, 1e-5f);
    EXPECT_NEAR(ZDegrees(rb->gameObject()), -45.0f, 1e-3f);
    EXPECT_NEAR(rb->position().y, 3.0f, 1e-5f);
}

// A plank with a hole child that carries a trigger collider and the hinge: pooled, moved and reused.
TEST_F(RigidbodyTest, PooledPlankComesBackCleanAtANewPlace) {
    Rigidbody2D* rb = Box("plank", {0, 0, -0.01f}, PLANK);
    GameObject* hole = Make("hole", {-1.2f, 0, -0.005f}, &rb->gameObject());
    auto* holeCollider = hole->AddComponent<CircleCollider2D>();
    holeCollider->SetRadius(0.2f);
    holeCollider->SetTrigger(true);
    auto* hinge = hole->AddComponent<HingeJoint2D>();
    hinge->SetConnectedBody(rb);
    EXPECT_TRUE(hinge->isPinned());
    Run(0.5f);
    EXPECT_GT(std::fabs(rb->angularVelocity()), 1.0f);

    // Back to the pool: gone from the world, pin released with the hole.
    rb->gameObject().SetActive(false);
    EXPECT_FALSE(rb->isInWorld());
    EXPECT_FALSE(hinge->isPinned());
    EXPECT_EQ(world.OverlapPoint({-1.2f, 0}), nullptr);
    Run(0.5f);

    // Taken again: placed, motion cleared, pinned at two new places.
    rb->transform().SetPosition({3, 4, -0.02f});
    rb->transform().SetEulerAngles({0, 0, 0});
    rb->ResetMotion();
    hinge->SetEnabled(false);  // the hole is set free before the plank comes back
    rb->gameObject().SetActive(true);
    EXPECT_TRUE(rb->isInWorld());
    hinge->SetEnabled(true);
    world.CreatePin(*rb, {4.2f, 4});
    EXPECT_EQ(world.PinCount(*rb), 2);
    EXPECT_EQ(world.OverlapPoint({1.8f, 4}), holeCollider) << "the hole moved with its plank";
    Run(1.0f);
    EXPECT_NEAR(XY(rb->gameObject()).x, 3.0f, 2e-3f);
    EXPECT_NEAR(XY(rb->gameObject()).y, 4.0f, 2e-3f);
    EXPECT_NEAR(ZDegrees(rb->gameObject()), 0.0f, 0.1f);
    EXPECT_FLOAT_EQ(rb->transform().position().z, -0.02f);
}

TEST_F(RigidbodyTest, NotSimulatedBodyStaysAndLeavesTheWorld) {
    Rigidbody2D* rb = Box("plank", {0, 0, 0}, PLANK);
    rb->SetSimulated(false);
    Run(0.5f);
    EXPECT_EQ(XY(rb->gameObject()), (Vector2{0, 0}));
    EXPECT_EQ(world.OverlapPoint({0, 0}), nullptr);
    rb->SetSimulated(true);
    EXPECT_NE(world.OverlapPoint({0, 0}), nullptr);
    Run(0.5f);
    EXPECT_LT(XY(rb->gameObject()).y, -0.5f);
}

TEST_F(RigidbodyTest, APausedWorldHoldsStillAndResumesWithoutMakingUpTheTime) {
    Rigidbody2D* rb = Box("plank", {0, 0, 0}, PLANK);
    world.SetPaused(true);
    Run(0.5f);
    world.Simulate(0.02f);
    EXPECT_EQ(XY(rb->gameObject()), (Vector2{0, 0}));
    EXPECT_EQ(rb->velocity(), (Vector2{0, 0}));
    EXPECT_EQ(Time::fixedStepCount(), 25) << "the fixed phase goes on";
    EXPECT_EQ(world.OverlapPoint({0, 0}), rb->gameObject().GetComponent<Collider2D>()) << "queries go on";

    world.SetPaused(false);
    const int64_t before = Time::fixedStepCount();
    Run(0.05f);
    const auto steps = static_cast<float>(Time::fixedStepCount() - before);
    ASSERT_GT(steps, 0);
    // Falling for the steps since the resume, not for the half second the pause lasted.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f * steps, 1e-3f);
}

TEST(PhysicsWorldLifetime, ComponentsOutlivingTheWorldAreHarmless) {
    App app;
    Rigidbody2D* rb = nullptr;
    {
        PhysicsWorld world(app);
        rb = GameObject::Create("plank")->AddComponent<Rigidbody2D>();
        rb->gameObject().AddComponent<BoxCollider2D>();
        world.CreatePin(*rb, {0, 0});
        EXPECT_EQ(PhysicsWorld::Current(), &world);
    }
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
    // Without a world nothing can join it; that is said once, however often it is tried.
    LogCapture log;
    app.StepFrames(3);
    rb->gameObject().SetActive(false);
    rb->gameObject().SetActive(true);
    GameObject::Destroy(&rb->gameObject());
    app.Step(FRAME);
    GameObject::Create("late")->AddComponent<Rigidbody2D>();
    GameObject::Create("later")->AddComponent<Rigidbody2D>();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// A resting board changes no transform, so nothing that watches transforms has work; a woken body writes.
TEST_F(RigidbodyTest, ABodyAtRestLeavesItsTransformAlone) {
    StaticBox("floor", {0, -1, 0}, {20, 1});
    Rigidbody2D* rb = Box("plank", {0, 0, 0}, PLANK);
    Run(3.0f);
    ASSERT_FALSE(rb->IsAwake()) << "the plank should have come to rest";
    const uint64_t stamp = Transform::changeStamp();
    Run(0.5f);
    EXPECT_EQ(Transform::changeStamp(), stamp);
    const Vector2 rest = XY(rb->gameObject());
    rb->SetVelocity({0, 3});
    Run(0.1f);
    EXPECT_GT(XY(rb->gameObject()).y, rest.y + 0.1f);
}
