// One authored level: its stages in play order, whether random play may pick it, and what it pays.
#pragma once

#include <span>
#include <vector>

#include "framework/utils/ToggleType.h"
#include "leveldata/PUPrice.h"
#include "leveldata/StageData.h"

namespace Tallowick {

struct LevelData {
    std::vector<StageData> stages;
    // Level-editor bookkeeping, kept so files round-trip; the game does not read them.
    int invalidStageIndex = 0;
    int presentHolesCount = 0;
    int requiredHolesCount = 0;
    bool useInRandomizer = true;
    IntToggle overrideLevelReward;        // replaces the game's coins per level when enabled
    std::vector<PUPrice> powerUpsReward;  // granted on the first completion only

    const std::vector<StageData>& Stages() const { return stages; }
    int StagesCount() const { return static_cast<int>(stages.size()); }
    int InvalidStageIndex() const { return invalidStageIndex; }
    int PresentHolesCount() const { return presentHolesCount; }
    int RequiredHolesCount() const { return requiredHolesCount; }
    bool UseInRandomizer() const { return useInRandomizer; }
    const IntToggle& OverrideLevelReward() const { return overrideLevelReward; }
    std::span<const PUPrice> PowerUpsReward() const { return powerUpsReward; }
};

}  // namespace Tallowick
