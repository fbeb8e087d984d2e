/*
 * Pins the arithmetic of what a completed level pays and how a saved level index is fitted to the
 * level set. The tests call static functions of LevelRewards with data built on the spot, so no
 * game runs. Two of them turn on whether the completion is the first, and the coin table fixes the
 * rounding that a replay's share goes through.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/LevelRewards.h"

using namespace Tallowick;

// An enabled override replaces the game's reward before the percentage is taken: 120 at 20 percent
// is 24, or 2.4 tens, which pays 20. A first completion pays the base as it is.
TEST(LevelRewards, CoinsForFirstCompletionsAndReplays) {
    struct Case {
        int gameReward;
        IntToggle replayPercent;
        IntToggle levelOverride;
        bool first;
        int coins;
    } cases[] = {
        {50, {true, 20}, {}, true, 50},
        {50, {true, 20}, {}, false, 10},
        {50, {false, 20}, {}, false, 0},  // replays pay nothing with the toggle off
        {50, {true, 20}, {true, 120}, true, 120},
        {50, {true, 20}, {true, 120}, false, 20},   // 2.4 tens
        {50, {true, 20}, {false, 120}, false, 10},  // a disabled override is ignored
        {50, {true, 20}, {true, 0}, true, 0},
        // Halves go to the even number of tens.
        {50, {true, 50}, {}, false, 20},   // 2.5
        {50, {true, 30}, {}, false, 20},   // 1.5
        {50, {true, 90}, {}, false, 40},   // 4.5
        {50, {true, 25}, {}, false, 10},   // 1.25
        {50, {true, 10}, {}, false, 0},    // 0.5
        {150, {true, 10}, {}, false, 20},  // 1.5
        {70, {true, 50}, {}, false, 40},   // 3.5
        // Single precision: 0.7 * 50 lands on 35 exactly, then 3.5 goes to 4.
        {50, {true, 70}, {}, false, 40},
        {50, {true, 100}, {}, false, 50},
        {55, {true, 100}, {}, false, 60},  // 5.5
        {45, {true, 100}, {}, false, 40},  // 4.5
        {0, {true, 20}, {}, false, 0},
        {INT_MAX, {true, 100}, {}, false, INT_MAX},  // clamped, never wraps
    };
    for (const Case& c : cases) {
        GameData data;
        data.coinsRewardPerLevel = c.gameReward;
        data.replayingLevelRewardPercent = c.replayPercent;
        LevelData level;
        level.overrideLevelReward = c.levelOverride;
        EXPECT_EQ(LevelRewards::GetCurrentLevelReward(&level, data, c.first), c.coins)
            << c.gameReward << " coins, " << c.replayPercent.newValue << "% (" << c.replayPercent.enabled
            << "), override " << c.levelOverride.newValue << " (" << c.levelOverride.enabled << "), first "
            << c.first;
    }
    // No level set: the game's reward.
    EXPECT_EQ(LevelRewards::GetCurrentLevelReward(nullptr, GameData{}, true), 50);
    // A default GameData supplies the numbers here, so changing its default reward or replay
    // percent can change this pair too.
    EXPECT_EQ(LevelRewards::GetCurrentLevelReward(nullptr, GameData{}, false), 10);
}

TEST(LevelRewards, PowerUpsOnlyForTheFirstCompletion) {
    LevelData level;
    level.powerUpsReward = {{PUType::DestroyPlank, 2}, {PUType::Timer, 1}};
    auto first = LevelRewards::GetPUReward(&level, true);
    // An assertion rather than an expectation, since the next line indexes the second entry.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1], (PUPrice{PUType::Timer, 1}));
    EXPECT_TRUE(LevelRewards::GetPUReward(&level, false).empty());
    EXPECT_TRUE(LevelRewards::GetPUReward(nullptr, true).empty());
}

// The result lies from 0 to levels - 1, and is 0 for an empty set: 7 of 3 gives 2, and 5 of 0
// gives 0, not -1.
TEST(LevelRewards, MaxReachedLevelIsClampedIntoTheDatabase) {
    struct Case {
        int reached, levels, clamped;
    } cases[] = {{7, 3, 2}, {2, 3, 2}, {1, 3, 1}, {-4, 3, 0}, {5, 0, 0}, {5, 1, 0}};
    for (const Case& c : cases) {
        LevelSave s;
        s.MaxReachedLevelIndex = c.reached;
        // Past the end of the set in every row, so a clamp that touched this index as well would
        // show.
        s.DisplayLevelIndex = 9;
        LevelRewards::ClampMaxReachedLevel(s, c.levels);
        EXPECT_EQ(s.MaxReachedLevelIndex, c.clamped) << c.reached << " of " << c.levels;
        EXPECT_EQ(s.DisplayLevelIndex, 9);
    }
}
