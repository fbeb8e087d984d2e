// One plank shape in its own frame at scale (1, 1): outline to draw, pieces to collide, hole slots.
#pragma once

#include <vector>

#include "skins/art/PlankType.h"
#include "skins/art/ShapeGeometry.h"

namespace Tallowick {

struct PlankShape {
    PlankType type = PlankType::Custom_shape_Dot;
    // The outline before rounding; offsetting these gives the bevel and shadow rings of the art.
    std::vector<RoundedContour> contours;
    // Drawn rings (even-odd): outer ones counter-clockwise, the Donut's inner one clockwise.
    std::vector<Polygon> outline;
    // Collider pieces: convex, counter-clockwise, at most 8 vertices each, plus circles.
    std::vector<Polygon> convexPieces;
    std::vector<CirclePiece> circlePieces;
    // Where the plank's own holes may go (offsets from the plank's origin).
    std::vector<Vector2> holeSlots;
    Bounds bounds;

    bool OutlineContains(Vector2 p) const { return PointInRings(outline, p); }
    bool PiecesContain(Vector2 p) const;
    // Distance from p to the nearest outline edge.
    float DistanceToEdge(Vector2 p) const { return DistanceToRings(outline, p); }
};

}  // namespace Tallowick
