// Writes one SVG document in pixels from shapes given in world units; the subset nanosvg reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "skins/art/ShapeGeometry.h"

namespace Tallowick {

using Platform::Color;

// Size of a rasterised piece and where its local origin lands in the image (pixels, y down).
struct SpriteFrame {
    int width = 0;
    int height = 0;
    Vector2 pivot;
    float pixelsPerUnit = 0;
};

// Transparent border kept around every piece so rotated edges stay smooth.
inline constexpr int SPRITE_MARGIN_PX = 2;

// The frame that holds `local` (world units about the piece's origin) at `pixelsPerUnit`.
SpriteFrame FrameFor(const Bounds& local, float pixelsPerUnit);

struct GradientStop {
    float offset;
    Color color;
    float opacity = 1;
};

class SvgCanvas {
public:
    explicit SvgCanvas(const SpriteFrame& frame) : frame_(frame) {}

    Vector2 ToPixels(Vector2 world) const;
    float ToPixels(float worldLength) const { return worldLength * frame_.pixelsPerUnit; }

    // Returns a fill reference, "url(#gN)".
    std::string LinearGradient(Vector2 from, Vector2 to, const std::vector<GradientStop>& stops);
    std::string RadialGradient(Vector2 centre, float radius, Vector2 focus,
                               const std::vector<GradientStop>& stops);

    // Rings filled with the even-odd rule, so inner rings cut holes.
    void Fill(const std::vector<Polygon>& rings, std::string_view paint, float opacity = 1);
    void Circle(Vector2 centre, float radius, std::string_view paint, float opacity = 1);
    void Ring(Vector2 centre, float inner, float outer, std::string_view paint, float opacity = 1);
    void Stroke(const std::vector<Vector2>& line, Color color, float width, float opacity,
                bool closed = false);

    std::string Finish() const;

    static std::string Hex(Color c);

private:
    std::string PathData(const std::vector<Polygon>& rings) const;

    SpriteFrame frame_;
    std::string defs_;
    std::string body_;
    int nextId_ = 0;
};

}  // namespace Tallowick
