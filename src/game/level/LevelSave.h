// The player's progress through the levels: saved record "level".
#pragma once

#include <cstdint>
#include <tuple>

#include "framework/save/ISaveObject.h"

namespace Tallowick {

class LevelSave final : public SaveRecord<LevelSave> {
public:
    static constexpr const char* SAVE_NAME = "level";

    int32_t MaxReachedLevelIndex = 0;  // highest displayed index unlocked
    int32_t RealLevelIndex = 0;        // database index serving the displayed one
    int32_t DisplayLevelIndex = 0;     // 0-based; the player sees it plus 1
    bool IsPlayingRandomLevel = false;
    int32_t LastPlayerLevelIndex = -1;  // database index chosen most recently

    // The process's record from the save system; null before the save system is up.
    static LevelSave* Get();

    static constexpr auto Fields() {
        return std::tuple{SaveField("MaxReachedLevelIndex", &LevelSave::MaxReachedLevelIndex),
                          SaveField("RealLevelIndex", &LevelSave::RealLevelIndex),
                          SaveField("DisplayLevelIndex", &LevelSave::DisplayLevelIndex),
                          SaveField("IsPlayingRandomLevel", &LevelSave::IsPlayingRandomLevel),
                          SaveField("LastPlayerLevelIndex", &LevelSave::LastPlayerLevelIndex)};
    }
};

}  // namespace Tallowick
