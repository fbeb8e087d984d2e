// One hole of a stage's base board, and whether a screw starts in it.
#pragma once

#include "platform/core/Math.h"

namespace Tallowick {

struct HoleData {
    Platform::Vector3 position;  // x and y are used
    bool hasScrew = false;

    HoleData() = default;
    HoleData(Platform::Vector3 p, bool screw) : position(p), hasScrew(screw) {}
};

}  // namespace Tallowick
