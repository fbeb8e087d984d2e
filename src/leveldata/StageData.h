// One stage of a level: the base board's holes, the planks, and an optional own countdown.
// Seam: the level-database issue adds the level and database records around it.
#pragma once

#include <string>
#include <vector>

#include "framework/utils/ToggleType.h"
#include "leveldata/HoleData.h"
#include "leveldata/PlankLevelData.h"

namespace Tallowick {

class JsonNode;

struct StageData {
    std::vector<HoleData> holePositions;
    std::vector<PlankLevelData> planksData;  // sorted by layer when the stage is built
    FloatToggle timerOverride;

    bool TimerOverrideEnabled() const { return timerOverride.enabled; }
    float TimerOverride() const { return timerOverride.enabled ? timerOverride.newValue : 0; }

    // Reads one stage; throws ContentError naming the file, the entry and the field.
    static StageData FromJson(const JsonNode& node);
    using Reader = StageData (*)(const JsonNode&);
    // Reads a file holding one stage with `read` (the level file's stricter checks live above this
    // layer). On failure logs the one message, leaves `out` alone, returns false.
    static bool LoadFile(const std::string& path, StageData& out, Reader read = &FromJson);
};

}  // namespace Tallowick
