// Plank pictures: the grey SVG art rasterised once per shape, and copies with the holes of a given
// placement punched through, kept by (shape, holes, scale) so a replayed stage costs nothing.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "skins/PlanksSkinData.h"
#include "skins/art/SkinPalette.h"
#include "skins/art/SvgCanvas.h"

namespace Platform {
class Texture;
}

namespace Tallowick {

class PlankArtCache : public IPlankArt {
public:
    explicit PlankArtCache(float pixelsPerUnit, SkinFinish finish = SkinFinish::Wood)
        : ppu_(pixelsPerUnit), finish_(finish) {}

    Platform::Sprite PlankSprite(PlankType type, std::span<const Platform::Vector2> holes,
                                 Platform::Vector2 scale) override;
    void PrepareShape(PlankType type) override { BaseOf(type); }
    bool PrepareShapeAside(PlankType type) override;
    // Rasterises the missing ones on worker threads, one each, and returns once all are made.
    void PrepareShapes(std::span<const PlankType> types) override;

    std::size_t cachedSprites() const { return cut_.size(); }
    float pixelsPerUnit() const { return ppu_; }
    // Rasterisations and punchings done so far (tests check that replays reuse).
    int cutsMade() const { return cutsMade_; }
    // Bytes the rasterised shapes hold (tests check that grey art is kept at two bytes a pixel).
    std::size_t baseBytes() const;

private:
    struct Base {
        // The art is all greys: two bytes a pixel (grey, alpha) hold it whole, half of RGBA, for the whole run.
        // Art with any colour in it stays RGBA (`grey` false). Shared with the cut pictures that remake from it.
        std::shared_ptr<const std::vector<uint8_t>> pixels;
        SpriteFrame frame;
        bool grey = false;
        bool ok = false;
    };
    struct Made {
        Base base;
        std::string error;
    };
    const Base& BaseOf(PlankType type);
    static Base Rasterise(PlankType type, float ppu, SkinFinish finish, std::string& error);
    std::future<Made> RasteriseAside(PlankType type) const;
    // Keeps a base made here or on a worker, with the error logged once.
    void Keep(PlankType type, Made made);
    // The base as RGBA with the holes (pixel centres) punched through.
    static std::vector<uint8_t> Cut(const Base& base, std::span<const Platform::Vector2> holes, float radius);

    float ppu_;
    SkinFinish finish_;
    std::unordered_map<int, Base> bases_;
    // Shapes being made aside, taken by the first that needs them.
    std::unordered_map<int, std::future<Made>> aside_;
    std::unordered_map<std::string, Platform::Sprite> cut_;
    std::string keyScratch_;
    int cutsMade_ = 0;
};

}  // namespace Tallowick
