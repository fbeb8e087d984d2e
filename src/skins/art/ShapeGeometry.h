// Plane geometry of the board pieces: rounded contours, their offsets, and point tests.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace Tallowick {

using Platform::Vector2;

// A closed ring of points. Outer rings run counter-clockwise, rings of holes clockwise,
// so the material is always on the left.
using Polygon = std::vector<Vector2>;

struct CirclePiece {
    Vector2 centre;
    float radius = 0;
};

struct Bounds {
    Vector2 min;
    Vector2 max;
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
};

// A ring of sharp corners, each rounded by its own radius (0 keeps it sharp). Material on the left.
struct RoundedContour {
    std::vector<Vector2> corners;
    std::vector<float> radii;
};

// Arcs are split so that no chord strays more than this from the true curve (world units).
inline constexpr float ARC_TOLERANCE = 0.002f;

// Points on a circle, counter-clockwise from startAngle (radians) through sweep (negative: clockwise).
// Both ends are included.
std::vector<Vector2> ArcPoints(Vector2 centre, float radius, float startAngle, float sweep,
                               float tolerance = ARC_TOLERANCE);

// A full circle as sharp corners (counter-clockwise), fine enough for drawing and offsetting.
RoundedContour CircleContour(Vector2 centre, float radius, bool clockwise = false);

// The drawn ring: every rounded corner replaced by its arc.
Polygon RoundCorners(const RoundedContour& contour, float tolerance = ARC_TOLERANCE);

// The contour moved by `inset` into the material (negative: outwards). Rounded corners keep their
// centres, so a rounded outline stays rounded; sharp corners stay sharp.
RoundedContour Offset(const RoundedContour& contour, float inset);

// A convex outline with rounded corners as Box2D-ready pieces: the polygon through the arcs' end
// points plus one circle per rounded corner. Their union is exactly the rounded outline.
void RoundedConvexPieces(const std::vector<Vector2>& corners, const std::vector<float>& radii,
                         std::vector<Polygon>& polygons, std::vector<CirclePiece>& circles);

float SignedArea(const Polygon& polygon);
// Strictly convex and counter-clockwise.
bool IsConvex(const Polygon& polygon);
bool PointInConvex(const Polygon& polygon, Vector2 p);
// Even-odd rule over all rings.
bool PointInRings(const std::vector<Polygon>& rings, Vector2 p);
float DistanceToRings(const std::vector<Polygon>& rings, Vector2 p);
Bounds BoundsOf(const std::vector<Polygon>& rings);

}  // namespace Tallowick
