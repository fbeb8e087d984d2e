/*
 * Drives LivesManager on a fake clock and checks both its count and what it pushes to a badge.
 * Clock time moves only when a test advances it, and the manager takes account of it at the next
 * Update or when it is loaded again. Start and Stop play the opening and closing of the game over
 * one temporary folder, so Restart carries the lives through the saved record. The last two tests
 * need no manager and check the record's format and the time text alone.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <fmt/format.h>

#include "economy/LivesManager.h"
#include "economy/LivesSave.h"
#include "framework/save/SaveController.h"
#include "platform/device/Clock.h"
#include "platform/loop/App.h"
#include "platform/storage/Storage.h"
#include "platform/util/Log.h"

using namespace Tallowick;
using Platform::Clock;

namespace {

// Records what the manager last pushed to a badge.
struct Badge final : ILivesIndicator {
    // -1 means no count was pushed yet, which zero lives could not be told from.
    int count = -1, fullCalls = 0;
    bool infinite = false;
    std::string duration;
    const LivesData* data = nullptr;
    void Init(const LivesData& d) override { data = &d; }
    void SetLivesCount(int n) override { count = n; }
    void SetInfinite(bool b) override { infinite = b; }
    // Formats through the data handed over by Init, so Init has to come before the first duration.
    void SetDuration(int64_t s) override { duration = data->FormatRemaining(s); }
    void FullText() override {
        duration = data->fullText;
        ++fullCalls;
    }
};

class Lives : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folder.
        dir_ = (std::filesystem::temp_directory_path() / ("tw_lives_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Platform::Storage::SetPersistentDataPath(dir_);
        // The folder and the clock are both set before Start, which loads the save and counts the
        // time passed since it.
        Clock::SetCurrent(&clock_);
        Start();
    }
    void TearDown() override {
        // Stop saves, so it runs while the fake clock and the folder are still there. The clock
        // pointer is then cleared before `clock_` is destroyed.
        Stop();
        Clock::SetCurrent(nullptr);
        std::filesystem::remove_all(dir_);
    }
    void Start() {
        app_ = std::make_unique<Platform::App>();
        SaveController::Init(0, false, -1);
        LivesManager::Init(LivesData{});
        LivesManager::AddIndicator(&badge_);
    }
    void Stop() {
        LivesManager::RemoveIndicator(&badge_);
        // Saves while the manager is still up, since a life due later is settled by this save.
        // After the manager's Shutdown it would be too late.
        SaveController::Save(true, true);
        SaveController::Shutdown();
        LivesManager::Shutdown();
        app_.reset();
    }
    void Restart() {
        Stop();
        Start();
    }
    // The clock carries the time that passed; the Update argument only makes the manager's refresh
    // due. Wait(0) is thus a plain refresh.
    void Wait(double seconds) {
        clock_.AdvanceSeconds(seconds);
        LivesManager::Update(LivesManager::REFRESH_INTERVAL);
    }
    // The game closed at `lives`, `into` seconds of the next life regenerated, reopened `later` seconds on.
    void ClosedAndReopened(int lives, double into, double later) {
        // Starts from full whatever the case before left, then spends 5 - `lives`. The manager
        // sees `into` through an Update but gets none after `later`, so that part can only be
        // caught up by the reopening.
        LivesManager::SetLifes(5);
        Wait(0);
        for (int i = 5; i > lives; --i) LivesManager::RemoveLife();
        Wait(into);
        clock_.AdvanceSeconds(later);
        Restart();
    }

    std::string dir_;
    Platform::FakeClock clock_{Platform::CivilTime{2026, 3, 1, 12, 0, 0, 0}};
    std::unique_ptr<Platform::App> app_;
    Badge badge_;
};

}  // namespace

TEST_F(Lives, SpendingOneCountsDownAndComesBackFull) {
    EXPECT_EQ(LivesManager::Lives(), 5);
    EXPECT_EQ(badge_.duration, "FULL!");
    LivesManager::RemoveLife();
    EXPECT_EQ(badge_.count, 4);
    EXPECT_EQ(badge_.duration, "20:00");
    Wait(60);
    EXPECT_EQ(badge_.duration, "19:00");
    // A second life spent while regenerating keeps the running countdown.
    LivesManager::RemoveLife();
    EXPECT_EQ(badge_.duration, "19:00");
    // With the 60 seconds above this makes 1200, one whole life: 3 becomes 4. The last life then
    // needs its own full 20 minutes.
    Wait(19 * 60);
    EXPECT_EQ(LivesManager::Lives(), 4);
    Wait(20 * 60);
    EXPECT_EQ(LivesManager::Lives(), 5);
    EXPECT_EQ(badge_.duration, "FULL!");
    EXPECT_TRUE(LivesManager::IsMaxLives());
}

TEST_F(Lives, NeverBelowZeroNorAboveTheMaximum) {
    // Eight is more than the five there are, so the last three calls in each direction must change
    // nothing.
    for (int i = 0; i < 8; ++i) LivesManager::RemoveLife();
    EXPECT_EQ(LivesManager::Lives(), 0);
    for (int i = 0; i < 8; ++i) LivesManager::AddLife();
    EXPECT_EQ(LivesManager::Lives(), 5);
    EXPECT_EQ(badge_.duration, "FULL!");
}

TEST_F(Lives, TheClosedTimeIsCaughtUpInWholeLives) {
    struct Case {
        int lives;
        double into, later;
        int expected;
        const char* shown;
    } cases[] = {
        {3, 5 * 60, 50 * 60, 5, "FULL!"},   // two whole lives; the partial third is dropped at the maximum
        {3, 5 * 60, 30 * 60, 4, "05:00"},   // one whole life, 15 minutes into the next
        {0, 0, 3600, 3, "20:00"},            // an hour later
        {1, 0, 40 * 86400, 5, "FULL!"},      // days later: at most the maximum
    };
    // A life takes 1200 seconds. In the second row 300 + 1800 = 2100 gives one life and leaves
    // 900, so 300 remain: "05:00". In the third row 3600 is three lives with nothing over, so the
    // next starts at "20:00".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ClosedAndReopened(c.lives, c.into, c.later);
        EXPECT_EQ(LivesManager::Lives(), c.expected);
        EXPECT_EQ(badge_.duration, c.shown);
    }
}

TEST_F(Lives, AClockMovedBackRestartsTheLifeFromTheNewTime) {
    LivesManager::RemoveLife();
    Wait(10 * 60);
    // The ten minutes already regenerated are lost, but no life is: the countdown goes back to the
    // full 20:00.
    clock_.AdvanceSeconds(-86400);
    LivesManager::Update(LivesManager::REFRESH_INTERVAL);
    EXPECT_EQ(LivesManager::Lives(), 4);
    EXPECT_EQ(badge_.duration, "20:00");
    Wait(20 * 60);
    EXPECT_EQ(LivesManager::Lives(), 5);

    // The same with the game closed, and a saved time far ahead of the clock.
    LivesManager::RemoveLife();
    clock_.AdvanceSeconds(-400.0 * 86400);
    // Opened before Restart because the message is logged while the save loads.
    Platform::LogCapture log;
    Restart();
    EXPECT_TRUE(log.Contains("[Lives]: the saved lives time lies more than a year from now; counted from now."));
    EXPECT_EQ(LivesManager::Lives(), 4);
    EXPECT_EQ(badge_.duration, "20:00");
}

TEST_F(Lives, ATimeZoneChangeIsNoTimePassed) {
    LivesManager::RemoveLife();
    // Local time jumps by five hours, enough for 15 lives if it were counted. Only the one second
    // of Wait may show.
    clock_.SetUtcOffsetSeconds(5 * 3600);
    Wait(1);
    EXPECT_EQ(LivesManager::Lives(), 4);
    EXPECT_EQ(badge_.duration, "19:59");
}

TEST_F(Lives, InfiniteLivesRunTheirPeriodOnceAndALaterShorterRewardKeepsIt) {
    LivesManager::RemoveLife();
    LivesManager::StartInfiniteLives(3600);
    EXPECT_TRUE(badge_.infinite);
    EXPECT_EQ(badge_.count, 5);
    EXPECT_EQ(badge_.duration, "01:00:00");
    Wait(1);
    EXPECT_EQ(badge_.duration, "59:59");
    // Spending during the infinite period has no effect, so the count stays at 5.
    LivesManager::RemoveLife();
    EXPECT_EQ(LivesManager::Lives(), 5);

    // 3599 seconds are left and the later end wins. The restart then shows that the end of the
    // period is saved too.
    LivesManager::StartInfiniteLives(60);  // would have cut the hour short
    Restart();
    EXPECT_TRUE(LivesManager::IsInfinite());
    // Loading may already have called FullText, so the end of the period is measured as a
    // difference. The second Wait checks that a later refresh does not call it again.
    const int fullBefore = badge_.fullCalls;
    Wait(3600);
    Wait(1);
    EXPECT_FALSE(LivesManager::IsInfinite());
    EXPECT_FALSE(badge_.infinite);
    EXPECT_EQ(badge_.duration, "FULL!");
    EXPECT_EQ(badge_.fullCalls, fullBefore + 1);
}

TEST_F(Lives, ALifeDueLaterIsSpentOnceAlsoWhenTheGameSavesOrQuitsFirst) {
    LivesManager::RemoveLifeLater(2);
    // The delay runs on the Update argument, not on the clock: 1.9 is short of 2, and 0.2 more
    // passes it. The clock stands still here, so no life can regenerate and hide a second spend.
    LivesManager::Update(1.9f);
    EXPECT_EQ(LivesManager::Lives(), 5);
    LivesManager::Update(0.2f);
    EXPECT_EQ(LivesManager::Lives(), 4);
    LivesManager::Update(5);
    EXPECT_EQ(LivesManager::Lives(), 4);

    LivesManager::RemoveLifeLater(2);
    Restart();  // the quit save settles it
    EXPECT_EQ(LivesManager::Lives(), 3);
    LivesManager::Update(5);
    EXPECT_EQ(LivesManager::Lives(), 3);
}

TEST_F(Lives, ASavedCountOutsideTheRangeIsClamped) {
    for (int stored : {-3, 9}) {
        // Written straight into the record, past the manager's own limits. Restart saves it as it
        // is, and the next load has to clamp it.
        LivesManager::Save()->livesCount = stored;
        Platform::LogCapture log;
        Restart();
        EXPECT_EQ(LivesManager::Lives(), stored < 0 ? 0 : 5) << stored;
        EXPECT_TRUE(log.Contains(fmt::format("[Lives]: saved lives {} lie outside 0..5; clamped.", stored)));
    }
}

TEST(LivesSaveRecord, StoresUtcTicksWithTheLocalMarker) {
    LivesSave s;
    s.livesCount = 2;
    s.date = Clock::ToTicks({2026, 1, 2, 3, 4, 5, 0});
    // Flush packs `date` into `dateBinary`, the form that is written, so it has to run before the
    // checks below.
    s.Flush();
    EXPECT_LT(s.dateBinary, 0);  // the top bit marks a local time
    EXPECT_EQ(LivesSave::Decode(s.dateBinary), s.date);
    std::string text;
    s.WriteJson(text);
    // Only the text before and after the date is compared, which fixes the names and order of the
    // fields without tying the test to the packed number.
    EXPECT_EQ(text.rfind(R"({"livesCount":2,"infiniteLives":false,"dateBinary":)", 0), 0u) << text;
    EXPECT_NE(text.find(R"("firstTime":true})"), std::string::npos) << text;
}

TEST(TimeSpanFormat, FillsTheFields) {
    struct Case {
        const char* format;
        int64_t seconds;
        const char* expected;
    } cases[] = {
        {"{0:mm\\:ss}", 1200, "20:00"},        {"{0:mm\\:ss}", 59, "00:59"},
        {"{0:hh\\:mm\\:ss}", 3600, "01:00:00"}, {"{0:hh\\:mm\\:ss}", 26 * 3600 + 61, "26:01:01"},
        {"{0:d}d {0:hh}h", 26 * 3600, "1d 02h"}, {"{0:mm\\:ss}", -5, "00:00"},
        {"in {0:m}m", 125, "in 2m"},
    };
    // Without a day field the hours run past 24, so 26 hours show as "26"; with one they split
    // into "1d 02h". Partial units are dropped, as 125 seconds give 2 minutes, and a negative time
    // shows as zero.
    for (const Case& c : cases) EXPECT_EQ(FormatTimeSpan(c.format, c.seconds), c.expected) << c.format;
}
