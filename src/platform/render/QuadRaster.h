// Small textured quads (particles) blended straight onto an ARGB8888 picture: nearest texel, a colour per
// quad, and the sums SDL's software geometry uses, which otherwise walks each triangle's whole box with a
// division a pixel.
#pragma once

#include <cstdint>

namespace Platform {

struct FormTarget;

// A parallelogram in target pixels (y down): the texture's top-left corner lands at (x, y), its top edge runs
// along (ux, uy) and its left edge along (vx, vy).
struct BlendQuad {
    float x = 0, y = 0;
    float ux = 0, uy = 0;
    float vx = 0, vy = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Straight-alpha RGBA bytes (width x height, rows from the top), each quad modulated by its colour and
// blended onto the target (its x, y and fade are not used).
void BlendQuads(const uint8_t* rgba, int width, int height, const BlendQuad* quads, int count,
                const FormTarget& target);

}  // namespace Platform
