// One plank of a stage: shape, stacking layer, placement and the offsets of its own holes.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "skins/art/PlankType.h"

namespace Tallowick {

struct PlankLevelData {
    PlankType plankType = PlankType::Normal_size_2;
    int plankLayer = 0;
    Platform::Vector3 position;
    Platform::Vector3 rotation;  // Euler degrees; z matters on the flat board
    Platform::Vector3 scale{1, 1, 1};
    // Offsets from the plank's centre in world units, in its unrotated frame; not scaled with it.
    std::vector<Platform::Vector3> screwsPositions;
};

}  // namespace Tallowick
