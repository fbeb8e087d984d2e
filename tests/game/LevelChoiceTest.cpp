/*
 * Checks how a displayed level number is turned into the level that is really played, and how that
 * choice is remembered in the save record. Numbers inside the database play their own level;
 * numbers past its end draw one at random, and the record keeps the draw stable on a replay. Small
 * databases made only of randomizer marks drive the choice, while captured log lines show when a
 * saved index was rejected or the marks gave no candidate. A final test writes the record to disk
 * and reads it back under a new app.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "framework/save/SaveController.h"
#include "game/level/LevelDatabase.h"
#include "platform/loop/App.h"
#include "platform/storage/Storage.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"

using namespace Tallowick;
using Platform::LogCapture;
using Platform::LogLevel;

namespace {

// Levels that only carry the randomizer mark; the choice never looks at their stages.
LevelDatabase Db(std::initializer_list<bool> useInRandomizer) {
    std::vector<LevelData> levels;
    for (bool use : useInRandomizer) {
        LevelData l;
        l.useInRandomizer = use;
        // One default stage, so that the level is not without stages.
        l.stages.emplace_back();
        levels.push_back(std::move(l));
    }
    return LevelDatabase(std::move(levels));
}

// MaxReachedLevelIndex is not a parameter and keeps its default; a caller that needs it sets it
// afterwards.
LevelSave Save(int display, int real, bool random, int last) {
    LevelSave s;
    s.DisplayLevelIndex = display;
    s.RealLevelIndex = real;
    s.IsPlayingRandomLevel = random;
    s.LastPlayerLevelIndex = last;
    return s;
}

class LevelChoice : public ::testing::Test {
protected:
    // A fixed seed makes the draws repeat from run to run, so the checks on sets of drawn levels
    // cannot fail by chance now and then.
    void SetUp() override { Platform::Random::InitState(1234); }
};

}  // namespace

TEST_F(LevelChoice, AuthoredLevelsPlayInOrderEvenDuringRandomPlay) {
    const LevelDatabase db = Db({true, true, true});
    LevelSave s;
    // The same record goes through the loop, so each choice starts from what the one before it
    // wrote.
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(db.ChooseLevel(s, d), d);
        EXPECT_EQ(s.RealLevelIndex, d);
        EXPECT_EQ(s.LastPlayerLevelIndex, d);
        EXPECT_EQ(s.DisplayLevelIndex, d);
        EXPECT_FALSE(s.IsPlayingRandomLevel);
    }
    // A random level was being played for displayed index 7; the player picks level 2 on the map.
    s = Save(7, 0, true, 0);
    EXPECT_EQ(db.ChooseLevel(s, 1), 1);
    EXPECT_EQ(s.RealLevelIndex, 1);
    EXPECT_EQ(s.DisplayLevelIndex, 1);
}

TEST_F(LevelChoice, ReplayingARandomLevelKeepsItAndANewNumberDrawsAnew) {
    const LevelDatabase db = Db({true, true, true, true, true, true, true, true});
    LevelSave s;
    // Index 20 is past the eight levels, so this choice is a draw. Asking for 20 again finds the
    // same displayed index in the record and returns the stored level.
    const int first = db.ChooseLevel(s, 20);
    ASSERT_TRUE(s.IsPlayingRandomLevel);
    EXPECT_EQ(s.RealLevelIndex, first);
    EXPECT_EQ(s.LastPlayerLevelIndex, first);
    for (int replay = 0; replay < 20; ++replay)
        ASSERT_EQ(db.ChooseLevel(s, 20), first);

    // The next displayed number is drawn again: over a few numbers more than one level comes up.
    std::set<int> drawn;
    for (int d = 21; d < 40; ++d) {
        const int r = db.ChooseLevel(s, d);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 8);
        EXPECT_EQ(s.DisplayLevelIndex, d);
        EXPECT_EQ(s.RealLevelIndex, r);
        drawn.insert(r);
    }
    EXPECT_GT(drawn.size(), 1u);
}

TEST_F(LevelChoice, TheLastChosenLevelIsDrawableThoughNotMarked) {
    // A marked, B not.
    const LevelDatabase db = Db({true, false});
    std::set<int> withLastB, withoutLast;
    for (int i = 0; i < 200; ++i) {
        // Displayed index 5 is past the two levels. With 1 as the last level, the unmarked level 1
        // joins the marked level 0 as a candidate; with -1 only level 0 remains. Comparing whole
        // sets also catches an index that should never come up.
        withLastB.insert(db.GetRandomLevelIndex(5, 1, false));
        withoutLast.insert(db.GetRandomLevelIndex(5, -1, false));
    }
    EXPECT_EQ(withLastB, (std::set<int>{0, 1}));
    EXPECT_EQ(withoutLast, (std::set<int>{0}));
    // With the last argument true the remembered level is returned as it is, without a draw.
    EXPECT_EQ(db.GetRandomLevelIndex(5, 1, true), 1);
    EXPECT_EQ(db.GetRandomLevelIndex(1, 0, true), 1);  // inside the database the number itself wins
}

TEST_F(LevelChoice, NothingDrawableFallsBackToEveryLevelInsteadOfLoopingForever) {
    const LevelDatabase db = Db({false, false, false});
    LogCapture log;
    std::set<int> drawn;
    for (int i = 0; i < 100; ++i)
        drawn.insert(db.GetRandomLevelIndex(9, -1, false));
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(
        log.Contains("[Level Database]: No level is marked for the randomizer; drawing from all levels.",
                     LogLevel::Warning));
    // With `last` drawable the marks rule as usual: only it is accepted, no warning.
    log.Clear();
    // Level 2 is unmarked but is the last level, which makes it the single candidate, so the
    // fallback to all levels does not apply.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(db.GetRandomLevelIndex(9, 2, false), 2);
    EXPECT_TRUE(log.lines().empty());

    // With no levels there is nothing to fall back on, and -1 is the answer even for displayed
    // index 0.
    EXPECT_EQ(LevelDatabase().GetRandomLevelIndex(0, -1, false), -1);
    LevelSave s;
    EXPECT_EQ(LevelDatabase().ChooseLevel(s, 0), -1);
}

TEST_F(LevelChoice, ASavedIndexOutsideAShrunkDatabaseIsNotUsed) {
    const LevelDatabase db = Db({true, false, true});
    LogCapture log;
    const char* warning = "[Level Database]: Saved level index 7 is outside the 3 levels; choosing again.";

    // The displayed number has its own level now: that one is played.
    LevelSave s = Save(1, 7, true, 7);
    // Level 1 is unmarked, yet it is played because marks count only for draws. The warning about
    // index 7 is still written.
    EXPECT_EQ(db.ChooseLevel(s, 1), 1);
    EXPECT_EQ(s.RealLevelIndex, 1);
    EXPECT_EQ(s.LastPlayerLevelIndex, 1);
    EXPECT_TRUE(log.Contains(warning, LogLevel::Warning));
    EXPECT_EQ(db.ChooseLevel(s, 1), 1);  // and is kept on a replay

    // Past the end: a fresh draw among the marked levels (the stale `last` is no candidate).
    for (int i = 0; i < 50; ++i) {
        // Rebuilt on each pass, because ChooseLevel overwrites the record with a usable index and
        // the next pass would no longer start from a stale one.
        s = Save(12, 7, true, 7);
        const int r = db.ChooseLevel(s, 12);
        ASSERT_TRUE(r == 0 || r == 2) << r;
        EXPECT_EQ(s.RealLevelIndex, r);
        EXPECT_EQ(s.LastPlayerLevelIndex, r);
        EXPECT_TRUE(s.IsPlayingRandomLevel);
        // The fresh draw has replaced the 7 in the record, so a replay now keeps it.
        EXPECT_EQ(db.ChooseLevel(s, 12), r);
    }
    // Negative saved indices are as unusable; -1 means "none chosen" and draws silently.
    log.Clear();
    s = Save(12, -4, true, -4);
    const int r = db.ChooseLevel(s, 12);
    EXPECT_TRUE(r == 0 || r == 2);
    EXPECT_TRUE(
        log.Contains("[Level Database]: Saved level index -4 is outside the 3 levels; choosing again.",
                     LogLevel::Warning));
    log.Clear();
    s = Save(12, -1, true, -1);
    db.ChooseLevel(s, 12);
    EXPECT_TRUE(log.lines().empty());
    // A replay whose remembered level is gone draws a usable one instead.
    const int replayed = db.GetRandomLevelIndex(12, 7, true);
    EXPECT_TRUE(replayed == 0 || replayed == 2);
}

TEST_F(LevelChoice, ANegativeDisplayedIndexPlaysTheFirstLevel) {
    const LevelDatabase db = Db({true, true});
    LevelSave s;
    LogCapture log;
    EXPECT_EQ(db.ChooseLevel(s, -3), 0);
    // The record holds the corrected index, not the -3 that was asked for.
    EXPECT_EQ(s.DisplayLevelIndex, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(LevelSaveRecord, StoresItsFieldsUnderTheirNamesAndSurvivesARestart) {
    LevelSave fresh;
    std::string text;
    fresh.WriteJson(text);
    // The whole text is compared, so renaming a key, reordering the fields or changing a default
    // shows up here.
    EXPECT_EQ(text, R"({"MaxReachedLevelIndex":0,"RealLevelIndex":0,"DisplayLevelIndex":0,)"
                    R"("IsPlayingRandomLevel":false,"LastPlayerLevelIndex":-1})");

    // The process id keeps test processes that run at the same time out of each other's directory.
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("tw_levelsave_" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Has to precede SaveController::Init, so that both runs below use this directory.
    Platform::Storage::SetPersistentDataPath(dir);
    LogCapture log;
    {
        Platform::App app;
        SaveController::Init(0, false, -1);
        LevelSave* s = LevelSave::Get();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->LastPlayerLevelIndex, -1);
        *s = Save(4, 2, true, 2);
        // Set after the assignment above, which replaces the whole record and would put this field
        // back to its default.
        s->MaxReachedLevelIndex = 4;
        SaveController::Save(true, true);
        SaveController::Shutdown();
    }
    {
        // The first app and its save system are gone by now, so the values below can only have
        // come from the saved data. The pointer is fetched again for the same reason.
        Platform::App app;
        SaveController::Init(0, false, -1);
        LevelSave* s = LevelSave::Get();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->MaxReachedLevelIndex, 4);
        EXPECT_EQ(s->DisplayLevelIndex, 4);
        EXPECT_EQ(s->RealLevelIndex, 2);
        EXPECT_TRUE(s->IsPlayingRandomLevel);
        EXPECT_EQ(s->LastPlayerLevelIndex, 2);
        SaveController::Shutdown();
    }
    std::filesystem::remove_all(dir);
}
