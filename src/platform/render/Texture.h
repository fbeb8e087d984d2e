// Source of a texture: SVG text made in code (or raw pixels), kept in memory so any renderer can build it.
#pragma once

#include <cstdint>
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

    const std::string& id() const { return id_; }
    Kind kind() const { return kind_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& svg() const { return svg_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Unique for the life of the process; renderers key their caches by it.
    uint64_t serial() const { return serial_; }

    Texture(Kind kind, std::string id, int width, int height);

private:
    Kind kind_;
    std::string id_;
    int width_;
    int height_;
    std::string svg_;
    std::vector<uint8_t> pixels_;
    uint64_t serial_;
};

}  // namespace Platform
