// Transform animations, the two-stage and ping-pong scales and the press bounce.
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "framework/tween/SimpleBounce.h"
#include "framework/tween/TransformTweenCases.h"
#include "framework/tween/TweenExtensions.h"

using namespace Tallowick;
using namespace TweenTesting;
using Platform::GameObject;
using Platform::Quaternion;
using Platform::Vector3;

namespace {

// 0.05 s frames make the stage boundaries fall between steps.
constexpr float STEP = 0.05f;

// Members initialise in declaration order, and t is bound through target, so target must stay
// declared before t. Nothing in the fixture deletes the object.
class TransformCases : public TweenFixture {
protected:
    GameObject* target = GameObject::Create("target");
    Platform::Transform& t = target->transform();
};

void ExpectVector(Vector3 actual, Vector3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// A quaternion and its negation describe the same rotation, so comparing components could fail on
// equal rotations. For unit quaternions the absolute dot product is 1 exactly when the rotations
// match.
void ExpectSameRotation(Quaternion a, Quaternion b) {
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f);
}

}  // namespace

TEST_F(TransformCases, ScaleIsUnclampedSoOvershootingEasingsOvershoot) {
    t.SetLocalScale({1, 1, 1});
    // The easing is set on the returned case before the first frame, so each step uses it. At
    // halfway x is 1 + 2 * 1.375 = 3.75, past its target of 3, which a clamped blend could not
    // reach.
    TransformTweenCases::DOScale(t, Vector3{3, 2, 1}, 1.0f)->SetEasing(Ease::Type::BackOut);
    Frames(10, STEP);  // halfway: BackOut(0.5) = 1.375
    ExpectVector(t.localScale(), {1 + 2 * 1.375f, 1 + 1.375f, 1});
    Frames(10, STEP);
    // The comparison is exact because the finished tween has to leave the requested scale itself,
    // not a blend that is merely close to it.
    EXPECT_EQ(t.localScale(), (Vector3{3, 2, 1}));
    TransformTweenCases::DOScale(t, 0.5f, 0.1f);
    Frames(2, STEP);
    EXPECT_EQ(t.localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
}

TEST_F(TransformCases, MoveWorksInWorldOrLocalSpace) {
    GameObject* child = GameObject::Create("child", &t);
    // The parent is offset so that world and local results differ: the same child ends at x = 12
    // in world space and at x = 2 relative to its parent.
    t.SetPosition({10, 0, 0});
    Platform::Transform& c = child->transform();
    TransformTweenCases::DOMove(c, Vector3{12, 4, 0}, 0.2f);
    Frames(4, STEP);
    ExpectVector(c.position(), {12, 4, 0});
    ExpectVector(c.localPosition(), {2, 4, 0});
    // This tween starts from the local position {2, 4, 0} left by the previous one, so halfway to
    // {0, 1, 0} is {1, 2.5, 0}.
    TransformTweenCases::DOLocalMove(c, Vector3{0, 1, 0}, 0.2f);
    Frames(2, STEP);
    ExpectVector(c.localPosition(), {1, 2.5f, 0});
    Frames(2, STEP);
    ExpectVector(c.position(), {10, 1, 0});
}

TEST_F(TransformCases, RotateBlendsEulerAnglesPerComponent) {
    // From 350 to 10 degrees per component goes the long way, through 180.
    t.SetEulerAngles({0, 0, 350});
    // The midpoint of 350 and 10 as plain numbers is 180. A blend along the shortest arc would be
    // at 0 instead, so the check below tells the two methods apart.
    TransformTweenCases::DORotate(t, Vector3{0, 0, 10}, 0.2f);
    Frames(2, STEP);
    ExpectSameRotation(t.rotation(), Quaternion::Euler(0, 0, 180));
    Frames(2, STEP);
    ExpectSameRotation(t.rotation(), Quaternion::Euler(0, 0, 10));
}

TEST_F(TransformCases, LocalRotateBlendsRotationsUnclamped) {
    const Quaternion from = Quaternion::Euler(0, 0, 0), to = Quaternion::Euler(0, 0, 90);
    TransformTweenCases::DOLocalRotate(t, to, 0.2f)->SetEasing(Ease::Type::BackIn);
    Frames(1, STEP);  // BackIn(0.25) < 0: the rotation swings back past the start
    ExpectSameRotation(t.localRotation(),
                       Quaternion::LerpUnclamped(from, to, Ease::Interpolate(0.25f, Ease::Type::BackIn)));
    // A rotation slightly below zero reads back as an angle just under 360. A z above 180
    // therefore shows that the swing went away from the 90 degree target.
    EXPECT_GT(t.localEulerAngles().z, 180.0f);
    Frames(3, STEP);
    ExpectSameRotation(t.localRotation(), to);
}

TEST_F(TransformCases, PushScaleRunsTwoStages) {
    t.SetLocalScale({1, 1, 1});
    TweenCaseRef c =
        TransformTweenCases::DOPushScale(t, Vector3{1.2f, 1.4f, 1}, Vector3{1, 1, 1}, 0.1f, 0.2f);
    EXPECT_NEAR(c->Duration(), 0.3f, 1e-6f);
    Frames(1, STEP);  // halfway through the first stage
    ExpectVector(t.localScale(), {1.1f, 1.2f, 1});
    // After 0.15 s the first stage has used its 0.1 s and the second 0.05 of its 0.2 s. From 1.2
    // down to 1 that gives 1.2 - 0.2 * 0.25 = 1.15.
    Frames(2, STEP);  // a quarter into the second
    ExpectVector(t.localScale(), {1.15f, 1.3f, 1});
    Frames(4, STEP);  // sixths of the duration need not add up to exactly 1 in six steps
    EXPECT_EQ(t.localScale(), (Vector3{1, 1, 1}));
    EXPECT_FALSE(c->IsActive());
}

TEST_F(TransformCases, PushScaleStagesUseTheirOwnEasingsAndAZeroFirstStage) {
    t.SetLocalScale({1, 1, 1});
    TransformTweenCases::DOPushScale(t, 2.0f, 0.0f, 0.2f, 0.2f, Ease::Type::QuadIn, Ease::Type::QuadOut);
    Frames(2, STEP);  // first stage at t = 0.5: 1 + QuadIn(0.5)
    ExpectVector(t.localScale(), {1.25f, 1.25f, 1.25f});
    // 0.25 s have passed, 0.05 of them in the second stage. QuadOut(0.25) is 1 - 0.75 * 0.75 =
    // 0.4375, so the scale is 2 - 0.875 = 1.125.
    Frames(3, STEP);  // second stage at t = 0.25: 2 - 2 * QuadOut(0.25)
    ExpectVector(t.localScale(), {1.125f, 1.125f, 1.125f});

    // The push above has used 0.25 of its 0.4 s and the test does not kill it. Cases step in
    // registration order, so the value checked below is the one written by the later case.
    t.SetLocalScale({1, 1, 1});
    TransformTweenCases::DOPushScale(t, 5.0f, 3.0f, 0.0f, 0.2f);
    Frames(2, STEP);  // no first stage: straight from the first scale toward the second
    ExpectVector(t.localScale(), {4, 4, 4});
}

TEST_F(TransformCases, PingPongGrowsThenShrinksAndEndsOnTheMinimum) {
    int completed = 0;
    // The duration covers both directions, 0.2 s up and 0.2 s down. Each 0.05 s frame is a quarter
    // of one direction, hence steps of 0.25 with the peak on the fourth frame.
    TweenCaseRef c = TransformTweenCases::DOPingPongScale(t, 1.0f, 2.0f, 0.4f);
    c->OnComplete([&] { ++completed; });
    EXPECT_EQ(c->GetUpdateMethod(), UpdateMethod::Frame);
    const float expected[] = {1.25f, 1.5f, 1.75f, 2.0f, 1.75f, 1.5f, 1.25f};
    for (float e : expected) {
        Frames(1, STEP);
        ExpectVector(t.localScale(), {e, e, e});
    }
    Frames(1, STEP);
    EXPECT_EQ(t.localScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(completed, 1);
}

class Bounce : public TransformCases {
protected:
    // X grows from 1 to 2 and Y shrinks from 1 to 0.5 while Z stays at 1, so a mixed-up axis shows
    // in the results. Halfway through the 0.2 s the scale is {1.5, 0.75, 1}.
    void SetUp() override {
        TransformCases::SetUp();
        bounce.bounceDuration = 0.2f;
        bounce.bounceScaleX = Platform::AnimationCurve::Linear(0, 1, 1, 2);
        bounce.bounceScaleY = Platform::AnimationCurve::Linear(0, 1, 1, 0.5f);
        bounce.bounceScaleZ = Platform::AnimationCurve::Constant(0, 1, 1);
        bounce.Init(t);
    }
    SimpleBounce bounce;
};

TEST_F(Bounce, ScaleFollowsTheCurvesAndEndsOnTheirEnd) {
    int completed = 0;
    bounce.Bounce([&] { ++completed; });
    Frames(2, STEP);
    ExpectVector(t.localScale(), {1.5f, 0.75f, 1});
    Frames(2, STEP);
    ExpectVector(t.localScale(), {2, 0.5f, 1});
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(TweenExtensions::ExistsAndActive(bounce.BounceCase()));
}

TEST_F(Bounce, ARestartKillsTheRunningBounceWithoutItsCallback) {
    int first = 0, second = 0;
    bounce.Bounce([&] { ++first; });
    Frames(2, STEP);
    // Holding a reference keeps the first case readable after the second Bounce replaces it.
    TweenCaseRef old = bounce.BounceCase();
    bounce.Bounce([&] { ++second; });
    EXPECT_FALSE(old->IsActive());
    Frames(4, STEP);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    bounce.Bounce();
    // Clearing happens before any frame has run, so the scale must still be where the second
    // bounce ended.
    bounce.Clear();
    EXPECT_EQ(bounce.BounceCase(), nullptr);
    Frames(4, STEP);
    ExpectVector(t.localScale(), {2, 0.5f, 1});  // a cleared bounce leaves the scale alone
}

TEST_F(Bounce, OutlivingItsObjectOrDyingMidBounceIsSafe) {
    {
        SimpleBounce local = bounce;  // copies the settings, not the case
        local.Init(t);
        local.Bounce();
        Frames(1, STEP);
    }  // destroyed mid-bounce: its case must stop reading it
    Frames(4, STEP);
    bounce.Bounce();
    // Destruction takes effect at the end of a frame, so two frames are run: the first ends with
    // the object gone, and the pass of the second finds the target invalid and drops the case. The
    // bounce still refers to that inactive case.
    GameObject::Destroy(target);
    Frames(2, STEP);
    EXPECT_FALSE(bounce.BounceCase()->IsActive());
    bounce.Bounce();  // the object is gone: nothing to animate
    EXPECT_EQ(bounce.BounceCase(), nullptr);
    SimpleBounce never;
    never.Bounce();  // never initialised
    EXPECT_EQ(never.BounceCase(), nullptr);
}

// A new bounce swells past its size and comes home; an axis without a curve is not animated.
TEST_F(TransformCases, DefaultBounceComesHomeAndEmptyCurvesLeaveTheirAxis) {
    struct Case {
        const char* what;
        bool clearX;
        Vector3 start, end;
    };
    // The curves multiply the starting scale rather than replace it, which is why a depth of 0.25
    // has to return to 0.25 and not to 1.
    const Case cases[] = {
        {"default curves", false, {1, 1, 1}, {1, 1, 1}},
        {"from a squeezed depth", false, {1, 1, 0.25f}, {1, 1, 0.25f}},
        {"no curve on X", true, {0.5f, 1, 1}, {0.5f, 1, 1}},
    };
    for (const Case& c : cases) {
        SimpleBounce bounce;
        if (c.clearX) bounce.bounceScaleX = {};
        t.SetLocalScale(c.start);
        bounce.Init(t);
        bounce.Bounce();
        // These start outside the expected range, so the first sample replaces both.
        float low = 10, high = 0;
        for (int i = 0; i < 6; ++i) {
            Frames(1, STEP);
            low = std::min(low, t.localScale().y);
            high = std::max(high, t.localScale().y);
            // Unless its curve is cleared, X starts at 1 like Y and uses the same default curve,
            // so the two must agree in each frame. With the curve cleared it has to stay at 0.5.
            EXPECT_FLOAT_EQ(t.localScale().x, c.clearX ? c.start.x : t.localScale().y) << c.what;
        }
        EXPECT_GT(high, 1.05f) << c.what;
        EXPECT_GT(low, 0.9f) << c.what << ": the bounce never shrinks the object away";
        ExpectVector(t.localScale(), c.end);
    }
}
