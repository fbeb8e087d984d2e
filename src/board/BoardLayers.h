// The physics layers of the board's pieces and which of them touch. See README.md for the reasons.
#pragma once

#include <cstdint>

namespace Platform {
class PhysicsWorld;
}

namespace Tallowick::BoardLayers {

inline constexpr int BOARD = 8;
inline constexpr int PLANK = 9;
inline constexpr int BASE_HOLE = 10;
inline constexpr int PLANK_HOLE = 11;
inline constexpr int CATCHER = 12;
inline constexpr int SCREW = 13;

// Planks and their holes (2560).
inline constexpr uint32_t PLANKS_AND_PLANK_HOLES = (1u << PLANK) | (1u << PLANK_HOLE);

// Planks touch planks, screws and the catcher; every other board layer touches nothing.
void Configure(Platform::PhysicsWorld& world);

}  // namespace Tallowick::BoardLayers
