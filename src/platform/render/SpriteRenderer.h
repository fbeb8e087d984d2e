// Draws a sprite at its object's world position, z rotation and scale, tinted, in sorting order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace Platform {

class SpriteRenderer : public Component {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite sprite) : sprite_(std::move(sprite)) {}

    const Sprite& sprite() const { return sprite_; }
    void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }
    // Multiplies the texture's colour and alpha.
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // Drawing order, back to front: sorting layer, then sorting order, then the farther z, then the renderer
    // that was enabled first.
    int sortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(int layer) { sortingLayer_ = layer; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Mirror the sprite about its pivot.
    bool flipX() const { return flipX_; }
    void SetFlipX(bool on) { flipX_ = on; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool on) { flipY_ = on; }

    // Enabled renderers on active objects, in no particular order; the render pass sorts them.
    static const std::vector<SpriteRenderer*>& all() { return all_; }
    // Rises each time a renderer is enabled: the last tie-break of the drawing order.
    uint64_t enableSequence() const { return sequence_; }

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    Sprite sprite_;
    Color color_ = Color::White();
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
    bool flipX_ = false;
    bool flipY_ = false;
    int slot_ = -1;  // index in all_
    uint64_t sequence_ = 0;

    static inline std::vector<SpriteRenderer*> all_;
    static inline uint64_t nextSequence_ = 1;
};

}  // namespace Platform
