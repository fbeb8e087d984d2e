// A sprite: a region of a texture, its pivot and how many texture pixels make one world unit.
#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace Platform {

// Pixel rectangle in a texture; x, y from the texture's top-left corner (image rows run downwards).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

struct Sprite {
    std::shared_ptr<const Texture> texture;
    PixelRect rect;
    // Normalised inside rect, from its bottom-left corner: (0.5, 0.5) is the centre.
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;

    // The whole texture.
    static Sprite Create(std::shared_ptr<const Texture> texture, float pixelsPerUnit = 100,
                         Vector2 pivot = {0.5f, 0.5f});
    static Sprite Create(std::shared_ptr<const Texture> texture, PixelRect rect, float pixelsPerUnit = 100,
                         Vector2 pivot = {0.5f, 0.5f});

    bool valid() const { return texture && rect.width > 0 && rect.height > 0 && pixelsPerUnit > 0; }
    explicit operator bool() const { return valid(); }
    // Size in world units at scale 1.
    Vector2 size() const {
        return valid() ? Vector2{rect.width / pixelsPerUnit, rect.height / pixelsPerUnit} : Vector2{};
    }
};

}  // namespace Platform
