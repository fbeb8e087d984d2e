/*
 * Moves points between a plank's own shape frame and the board, and builds the point, overlap and
 * extent tests on that mapping. ShapeToWorld scales, then turns, then shifts; WorldToShape undoes
 * those steps in reverse, so collider pieces are always tested in their own unscaled frame.
 * Nothing is kept between calls: each works from the level data passed in.
 */
#include "tools/solver/PlankPlacement.h"

#include <algorithm>
#include <cmath>

#include "skins/art/PlankShapes.h"

namespace Tallowick::Placement {

namespace {

Vector2 Rotate(Vector2 v, float degrees) {
    const float a = degrees * Platform::DEG2RAD;
    const float c = std::cos(a), s = std::sin(a);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

Vector2 Scale(const PlankLevelData& p) {
    return {p.scale.x, p.scale.y};
}

}  // namespace

Vector2 ShapeToWorld(const PlankLevelData& p, Vector2 local) {
    const Vector2 s = Scale(p);
    return Vector2{p.position.x, p.position.y} + Rotate({local.x * s.x, local.y * s.y}, p.rotation.z);
}

// Divides by the plank's scale, so both scale factors must be non-zero.
Vector2 WorldToShape(const PlankLevelData& p, Vector2 world) {
    const Vector2 s = Scale(p);
    const Vector2 r = Rotate(world - Vector2{p.position.x, p.position.y}, -p.rotation.z);
    return {r.x / s.x, r.y / s.y};
}

Vector2 HoleToWorld(const PlankLevelData& p, Vector2 offset) {
    return Vector2{p.position.x, p.position.y} + Rotate(offset, p.rotation.z);
}

bool Covers(const PlankLevelData& plank, Vector2 worldPoint, float radius) {
    const PlankShape& shape = PlankShapes::Get(plank.plankType);
    if (shape.PiecesContain(WorldToShape(plank, worldPoint))) return true;
    // Twelve rim points, 30 degrees apart, stand in for the whole circle.
    for (int i = 0; i < 12; ++i) {
        const Vector2 rim = worldPoint + Rotate({radius, 0}, 30.0f * static_cast<float>(i));
        if (shape.PiecesContain(WorldToShape(plank, rim))) return true;
    }
    return false;
}

bool Overlap(const PlankLevelData& a, const PlankLevelData& b) {
    const PlankShape& sa = PlankShapes::Get(a.plankType);
    const PlankShape& sb = PlankShapes::Get(b.plankType);
    // The spacing is in a's own frame, so at scale 2 the samples lie 0.16 apart on the board.
    constexpr float STEP = 0.08f;
    for (float x = sa.bounds.min.x; x <= sa.bounds.max.x; x += STEP)
        for (float y = sa.bounds.min.y; y <= sa.bounds.max.y; y += STEP) {
            if (!sa.PiecesContain({x, y})) continue;
            if (sb.PiecesContain(WorldToShape(b, ShapeToWorld(a, {x, y})))) return true;
        }
    return false;
}

bool HoleOnPlank(const PlankLevelData& plank, Vector2 offset) {
    // The drawn outline decides; a point on a seam between two collider pieces belongs to neither.
    const Vector2 p = WorldToShape(plank, HoleToWorld(plank, offset));
    const PlankShape& shape = PlankShapes::Get(plank.plankType);
    return shape.OutlineContains(p) || shape.PiecesContain(p);
}

Bounds WorldBounds(const PlankLevelData& plank) {
    const PlankShape& shape = PlankShapes::Get(plank.plankType);
    // Starts inside out so the first outline point replaces both corners; an outline without
    // points returns this box unchanged.
    Bounds out{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const Polygon& ring : shape.outline)
        for (Vector2 p : ring) {
            const Vector2 w = ShapeToWorld(plank, p);
            out.min = {std::min(out.min.x, w.x), std::min(out.min.y, w.y)};
            out.max = {std::max(out.max.x, w.x), std::max(out.max.y, w.y)};
        }
    return out;
}

}  // namespace Tallowick::Placement
