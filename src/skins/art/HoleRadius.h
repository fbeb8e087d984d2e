// Sizes of the round pieces in world units; the art and the colliders both use them.
#pragma once

namespace Tallowick::HoleRadius {

// The opening punched through a plank's pixels.
inline constexpr float PLANK_HOLE = 0.2f;
// Outer edge of the drilled rim drawn around that opening.
inline constexpr float PLANK_HOLE_RIM = 0.265f;
// The recess in the base board (a touch wider than a plank hole so it shows through one).
inline constexpr float BASE_HOLE = 0.22f;
// The screw's head; it covers a plank hole's rim.
inline constexpr float SCREW_HEAD = 0.27f;

}  // namespace Tallowick::HoleRadius
