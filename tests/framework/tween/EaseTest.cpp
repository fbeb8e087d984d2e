// Easing values against figures worked out from the formulas, the bounce helpers and the named curves.
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "framework/tween/CustomEasingFunction.h"
#include "framework/tween/Ease.h"
#include "framework/utils/NameHash.h"

using namespace Tallowick;
using Platform::AnimationCurve;
using Platform::LogCapture;
using Platform::LogLevel;

// Compares each easing type with precomputed values at five points, through both the static call
// and the function object.
TEST(Ease, EveryFunctionAtChosenPoints) {
    using T = Ease::Type;
    struct Row {
        T type;
        float at0, at25, at50, at75, at100;
    };
    // Every row starts at 0 and ends at 1, but Back and Elastic leave that range in between.
    // QuadOut at 0.25 is 1 - 0.75^2 = 0.4375; QuadOutIn at 0.25 is 2 * 0.25^2 = 0.125, the same
    // slow start and slow end as the InOut rows. ExpoIn at 0.5 is 2^-5 = 0.03125, but the formula
    // gives 2^-10 at 0, so the exact 0 there needs a case of its own.
    const Row rows[] = {
        {T::Linear, 0.0000000f, 0.2500000f, 0.5000000f, 0.7500000f, 1.0000000f},
        {T::QuadIn, 0.0000000f, 0.0625000f, 0.2500000f, 0.5625000f, 1.0000000f},
        {T::QuadOut, 0.0000000f, 0.4375000f, 0.7500000f, 0.9375000f, 1.0000000f},
        {T::QuadOutIn, 0.0000000f, 0.1250000f, 0.5000000f, 0.8750000f, 1.0000000f},
        {T::CubicIn, 0.0000000f, 0.0156250f, 0.1250000f, 0.4218750f, 1.0000000f},
        {T::CubicOut, 0.0000000f, 0.5781250f, 0.8750000f, 0.9843750f, 1.0000000f},
        {T::CubicInOut, 0.0000000f, 0.0625000f, 0.5000000f, 0.9375000f, 1.0000000f},
        {T::QuartIn, 0.0000000f, 0.0039062f, 0.0625000f, 0.3164062f, 1.0000000f},
        {T::QuartOut, 0.0000000f, 0.6835938f, 0.9375000f, 0.9960938f, 1.0000000f},
        {T::QuartInOut, 0.0000000f, 0.0312500f, 0.5000000f, 0.9687500f, 1.0000000f},
        {T::QuintIn, 0.0000000f, 0.0009766f, 0.0312500f, 0.2373047f, 1.0000000f},
        {T::QuintOut, 0.0000000f, 0.7626953f, 0.9687500f, 0.9990234f, 1.0000000f},
        {T::QuintInOut, 0.0000000f, 0.0156250f, 0.5000000f, 0.9843750f, 1.0000000f},
        {T::SineIn, 0.0000000f, 0.0761205f, 0.2928932f, 0.6173166f, 1.0000000f},
        {T::SineOut, 0.0000000f, 0.3826834f, 0.7071068f, 0.9238795f, 1.0000000f},
        {T::SineInOut, 0.0000000f, 0.1464466f, 0.5000000f, 0.8535534f, 1.0000000f},
        {T::CircIn, 0.0000000f, 0.0317542f, 0.1339746f, 0.3385622f, 1.0000000f},
        {T::CircOut, 0.0000000f, 0.6614378f, 0.8660254f, 0.9682458f, 1.0000000f},
        {T::CircInOut, 0.0000000f, 0.0669873f, 0.5000000f, 0.9330127f, 1.0000000f},
        {T::ExpoIn, 0.0000000f, 0.0055243f, 0.0312500f, 0.1767767f, 1.0000000f},
        {T::ExpoOut, 0.0000000f, 0.8232233f, 0.9687500f, 0.9944757f, 1.0000000f},
        {T::ExpoInOut, 0.0000000f, 0.0156250f, 0.5000000f, 0.9843750f, 1.0000000f},
        {T::ElasticIn, 0.0000000f, -0.0051038f, -0.0220971f, 0.0676495f, 1.0000000f},
        {T::ElasticOut, 0.0000000f, 0.9323505f, 1.0220971f, 1.0051038f, 1.0000000f},
        {T::ElastinInOut, 0.0000000f, -0.0110485f, 0.5000000f, 1.0110485f, 1.0000000f},
        {T::BackIn, 0.0000000f, -0.1611517f, -0.3750000f, -0.1084551f, 1.0000000f},
        {T::BackOut, 0.0000000f, 1.1084551f, 1.3750000f, 1.1611517f, 1.0000000f},
        {T::BackInOut, 0.0000000f, -0.1875000f, 0.5000000f, 1.1875000f, 1.0000000f},
        {T::BounceIn, 0.0000000f, 0.0411357f, 0.2812500f, 0.5273438f, 1.0000000f},
        {T::BounceOut, 0.0000000f, 0.4726562f, 0.7187500f, 0.9588643f, 1.0000000f},
        {T::BounceInOut, 0.0000000f, 0.1406250f, 0.5000000f, 0.8593750f, 1.0000000f},
    };
    // A new type without a row stops the build; the check in the loop then ties each row's
    // position to its enum value.
    static_assert(std::size(rows) == Ease::TYPE_COUNT);
    for (int i = 0; i < Ease::TYPE_COUNT; ++i) {
        const Row& r = rows[i];
        ASSERT_EQ(static_cast<int>(r.type), i) << "table out of order";
        const float points[] = {0, 0.25f, 0.5f, 0.75f, 1};
        const float expected[] = {r.at0, r.at25, r.at50, r.at75, r.at100};
        for (int k = 0; k < 5; ++k) {
            EXPECT_NEAR(Ease::Interpolate(points[k], r.type), expected[k], 2e-6f)
                << "type " << i << " at " << points[k];
            // Exact equality, without a tolerance: both ways in must give the same float.
            EXPECT_EQ(Ease::GetFunction(r.type)->Interpolate(points[k]),
                      Ease::Interpolate(points[k], r.type));
        }
    }
}

TEST(Ease, BounceHelpersAroundTheirBreakpoints) {
    // Each parabola meets the next at its breakpoint.
    for (float b : {4.0f / 11, 8.0f / 11, 9.0f / 10})
        EXPECT_NEAR(Ease::BounceEaseOut(b - 1e-4f), Ease::BounceEaseOut(b + 1e-4f), 2e-3f) << b;
    // The first arc is 121/16 * p^2, which reaches 1 at p = 4/11. The 0.8 in the next check lies
    // between 8/11 and 9/10, on the third arc.
    EXPECT_NEAR(Ease::BounceEaseOut(4.0f / 11), 1.0f, 1e-5f);
    EXPECT_NEAR(Ease::BounceEaseOut(0.8f), 0.9122438f, 1e-5f);  // 4356/361*.64 - 35442/1805*.8 + 16061/1805
    // BounceIn is BounceOut turned around both axes, and InOut fits one half-size copy of each
    // into the two halves. At 0.25 that is 0.28125 / 2 = 0.140625, as in the table above.
    EXPECT_NEAR(Ease::BounceEaseIn(0.3f), 1 - Ease::BounceEaseOut(0.7f), 1e-7f);
    EXPECT_NEAR(Ease::BounceEaseInOut(0.25f), 0.5f * Ease::BounceEaseIn(0.5f), 1e-7f);
    EXPECT_NEAR(Ease::BounceEaseInOut(0.75f), 0.5f * Ease::BounceEaseOut(0.5f) + 0.5f, 1e-7f);
}

TEST(Ease, AnUnknownTypeFallsBackToLinear) {
    // Valid types run from 0 to 30, so 31 is the first one past the end, and -2 tries the lower
    // side.
    EXPECT_EQ(Ease::GetFunction(static_cast<Ease::Type>(31)), Ease::GetFunction(Ease::Type::Linear));
    EXPECT_EQ(Ease::Interpolate(0.3f, static_cast<Ease::Type>(-2)), 0.3f);
}

// Init fills static state in Ease that outlives a test. Without the Reset, curves named here would
// still be found by later tests, and the one that runs before any Init would fail.
class CustomEasing : public ::testing::Test {
protected:
    void TearDown() override { Ease::Reset(); }
};

TEST_F(CustomEasing, NamedCurvesAreFoundByNameAndHashAndReadOverTheirKeyRange) {
    // A curve over 0..2: Interpolate(p) reads it at 2p.
    Ease::Init({
        CustomEasingFunction("Pop", AnimationCurve::Linear(0, 0, 2, 4)),
        CustomEasingFunction("Pop", AnimationCurve::Linear(0, 0, 1, -1)),  // a later duplicate loses
        CustomEasingFunction("Flat", AnimationCurve::Constant(0, 1, 0.25f)),
    });
    // Capture starts after Init, so the empty log checked at the end speaks only for the lookups.
    LogCapture log;
    const Ease::IEasingFunction* pop = Ease::GetCustomEasingFunction("Pop");
    EXPECT_EQ(Ease::GetCustomEasingFunction(NameHash("Pop")), pop);
    // Pop covers times 0 to 2 and values 0 to 4: progress 0.5 reads time 1 and gives 2. The later
    // duplicate would give -0.5.
    EXPECT_NEAR(pop->Interpolate(0.5f), 2.0f, 1e-5f);
    EXPECT_NEAR(pop->Interpolate(1.0f), 4.0f, 1e-5f);
    EXPECT_NEAR(Ease::GetCustomEasingFunction("Flat")->Interpolate(0.7f), 0.25f, 1e-6f);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(CustomEasing, AMissingNameOrHashLogsAndGivesTheDefaultLine) {
    Ease::Init({CustomEasingFunction("Pop", AnimationCurve::Linear(0, 0, 1, 1))});
    LogCapture log;
    // A failed lookup gives the shared default and not null, so callers can use the result
    // directly. The message for a hash can't include a name, since only the number is known.
    const Ease::IEasingFunction* byName = Ease::GetCustomEasingFunction("Nope");
    EXPECT_TRUE(log.Contains("[Tween]: Custom easing Nope is missing!", LogLevel::Error));
    const Ease::IEasingFunction* byHash = Ease::GetCustomEasingFunction(12345);
    EXPECT_TRUE(log.Contains("[Tween]: Custom easing is missing!", LogLevel::Error));
    EXPECT_EQ(byName, Ease::DefaultEasingFunction());
    EXPECT_EQ(byHash, Ease::DefaultEasingFunction());
    for (float p : {0.0f, 0.3f, 1.0f})
        EXPECT_NEAR(byName->Interpolate(p), p, 1e-6f);
    // One line for each failed lookup; using the default afterwards logs nothing.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(CustomEasing, TheDefaultExistsBeforeInit) {
    LogCapture log;
    // No Init has run, so even Pop is missing: the lookup logs one error and yields the straight
    // line.
    EXPECT_NEAR(Ease::GetCustomEasingFunction("Pop")->Interpolate(0.4f), 0.4f, 1e-6f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// GoogleTest wants one fixture class per suite, so tests that need the tween frames get a suite
// apart from CustomEasing.
class CaseEasing : public TweenTesting::TweenFixture {};

TEST_F(CaseEasing, CasesUseCurveAndCustomEasings) {
    Ease::Init({CustomEasingFunction("Double", AnimationCurve::Linear(0, 0, 1, 2))});
    // -1 marks a setter that was never called; the callbacks write to these locals by reference
    // while the frames run.
    float custom = -1, curve = -1;
    Tween::DoFloat(0, 10, 1, [&](float v) {
        custom = v;
    })->SetCustomEasing(Ease::GetCustomEasingFunction("Double"));
    Tween::DoFloat(0, 10, 1, [&](float v) {
        curve = v;
    })->SetCurveEasing(AnimationCurve::Linear(0, 0, 4, -1));
    Frames(30);
    // The duration is 1, so elapsed time equals progress. Double returns 2p, giving 10 * 2p. The
    // other curve's keys span 0 to 4 and fall to -1, so it is read at 4p and gives -p: eased
    // values below 0 carry through to the setter unclamped.
    const float p = 30 * TweenTesting::DT;
    EXPECT_NEAR(custom, 10 * 2 * p, 1e-3f);
    EXPECT_NEAR(curve, 10 * -p, 1e-3f);
}
