#include "skins/PlankArtCache.h"

#include <cmath>

#include "platform/render/SvgRaster.h"
#include "platform/render/Texture.h"
#include "platform/util/Log.h"
#include "skins/art/HolePunch.h"
#include "skins/art/HoleRadius.h"
#include "skins/art/PieceArt.h"

namespace Tallowick {

using namespace Platform;

const PlankArtCache::Base& PlankArtCache::BaseOf(PlankType type) {
    auto [it, fresh] = bases_.try_emplace(static_cast<int>(type));
    Base& base = it->second;
    if (!fresh) return base;
    SvgArt art = PieceArt::Plank(type, ppu_, finish_);
    base.frame = art.frame;
    std::string error;
    base.ok = RasteriseSvg(art.svg, art.frame.width, art.frame.height, base.pixels, &error);
    if (!base.ok)
        Log::Error("[Skins]: The art of plank {} could not be rasterised: {}", ToString(type), error);
    return base;
}

Sprite PlankArtCache::PlankSprite(PlankType type, std::span<const Vector2> holes, Vector2 scale) {
    // Hole centres to a tenth of a pixel are plenty to tell placements apart.
    keyScratch_ = std::to_string(static_cast<int>(type));
    auto add = [this](float v) {
        keyScratch_ += ':';
        keyScratch_ += std::to_string(std::lround(v * ppu_ * 10));
    };
    add(scale.x);
    add(scale.y);
    for (Vector2 h : holes) {
        add(h.x);
        add(h.y);
    }
    if (auto it = cut_.find(keyScratch_); it != cut_.end()) return it->second;

    const Base& base = BaseOf(type);
    if (!base.ok) return {};
    std::vector<uint8_t> pixels = base.pixels;
    const SpriteFrame& f = base.frame;
    // The picture is stretched by the plank's scale while the holes keep their size: punch ellipses of
    // the unstretched radius by punching in the average scale.
    const float avg = 0.5f * (std::fabs(scale.x) + std::fabs(scale.y));
    const float radius = HoleRadius::PLANK_HOLE * ppu_ / (avg > 0 ? avg : 1);
    for (Vector2 h : holes)
        PunchHole(pixels.data(), f.width, f.height, f.width * 4,
                  {f.pivot.x + h.x * ppu_, f.pivot.y - h.y * ppu_}, radius);
    ++cutsMade_;
    auto texture = Texture::FromPixels("plank/" + keyScratch_, std::move(pixels), f.width, f.height);
    Sprite sprite = Sprite::Create(
        texture, ppu_,
        {f.pivot.x / static_cast<float>(f.width), 1 - f.pivot.y / static_cast<float>(f.height)});
    cut_.emplace(keyScratch_, sprite);
    return sprite;
}

}  // namespace Tallowick
