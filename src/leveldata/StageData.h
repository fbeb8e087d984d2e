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
    // Far beyond what a phone screen shows; beyond them a file is broken or hostile, and the loops and
    // physics bodies it would size are refused.
    static constexpr int MAX_HOLES = 200;
    static constexpr int MAX_PLANKS = 100;
    static constexpr int MAX_PLANK_HOLES = 16;
    static constexpr int MAX_LAYER = 99;
    static constexpr float MIN_SCALE = 0.1f;
    static constexpr float MAX_SCALE = 10.0f;
    static constexpr float MAX_SECONDS = 86400;
    // Holes closer than this count as one place (the screw line-up tolerance).
    static constexpr float SAME_PLACE_DISTANCE = 0.1f;
    // Positions and hole offsets farther out than this are authoring mistakes (the board is ~12 wide).
    static constexpr float POSITION_LIMIT = 100.0f;

    std::vector<HoleData> holePositions;
    std::vector<PlankLevelData> planksData;  // sorted by layer when the stage is built
    FloatToggle timerOverride;

    bool TimerOverrideEnabled() const { return timerOverride.enabled; }
    float TimerOverride() const { return timerOverride.enabled ? timerOverride.newValue : 0; }

    // Reads and checks one stage (ranges, places that coincide, stages that cannot be played); throws
    // ContentError naming the file, the entry and the field.
    static StageData FromJson(const JsonNode& node);
    // Reads a file holding one stage, checked as a level's stage is. On failure logs the one
    // message, leaves `out` alone, returns false.
    static bool LoadFile(const std::string& path, StageData& out);
};

}  // namespace Tallowick
