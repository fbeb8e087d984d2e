// Source of a texture: SVG text made in code (or raw pixels), kept in memory so any renderer can build it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Texture : public std::enable_shared_from_this<Texture> {
public:
    enum class Kind { Svg, Pixels };

    // The SVG is rasterised to exactly width x height pixels when a renderer first draws it.
    static std::shared_ptr<Texture> FromSvg(std::string id, std::string svg, int width, int height);
    // Straight-alpha RGBA bytes, row by row from the top; size must be width * height * 4.
    static std::shared_ptr<Texture> FromPixels(std::string id, std::vector<uint8_t> rgba, int width,
                                               int height);
    // Pixels that `remake` can give again, bytes as FromPixels takes them: the copy is dropped once a
    // renderer holds its own, and remade should another renderer need it.
    static std::shared_ptr<Texture> FromPixels(std::string id, std::vector<uint8_t> rgba, int width, int height,
                                               std::function<std::vector<uint8_t>()> remake);

    const std::string& id() const { return id_; }
    Kind kind() const { return kind_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& svg() const { return svg_; }
    // Empty for a remakable texture after its first upload; PixelsNow() always has them.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t> PixelsNow() const;
    // Called by a renderer that has made its own copy; only a remakable texture lets go of its bytes.
    void DropPixels() const;
    // Unique for the life of the process; renderers key their caches by it.
    uint64_t serial() const { return serial_; }

    Texture(Kind kind, std::string id, int width, int height);

private:
    Kind kind_;
    std::string id_;
    int width_;
    int height_;
    std::string svg_;
    mutable std::vector<uint8_t> pixels_;  // for a remakable texture, a copy of what remake_ gives
    std::function<std::vector<uint8_t>()> remake_;
    uint64_t serial_;
};

}  // namespace Platform
