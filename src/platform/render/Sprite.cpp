/*
 * Makes a Sprite from a texture, correcting bad arguments and logging them instead of failing. The
 * shorter overload measures the whole texture and hands that region to the longer one, which does
 * the checks.
 */
#include "platform/render/Sprite.h"

#include "platform/util/Log.h"

namespace Platform {

Sprite Sprite::Create(std::shared_ptr<const Texture> texture, float pixelsPerUnit, Vector2 pivot) {
    PixelRect whole;
    // Read before the move below, which leaves texture null. A null texture keeps the empty
    // rectangle, so the sprite's valid() is false.
    if (texture) whole = {0, 0, texture->width(), texture->height()};
    return Create(std::move(texture), whole, pixelsPerUnit, pivot);
}

Sprite Sprite::Create(std::shared_ptr<const Texture> texture, PixelRect rect, float pixelsPerUnit,
                      Vector2 pivot) {
    Sprite s;
    if (texture) {
        // Ending exactly on the texture's edge is allowed: x 96 with width 32 fits a texture 128
        // wide.
        const bool inside = rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0 &&
                            rect.x + rect.width <= texture->width() &&
                            rect.y + rect.height <= texture->height();
        if (!inside) {
            Log::Error(
                "Sprite: region {},{} {}x{} lies outside texture '{}' ({}x{}); using the whole texture.",
                rect.x, rect.y, rect.width, rect.height, texture->id(), texture->width(), texture->height());
            rect = {0, 0, texture->width(), texture->height()};
        }
    }
    if (pixelsPerUnit <= 0) {
        Log::Error("Sprite: pixels per unit {} is not positive; using 100.", pixelsPerUnit);
        pixelsPerUnit = 100;
    }
    s.texture = std::move(texture);
    s.rect = rect;
    s.pivot = pivot;
    s.pixelsPerUnit = pixelsPerUnit;
    return s;
}

}  // namespace Platform
