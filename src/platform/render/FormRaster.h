// Resampling a picture into the form it is drawn in: scaled, mirrored, turned about its centre and tinted,
// in one bilinear pass. Colours are weighted by alpha, so clear pixels lend no colour to soft edges.
#pragma once

#include <cstdint>

namespace Platform {

// Straight-alpha ARGB8888 pixels and the region of them to draw.
struct FormSource {
    const uint32_t* pixels = nullptr;
    int pitch = 0;  // in pixels
    int x = 0, y = 0, width = 0, height = 0;
};

struct FormShape {
    int width = 0, height = 0;  // drawn size before turning
    float angle = 0;            // degrees, counter-clockwise on screen
    bool flipX = false, flipY = false;
    uint32_t rgba = 0xFFFFFFFF;  // tint
};

// Fills out (outWidth x outHeight, straight-alpha ARGB8888, tightly packed) with the picture centred in it.
void RasteriseForm(const FormSource& source, const FormShape& shape, uint32_t* out, int outWidth,
                   int outHeight);

}  // namespace Platform
