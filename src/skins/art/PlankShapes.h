// The twenty plank shapes, built once. World units: base holes sit 1 apart, planks are 0.8 wide.
#pragma once

#include "skins/art/PlankShape.h"

namespace Tallowick::PlankShapes {

inline constexpr float PLANK_WIDTH = 0.8f;
inline constexpr float SLOT_SPACING = 1.0f;
// Least room a hole slot keeps to the edge, and to the next slot.
inline constexpr float SLOT_EDGE_MARGIN = 0.3f;
inline constexpr float SLOT_MIN_DISTANCE = 0.6f;
// How far the collider pieces may stray from the drawn outline (concave fillets, arc chords).
inline constexpr float COLLIDER_TOLERANCE = 0.03f;

// The shape of a type; an unknown number logs an error once per call and yields the Dot.
const PlankShape& Get(PlankType type);

}  // namespace Tallowick::PlankShapes
