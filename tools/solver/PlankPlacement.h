// Shape tests on planks as a level file places them (turned and scaled), without building a board.
#pragma once

#include "leveldata/StageData.h"
#include "skins/art/ShapeGeometry.h"

namespace Tallowick::Placement {

// A point of the shape's own frame on the board, and back: the shape turns and scales with the plank.
Vector2 ShapeToWorld(const PlankLevelData& plank, Vector2 local);
Vector2 WorldToShape(const PlankLevelData& plank, Vector2 world);
// A plank hole's offset on the board: holes turn with the plank but keep their offsets unscaled.
Vector2 HoleToWorld(const PlankLevelData& plank, Vector2 offset);

// Whether the plank covers the point or any of a ring of points `radius` around it.
bool Covers(const PlankLevelData& plank, Vector2 worldPoint, float radius);
// Whether the two planks' collider pieces share area (sampled finely; touching edges do not count).
bool Overlap(const PlankLevelData& a, const PlankLevelData& b);
// Whether the hole's centre lies on the plank.
bool HoleOnPlank(const PlankLevelData& plank, Vector2 offset);
Bounds WorldBounds(const PlankLevelData& plank);

}  // namespace Tallowick::Placement
