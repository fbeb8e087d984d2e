// Builds SVG text in code for the generated art: rounded shapes, gradients, soft shadows, paths with holes.
//
// Coordinates are the image's pixels, SVG style: origin at the top-left, y down. Keep a transparent margin
// of a pixel or two around the art so that its edges stay smooth when the sprite turns.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

class Texture;

struct SvgStop {
    float offset;  // 0..1 along the gradient
    Color color;   // alpha becomes the stop's opacity
};

// A fill or stroke: nothing, a flat colour, or a gradient defined earlier in the same builder.
struct SvgPaint {
    enum class Kind { None, Solid, Gradient };
    Kind kind = Kind::None;
    Color color;
    std::string gradient;

    static SvgPaint None() { return {}; }
    static SvgPaint Solid(Color c) { return {Kind::Solid, c, {}}; }
    static SvgPaint Gradient(std::string id) { return {Kind::Gradient, Color::White(), std::move(id)}; }
};

struct SvgStyle {
    SvgPaint fill = SvgPaint::Solid(Color::White());
    SvgPaint stroke = SvgPaint::None();
    float strokeWidth = 0;
    float opacity = 1;

    static SvgStyle Fill(Color c) { return {SvgPaint::Solid(c), SvgPaint::None(), 0, 1}; }
    static SvgStyle Fill(std::string gradient) { return {SvgPaint::Gradient(std::move(gradient)), {}, 0, 1}; }
    SvgStyle& Stroke(Color c, float width) {
        stroke = SvgPaint::Solid(c);
        strokeWidth = width;
        return *this;
    }
};

// Path data. Filled with the even-odd rule, so a shape drawn inside another cuts a hole in it.
class SvgPath {
public:
    SvgPath& MoveTo(float x, float y);
    SvgPath& LineTo(float x, float y);
    SvgPath& QuadTo(float cx, float cy, float x, float y);
    SvgPath& CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    SvgPath& Close();
    SvgPath& RoundedRect(float x, float y, float w, float h, float radius);
    SvgPath& Circle(float cx, float cy, float r);
    SvgPath& Ellipse(float cx, float cy, float rx, float ry);
    SvgPath& Polygon(const std::vector<Vector2>& points);

    const std::string& data() const { return d_; }
    bool empty() const { return d_.empty(); }

private:
    std::string d_;
};

class SvgBuilder {
public:
    SvgBuilder(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Gradients in image pixels; refer to them by id from SvgPaint::Gradient.
    SvgBuilder& LinearGradient(const std::string& id, Vector2 from, Vector2 to,
                               std::initializer_list<SvgStop> stops);
    SvgBuilder& RadialGradient(const std::string& id, Vector2 centre, float radius,
                               std::initializer_list<SvgStop> stops);

    SvgBuilder& Rect(float x, float y, float w, float h, const SvgStyle& style);
    SvgBuilder& RoundedRect(float x, float y, float w, float h, float radius, const SvgStyle& style);
    SvgBuilder& Circle(float cx, float cy, float r, const SvgStyle& style);
    SvgBuilder& Ellipse(float cx, float cy, float rx, float ry, const SvgStyle& style);
    SvgBuilder& Polygon(const std::vector<Vector2>& points, const SvgStyle& style);
    SvgBuilder& Path(const SvgPath& path, const SvgStyle& style);

    // Soft shadows, offset by (dx, dy); blur is the width of the soft edge. There is no blur filter in the
    // rasteriser, so a shadow is a stack of faint copies, each a little larger than the one above it.
    SvgBuilder& RoundedRectShadow(float x, float y, float w, float h, float radius, float dx, float dy,
                                  float blur, Color color);
    SvgBuilder& CircleShadow(float cx, float cy, float r, float dx, float dy, float blur, Color color);
    // Any outline: faint copies with widening strokes.
    SvgBuilder& PathShadow(const SvgPath& path, float dx, float dy, float blur, Color color);

    // Drawing between these is turned by degrees (clockwise on the image) about (cx, cy).
    SvgBuilder& BeginRotation(float degrees, float cx, float cy);
    SvgBuilder& BeginTranslation(float dx, float dy);
    SvgBuilder& EndGroup();

    std::string str() const;
    std::shared_ptr<Texture> BuildTexture(std::string id) const;

private:
    void Shape(const std::string& element, const SvgStyle& style);
    std::string Paint(const SvgPaint& paint, const char* what) const;

    int width_;
    int height_;
    int openGroups_ = 0;
    std::string defs_;
    std::string body_;
    int shadowCount_ = 0;
};

}  // namespace Platform
