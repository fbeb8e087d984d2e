// What the level map is built from: its chunk templates in turn, and where the map rests at its two ends.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Tallowick {

// One kind of map section. Node positions are fractions of the chunk: x across, y up from its bottom edge.
struct MapChunkTemplate {
    std::string name;
    float aspect = 1.5f;  // background height / width
    std::vector<Platform::Vector2> nodes;
    int scenery = 0;  // which drawing the background gets
};

struct MapData {
    std::vector<MapChunkTemplate> chunks;
    bool adjustForWideScreenes = true;
    float currentLevelVerticalOffset = 0.4f;
    float firstChunkMaxLevelVerticalOffset = 0.3f;  // the first level sits clear of the menu's play button
    float lastLevelVerticalOffset = 0.7f;

    // Empty when the map can be shown; otherwise the reason. Without this a map with no templates divides by
    // zero and one whose chunks have no height or no nodes never stops creating them.
    std::string Validate() const;
    // The game's three templates.
    static MapData Default();
};

// What the map reads of the level flow when it opens.
struct MapProgress {
    int maxLevelReached = 0;  // 0-based highest reached level
    int levelCount = 0;
    bool infiniteLevels = false;
};

}  // namespace Tallowick
