#include "platform/render/Texture.h"

#include <atomic>

#include "platform/util/Log.h"

namespace Platform {

// Starts at 1 because the texture cache uses serial 0 for "none". Atomic, so textures made on
// different threads still get different numbers.
static std::atomic<uint64_t> gNextSerial{1};

Texture::Texture(Kind kind, std::string id, int width, int height)
    : kind_(kind), id_(std::move(id)), width_(width), height_(height), serial_(gNextSerial++) {}

std::shared_ptr<Texture> Texture::FromSvg(std::string id, std::string svg, int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Texture '{}': size {}x{} is not positive; using 1x1.", id, width, height);
        width = height = 1;
    }
    auto t = std::make_shared<Texture>(Kind::Svg, std::move(id), width, height);
    t->svg_ = std::move(svg);
    return t;
}

std::shared_ptr<Texture> Texture::FromPixels(std::string id, std::vector<uint8_t> rgba, int width,
                                             int height) {
    // The signs are tested first, so a negative size never reaches the unsigned product. A 2x2
    // image needs exactly 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        Log::Error("Texture '{}': {} bytes do not make a {}x{} RGBA image; using one clear pixel.", id,
                   rgba.size(), width, height);
        width = height = 1;
        rgba.assign(4, 0);
    }
    auto t = std::make_shared<Texture>(Kind::Pixels, std::move(id), width, height);
    t->pixels_ = std::move(rgba);
    return t;
}

std::shared_ptr<Texture> Texture::FromPixels(std::string id, std::vector<uint8_t> rgba, int width, int height,
                                             std::function<std::vector<uint8_t>()> remake) {
    auto t = FromPixels(std::move(id), std::move(rgba), width, height);
    // A refused image was replaced by one clear pixel, which is not what remake would give.
    if (t->width_ == width && t->height_ == height) t->remake_ = std::move(remake);
    return t;
}

std::vector<uint8_t> Texture::PixelsNow() const {
    // An SVG texture has no remake function and gives an empty vector here. Remade bytes are
    // returned but not stored, so each call after a drop runs remake_ again.
    if (!pixels_.empty() || !remake_) return pixels_;
    std::vector<uint8_t> made = remake_();
    if (made.size() != static_cast<std::size_t>(width_) * height_ * 4) {
        Log::Error("Texture '{}': its pixels could not be made again; using clear ones.", id_);
        made.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    }
    return made;
}

void Texture::DropPixels() const {
    // Swapping with an empty temporary releases the memory, where clear() would keep the capacity.
    if (remake_) std::vector<uint8_t>().swap(pixels_);
}

}  // namespace Platform
