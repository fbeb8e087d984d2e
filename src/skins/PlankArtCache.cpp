/*
 * Rasterises each plank shape once into a base, then cuts holes into copies of it, one per
 * placement. PlankSprite looks up the finished sprite by key and only on a miss asks BaseOf for
 * the base, which may come from the map, a pending worker or a rasterisation on the spot. Workers
 * run only the static Rasterise and hand back a result; the maps are changed by the calling thread
 * alone and have no lock, so keep all calls on one thread.
 */
#include "skins/PlankArtCache.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>

#include "platform/render/SvgRaster.h"
#include "platform/render/Texture.h"
#include "platform/util/Log.h"
#include "platform/util/WorkerThread.h"
#include "skins/art/HolePunch.h"
#include "skins/art/HoleRadius.h"
#include "skins/art/PieceArt.h"

namespace Tallowick {

using namespace Platform;

namespace {

// Grey and alpha of each pixel, or nothing when any pixel has colour.
std::vector<uint8_t> GreyAlpha(const std::vector<uint8_t>& rgba) {
    // Checks everything before allocating, so coloured art costs no packed buffer.
    const std::size_t n = rgba.size() / 4;
    for (std::size_t i = 0; i < n; ++i) {
        const uint8_t* p = &rgba[i * 4];
        if (p[0] != p[1] || p[0] != p[2]) return {};
    }
    std::vector<uint8_t> packed(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        packed[i * 2] = rgba[i * 4];
        packed[i * 2 + 1] = rgba[i * 4 + 3];
    }
    return packed;
}

}  // namespace

PlankArtCache::Base PlankArtCache::Rasterise(PlankType type, float ppu, SkinFinish finish, std::string& error) {
    Base base;
    SvgArt art = PieceArt::Plank(type, ppu, finish);
    base.frame = art.frame;
    std::vector<uint8_t> rgba;
    base.ok = RasteriseSvg(art.svg, art.frame.width, art.frame.height, rgba, &error);
    if (!base.ok) return base;
    // An empty result means colour was found, and the full RGBA is kept instead.
    std::vector<uint8_t> packed = GreyAlpha(rgba);
    base.grey = !packed.empty();
    base.pixels = std::make_shared<const std::vector<uint8_t>>(base.grey ? std::move(packed) : std::move(rgba));
    return base;
}

// Works on a fresh RGBA copy and leaves the shared base untouched, so it can run again later with
// the same result. A grey pair such as (200, 255) expands to (200, 200, 200, 255).
std::vector<uint8_t> PlankArtCache::Cut(const Base& base, std::span<const Vector2> holes, float radius) {
    const std::vector<uint8_t>& from = *base.pixels;
    std::vector<uint8_t> rgba;
    if (base.grey) {
        const std::size_t n = from.size() / 2;
        rgba.resize(n * 4);
        for (std::size_t i = 0; i < n; ++i) {
            rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = from[i * 2];
            rgba[i * 4 + 3] = from[i * 2 + 1];
        }
    } else {
        rgba = from;
    }
    const SpriteFrame& f = base.frame;
    for (Vector2 h : holes)
        PunchHole(rgba.data(), f.width, f.height, f.width * 4, h, radius);
    return rgba;
}

std::size_t PlankArtCache::baseBytes() const {
    std::size_t n = 0;
    for (const auto& [type, base] : bases_)
        if (base.pixels) n += base.pixels->size();
    return n;
}

// A failed base is stored too, so the shape is not tried again and its error is logged once.
void PlankArtCache::Keep(PlankType type, Made made) {
    if (!made.base.ok)
        Log::Error("[Skins]: The art of plank {} could not be rasterised: {}", ToString(type), made.error);
    bases_.insert_or_assign(static_cast<int>(type), std::move(made.base));
}

std::future<PlankArtCache::Made> PlankArtCache::RasteriseAside(PlankType type) const {
    // Captures copies and not the cache itself, so the worker shares no state with it. A future
    // from std::async waits in its destructor, so destroying the cache waits for running workers.
    return std::async(std::launch::async, [type, ppu = ppu_, finish = finish_] {
        WorkerThreadScope thread;
        Made made;
        made.base = Rasterise(type, ppu, finish, made.error);
        return made;
    });
}

// Blocks if a worker is still busy with the shape. The reference stays valid as other shapes are
// added, since an unordered_map does not move its elements.
const PlankArtCache::Base& PlankArtCache::BaseOf(PlankType type) {
    const int key = static_cast<int>(type);
    if (auto it = bases_.find(key); it != bases_.end()) return it->second;
    if (auto it = aside_.find(key); it != aside_.end()) {
        Made made = it->second.get();
        aside_.erase(it);
        Keep(type, std::move(made));
    } else {
        Made made;
        made.base = Rasterise(type, ppu_, finish_, made.error);
        Keep(type, std::move(made));
    }
    return bases_.at(key);
}

bool PlankArtCache::PrepareShapeAside(PlankType type) {
    const int key = static_cast<int>(type);
    if (bases_.contains(key)) return true;
    auto it = aside_.find(key);
    // The first call only starts the work and returns false; the caller asks again until it gets
    // true.
    if (it == aside_.end()) {
        aside_.emplace(key, RasteriseAside(type));
        return false;
    }
    // A zero wait only polls, so BaseOf below takes a finished result without blocking.
    if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    BaseOf(type);
    return true;
}

void PlankArtCache::PrepareShapes(std::span<const PlankType> types) {
    std::vector<PlankType> jobs;
    for (PlankType t : types) {
        const int key = static_cast<int>(t);
        // Repeats are dropped as well: {A, A, B} with nothing known gives the jobs A and B.
        const bool known = bases_.contains(key) || aside_.contains(key) ||
                           std::find(jobs.begin(), jobs.end(), t) != jobs.end();
        if (!known) jobs.push_back(t);
    }
    // The first is made here, the others beside it (and beside those already being made aside).
    for (std::size_t i = 1; i < jobs.size(); ++i)
        aside_.emplace(static_cast<int>(jobs[i]), RasteriseAside(jobs[i]));
    // Runs after the workers have started, so this thread works alongside them; the loop below
    // then collects their results.
    if (!jobs.empty()) BaseOf(jobs.front());
    for (PlankType t : types)
        BaseOf(t);
}

Sprite PlankArtCache::PlankSprite(PlankType type, std::span<const Vector2> holes, Vector2 scale) {
    // Hole centres to a tenth of a pixel are plenty to tell placements apart.
    keyScratch_ = std::to_string(static_cast<int>(type));
    // At 100 pixels per unit a hole at x 0.25 adds ":250". The separator keeps neighbouring
    // numbers apart. Holes are keyed in the order given, so the same holes reordered make a
    // separate entry.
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
    // The empty sprite is not cached, but the failed base is, so later calls stay cheap.
    if (!base.ok) return {};
    const SpriteFrame& f = base.frame;
    // The picture is stretched by the plank's scale while the holes keep their size: punch ellipses of
    // the unstretched radius by punching in the average scale.
    const float avg = 0.5f * (std::fabs(scale.x) + std::fabs(scale.y));
    // With scale (2, 1) the average is 1.5, so the radius is divided by 1.5 before the picture is
    // stretched. A zero scale divides by 1 instead.
    const float radius = HoleRadius::PLANK_HOLE * ppu_ / (avg > 0 ? avg : 1);
    std::vector<Vector2> centres;
    centres.reserve(holes.size());
    for (Vector2 h : holes)
        centres.push_back({f.pivot.x + h.x * ppu_, f.pivot.y - h.y * ppu_});
    ++cutsMade_;
    // Once drawn, the renderer's copy is the only one kept; the base can make it again.
    std::vector<uint8_t> pixels = Cut(base, centres, radius);
    // The lambda's copy of the base shares its pixels, so the texture can be remade even after the
    // cache is gone.
    auto texture = Texture::FromPixels("plank/" + keyScratch_, std::move(pixels), f.width, f.height,
                                       [base, centres = std::move(centres), radius] { return Cut(base, centres, radius); });
    Sprite sprite = Sprite::Create(
        texture, ppu_,
        {f.pivot.x / static_cast<float>(f.width), 1 - f.pivot.y / static_cast<float>(f.height)});
    cut_.emplace(keyScratch_, sprite);
    return sprite;
}

}  // namespace Tallowick
