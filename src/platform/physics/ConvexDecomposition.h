// Splits a polygon outline into convex pieces small enough for the physics library's polygon shapes.
#pragma once

#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

// Cleans the outline (repeated and collinear corners), then cuts it into counter-clockwise convex pieces
// of at most maxVertices corners. Returns false, leaving out empty, when the outline encloses no area or
// crosses itself.
bool DecomposeConvex(std::span<const Vector2> outline, int maxVertices,
                     std::vector<std::vector<Vector2>>& out);

}  // namespace Platform
