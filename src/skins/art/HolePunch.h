// Cuts round openings into a piece's RGBA pixels, so that what lies beneath shows through.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace Tallowick {

// Clears the alpha of every pixel inside the circle (centre and radius in pixels, y down), with a one-pixel
// soft edge. `rgba` holds 4 bytes per pixel, alpha last; `pitch` is the row length in bytes.
void PunchHole(uint8_t* rgba, int width, int height, int pitch, Platform::Vector2 centre, float radius);

}  // namespace Tallowick
