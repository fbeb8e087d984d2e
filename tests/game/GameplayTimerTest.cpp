/*
 * Runs the level countdown through simulated frames and checks the time left, the once-a-second
 * reports and the expiry. A small component plays host: it passes frame times to the timer,
 * answers which stage is being played and counts the reports of the end. The fixture installs
 * default times in the global GameData before it creates that component; a test then picks a
 * stage, calls InitTimer and steps the app. The last test needs neither app nor level, since it
 * checks static conversions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/timer/LevelTimer.h"
#include "leveldata/GameData.h"
#include "leveldata/StageData.h"
#include "platform/core/GameObject.h"
#include "platform/loop/App.h"
#include "platform/loop/Time.h"

using namespace Tallowick;
using namespace std::chrono_literals;

namespace {

// Stands in for the level controller: owns the countdown, advances it every frame, hears the end.
class TimedLevel : public Platform::Component, public ITimerHost {
public:
    LevelTimer timer{*this};
    // Borrowed, not owned: tests point it at their own locals. With null, InitTimer takes the
    // default time from GameData.
    const StageData* stage = nullptr;
    // A count rather than a flag, so that a second report of the same end shows up.
    int failures = 0;
    std::vector<TimeSpan> shown;

    TimedLevel() {
        timer.Timer().OnTimeSpanChanged().Add([this](TimeSpan s) { shown.push_back(s); });
    }
    const StageData* TimedStage() const override { return stage; }
    void OnGameplayTimerFinished() override { ++failures; }

protected:
    void Update(float dt) override { timer.Update(dt); }
};

// The seconds are stored even when disabled, so a test can show that the flag decides and not the
// number.
StageData StageWithTime(bool enabled, float seconds) {
    StageData s;
    s.timerOverride = FloatToggle(enabled, seconds);
    return s;
}

class GameplayTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameData data;
        // 10 s for play and 30 s for a revive differ, so MaxTime tells which setting was used.
        data.gameplayTimer = FloatToggle(true, 10.0f);
        data.additionalTimerTimeOnFail = 30.0f;
        GameData::SetCurrent(data);
        level = Platform::GameObject::Create("level")->AddComponent<TimedLevel>();
    }
    // The current GameData is global and would otherwise carry over into the next test.
    void TearDown() override { GameData::Reset(); }
    GameplayTimer& timer() { return level->timer.Timer(); }

    Platform::App app;
    TimedLevel* level = nullptr;
};

}  // namespace

TEST_F(GameplayTimerTest, CountsDownInScaledTimeAndFailsTheLevelOnce) {
    level->timer.InitTimer();
    EXPECT_TRUE(timer().IsActive());
    EXPECT_FLOAT_EQ(timer().MaxTime(), 10);
    EXPECT_EQ(timer().CurrentTimeSpan(), 10000ms);

    app.StepSeconds(1.9f, 0.05f);
    EXPECT_NEAR(timer().CurrentTime(), 8.1f, 1e-3f);
    // One report per second passed, as the display needs: 9 s, then 8 s.
    ASSERT_EQ(level->shown.size(), 2u);
    // The seconds part turns 9 as soon as the clock leaves 10.0 and 8 once it drops below 9.0, so
    // running down to 8.1 gives two reports; the initial 10 is not among them.
    EXPECT_EQ(GameplayTimer::SecondsPart(level->shown[0]), 9);
    EXPECT_EQ(GameplayTimer::SecondsPart(level->shown[1]), 8);

    Platform::Time::SetTimeScale(0.5f);
    // Two seconds at half speed take one second off: 8.1 - 1.0 = 7.1.
    app.StepSeconds(2.0f, 0.05f);
    EXPECT_NEAR(timer().CurrentTime(), 7.1f, 1e-3f);
    Platform::Time::SetTimeScale(1);

    // A frame longer than what is left ends at exactly 0.
    app.StepSeconds(6.9f, 0.05f);
    ASSERT_TRUE(timer().IsActive());
    // About 0.2 s is left (7.1 - 6.9), so this frame overshoots by 0.05 s and the remainder must
    // be cut to 0.
    app.Step(0.25f);
    EXPECT_FALSE(timer().IsActive());
    EXPECT_EQ(timer().CurrentTime(), 0);
    EXPECT_EQ(timer().CurrentTimeSpan(), 0ms);
    EXPECT_EQ(level->failures, 1);
    app.StepSeconds(1.0f);
    EXPECT_EQ(level->failures, 1);
}

TEST_F(GameplayTimerTest, StagesUseTheirOwnTimeOrTheDefault) {
    const StageData own = StageWithTime(true, 45), plain = StageWithTime(false, 45);
    level->stage = &own;
    level->timer.InitTimer();
    EXPECT_FLOAT_EQ(timer().MaxTime(), 45);
    EXPECT_FLOAT_EQ(timer().CurrentTime(), 45);
    // Takes a second off, so that the 45 read below proves a refill and not an untouched clock.
    app.StepSeconds(1);
    level->timer.StageCompleted();  // stopped and refilled
    EXPECT_FALSE(timer().IsActive());
    EXPECT_FLOAT_EQ(timer().CurrentTime(), 45);
    level->stage = &plain;
    level->timer.InitTimer();
    EXPECT_FLOAT_EQ(timer().MaxTime(), 10);
    EXPECT_TRUE(timer().IsActive());
    level->stage = nullptr;
    level->timer.InitTimer();
    EXPECT_FLOAT_EQ(timer().MaxTime(), 10);
}

TEST_F(GameplayTimerTest, UntimedPlayNeverStartsNorPausesTheClock) {
    GameData data;
    // The disabled game-wide timer outranks the stage's own enabled time: a running 1 s clock
    // would report a failure within the 3 s stepped below.
    data.gameplayTimer = FloatToggle(false, 1.0f);
    GameData::SetCurrent(data);
    const StageData own = StageWithTime(true, 1);
    level->stage = &own;
    level->timer.InitTimer();
    app.StepSeconds(3);
    EXPECT_FALSE(timer().IsActive());
    EXPECT_EQ(level->failures, 0);
    // A clock someone else started is left alone by popups when play is untimed.
    timer().SetMaxTime(5);
    timer().Start();
    level->timer.PauseForPopup();
    EXPECT_TRUE(timer().IsActive());
}

TEST_F(GameplayTimerTest, PausesKeepTheTimeLeftAndDoNotUndoAFreeze) {
    level->timer.InitTimer();
    app.StepSeconds(1.5f, 0.05f);
    const float left = timer().CurrentTime();
    level->timer.PauseForPopup();
    app.StepSeconds(3);
    EXPECT_FLOAT_EQ(timer().CurrentTime(), left);
    level->timer.ResumeAfterPopup();
    EXPECT_TRUE(timer().IsActive());
    app.StepSeconds(1.0f, 0.05f);
    EXPECT_NEAR(timer().CurrentTime(), left - 1.0f, 1e-3f);

    // Frozen by the power-up, then the pause page and the quit popup over it: still frozen afterwards.
    timer().SetIsActive(false);
    // The clock was already stopped when the first popup opened, so closing the popups has nothing
    // to restart.
    level->timer.PauseForPopup();
    level->timer.PauseForPopup();
    level->timer.ResumeAfterPopup();
    level->timer.ResumeAfterPopup();
    level->timer.ResumeAfterPopup();  // one too many is harmless
    EXPECT_FALSE(timer().IsActive());
    timer().SetIsActive(true);  // the freeze ends

    // Popups over popups resume when the last one closes.
    level->timer.PauseForPopup();
    // Pauses nest: two need two resumes. The surplus resume above must not have upset that
    // balance.
    level->timer.PauseForPopup();
    level->timer.ResumeAfterPopup();
    EXPECT_FALSE(timer().IsActive());
    level->timer.ResumeAfterPopup();
    EXPECT_TRUE(timer().IsActive());
}

TEST_F(GameplayTimerTest, AnExpiredClockStaysStoppedUntilRestartedAndARevivesGrantsItsOwnTime) {
    const StageData own = StageWithTime(true, 5);
    level->stage = &own;
    level->timer.InitTimer();
    app.StepSeconds(6);
    ASSERT_EQ(level->failures, 1);
    // Unfreezing or resuming after the end would report the end again.
    timer().SetIsActive(true);
    timer().Resume();
    app.StepSeconds(1);
    EXPECT_FALSE(timer().IsActive());
    EXPECT_EQ(level->failures, 1);

    // A revive takes 30 s from additionalTimerTimeOnFail, not the stage's 5 s, and can run out and
    // fail again.
    level->timer.Revive();
    EXPECT_TRUE(timer().IsActive());
    EXPECT_FLOAT_EQ(timer().MaxTime(), 30);
    EXPECT_FLOAT_EQ(timer().CurrentTime(), 30);
    app.StepSeconds(29);
    EXPECT_EQ(level->failures, 1);
    app.StepSeconds(2);
    EXPECT_EQ(level->failures, 2);

    // Reset refills: the clock may be resumed again.
    timer().Reset();
    timer().Resume();
    EXPECT_TRUE(timer().IsActive());
}

TEST(GameplayTimer, TimeSpansRoundToTheNearestMillisecondHalvesAway) {
    // 0.0625 s is exactly 62.5 ms in binary, so it tests the half: 63, where rounding to even
    // would give 62. The seconds part is taken from the rounded span and within the minute: 0.9996
    // s gives 1, 60 s gives 0, and 125.25 s (2 min 5 s) gives 5.
    struct Case {
        float seconds;
        TimeSpan span;
        int secondsPart;
    } cases[] = {
        {0, 0ms, 0},          {0.0004f, 0ms, 0}, {0.0625f, 63ms, 0},     {0.9996f, 1000ms, 1},
        {59.9f, 59900ms, 59}, {60, 60000ms, 0},  {125.25f, 125250ms, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameplayTimer::ToTimeSpan(c.seconds), c.span) << c.seconds;
        EXPECT_EQ(GameplayTimer::SecondsPart(c.span), c.secondsPart) << c.seconds;
    }
}
