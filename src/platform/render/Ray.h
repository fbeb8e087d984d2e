// A ray in world space: the pointer's line of sight from the camera into the board.
#pragma once

#include "platform/core/Math.h"

namespace Platform {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};  // unit length

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Platform
