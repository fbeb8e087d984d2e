// Textured and flat quads, 9-slices, radial fills and the procedural rounded shapes that graphics draw with.
// Geometry goes through the renderer's SDL backend, so rotated and scaled UI stays one code path.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/core/Math.h"
#include "platform/device/Screen.h"
#include "platform/physics/Affine2D.h"
#include "platform/render/Sprite.h"

namespace Platform {

class Renderer;
class Texture;

struct UIPainter {
    // UVs are normalised with v from the texture's top. A null texture draws a flat colour.
    static void Quad(Renderer& r, const Texture* texture, const Affine2D& toScreen, Rect local, Vector2 uvMin,
                     Vector2 uvMax, Color color);
    static void SpriteQuad(Renderer& r, const Sprite& sprite, const Affine2D& toScreen, Rect local,
                           Color color);
    // Borders in sprite pixels, drawn at unitsPerPixel local units each.
    static void Sliced(Renderer& r, const Sprite& sprite, const Affine2D& toScreen, Rect local, float left,
                       float bottom, float right, float top, float unitsPerPixel, Color color);
    // startAngle in degrees clockwise from the top.
    static void Radial(Renderer& r, const Sprite* sprite, const Affine2D& toScreen, Rect local, float fill,
                       bool clockwise, float startAngle, Color color);
    // A white rounded square whose corners have this radius in pixels; drawn sliced with a border of
    // radius + 2 pixels. Cached per radius.
    static const Sprite& RoundedSprite(int radiusPixels);
    static void ClearCache();
    // The next slices are white inside their corners (the rounded shapes): the middle is filled flat.
    static void SetFlatInside(bool on);
    // Nine-slices drawn from kept pictures of them where the offscreen image allows (on by default); off,
    // cell by cell through SDL, for tests to compare. Returns the setting before.
    static bool SetSlicedPictures(bool on);
    // Pixels held by the kept nine-slice pictures, for tests.
    static std::size_t SlicedPicturePixels();

private:
    static inline bool flatInside_ = false;
    static inline bool slicedPictures_ = true;
};

}  // namespace Platform
