/*
 * Checks three utilities: log capture, the seeded random generator and keyframe curves. A
 * LogCapture records lines and their levels while it is in scope. Random keeps one shared state,
 * so seeding it again replays the same sequence.
 */
#include <gtest/gtest.h>

#include "platform/util/AnimationCurve.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"

using namespace Platform;

TEST(Log, CaptureSeesExactLinesAndLevels) {
    LogCapture cap;
    Log::Info("[Save Controller]: Game is saved!");
    Log::Warning("w {}", 3);
    Log::Error("e");
    EXPECT_TRUE(cap.Contains("[Save Controller]: Game is saved!", LogLevel::Info));
    EXPECT_TRUE(cap.Contains("w 3", LogLevel::Warning));
    // The text was logged, but as an error; the level has to match too.
    EXPECT_FALSE(cap.Contains("e", LogLevel::Warning));
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);
}

TEST(Random, RangesAndSeeding) {
    Random::InitState(42);
    int first[5];
    for (int& v : first)
        v = Random::Range(0, 1000);
    Random::InitState(42);
    for (int v : first)
        EXPECT_EQ(Random::Range(0, 1000), v);

    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int r = Random::Range(3, 6);
        ASSERT_GE(r, 3);
        ASSERT_LT(r, 6) << "the maximum is exclusive";
        // The minimum must be reachable. With three possible values, 2000 draws missing it is
        // practically impossible.
        sawMin |= r == 3;
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    // An empty or reversed range gives back the first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(-3, -2), -3);
}

TEST(AnimationCurve, HermiteSegmentsClampedOutsideTheKeys) {
    AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 2);
    EXPECT_FLOAT_EQ(line.Evaluate(0.25f), 0.5f);
    // Times outside the keys take the value of the nearest end key.
    EXPECT_FLOAT_EQ(line.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(line.Evaluate(5), 2);

    AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6);  // 3s^2 - 2s^3

    // A bump: up to 1.2 at the middle and back, like a button press.
    AnimationCurve bump({{0, 1, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 1.2f);
    EXPECT_FLOAT_EQ(bump.Evaluate(1), 1);
    // 0.3 is 60% of the way to the middle key, which gives about 1.13.
    EXPECT_GT(bump.Evaluate(0.3f), 1.0f);
    EXPECT_FLOAT_EQ(bump.LastKeyTime(), 1);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0);
}
