// Reward arithmetic of a completed level.
#include "game/LevelRewards.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Tallowick {

int LevelRewards::GetCurrentLevelReward(const LevelData* level, const GameData& data,
                                        bool firstTimeCompleted) {
    const int base = level && level->overrideLevelReward.enabled ? level->overrideLevelReward.newValue
                                                                 : data.coinsRewardPerLevel;
    if (firstTimeCompleted) return base;
    const int percent = data.replayingLevelRewardPercent.Handle(0);
    // Single precision and this order of operations on purpose: it decides which replays land on a half.
    const float tens = static_cast<float>(percent) / 100.0f * static_cast<float>(base) / 10.0f;
    // nearbyint rounds halves to even in the default rounding mode.
    const double rounded = std::nearbyint(static_cast<double>(tens)) * 10.0;
    return static_cast<int>(std::clamp(rounded, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

std::span<const PUPrice> LevelRewards::GetPUReward(const LevelData* level, bool firstTimeCompleted) {
    if (!level || !firstTimeCompleted) return {};
    return level->powerUpsReward;
}

void LevelRewards::ClampMaxReachedLevel(LevelSave& save, int amountOfLevels) {
    save.MaxReachedLevelIndex = std::clamp(save.MaxReachedLevelIndex, 0, std::max(0, amountOfLevels - 1));
}

}  // namespace Tallowick
