// What a completed level pays: coins (a share of them on a replay) and first-completion power-ups.
#pragma once

#include <span>

#include "game/level/LevelData.h"
#include "game/level/LevelSave.h"
#include "leveldata/GameData.h"

namespace Tallowick {

class LevelRewards {
public:
    // The level's own reward when it overrides the game's, else the game's coins per level. A replay pays
    // the replay percentage of it, rounded to tens (halves to even); none when that toggle is off.
    static int GetCurrentLevelReward(const LevelData* level, const GameData& data, bool firstTimeCompleted);

    // The level's power-ups on its first completion, else nothing.
    static std::span<const PUPrice> GetPUReward(const LevelData* level, bool firstTimeCompleted);

    // Keeps the unlocked index on an authored level once the player has gone past the last one.
    static void ClampMaxReachedLevel(LevelSave& save, int amountOfLevels);
};

}  // namespace Tallowick
