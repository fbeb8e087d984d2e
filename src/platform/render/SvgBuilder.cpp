/*
 * Writes SVG markup as text and turns it into a texture. SvgPath collects path commands, while
 * SvgBuilder keeps gradient definitions and drawn elements in two separate strings, joined by
 * str() with the definitions first. Shapes go through Shape, which adds fill, stroke and opacity,
 * and they stack in call order, so a shadow must be added before the thing that casts it. Groups
 * opened by the Begin calls affect what is added until EndGroup.
 */
#include "platform/render/SvgBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Texture.h"
#include "platform/util/Log.h"

namespace Platform {

namespace {

// Short numbers: a few decimals, no trailing zeros.
std::string N(float v) {
    // NaN and infinity have no SVG number form, so they are written as 0.
    if (!std::isfinite(v)) v = 0;
    std::string s = fmt::format("{:.3f}", v);
    // The fixed three decimals mean there is a point to stop at, so whole zeros survive: 100.000
    // becomes 100. and then 100.
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // Small negatives such as -0.0001 round to -0.000, which the trimming leaves as -0.
    if (s == "-0") s = "0";
    return s;
}

int Byte(float v) {
    return static_cast<int>(std::lround(Clamp01(v) * 255.0f));
}

// Alpha is left out, so callers write it as a separate opacity attribute. Channels round to the
// nearest byte: 1, 0.5, 0 gives #ff8000.
std::string Hex(Color c) {
    return fmt::format("#{:02x}{:02x}{:02x}", Byte(c.r), Byte(c.g), Byte(c.b));
}

// Opacity of each of n equal layers whose stack reaches `total`.
float LayerAlpha(float total, int n) {
    // Solves 1 - (1 - a)^n = total for a. A total of 0.5 over 8 layers needs about 0.083 each;
    // simply dividing, 0.0625 each, would stack to only about 0.40.
    return 1.0f - std::pow(1.0f - Clamp01(total), 1.0f / n);
}

constexpr int SHADOW_LAYERS = 8;

}  // namespace

SvgPath& SvgPath::MoveTo(float x, float y) {
    d_ += fmt::format("M{} {}", N(x), N(y));
    return *this;
}
SvgPath& SvgPath::LineTo(float x, float y) {
    d_ += fmt::format("L{} {}", N(x), N(y));
    return *this;
}
SvgPath& SvgPath::QuadTo(float cx, float cy, float x, float y) {
    d_ += fmt::format("Q{} {} {} {}", N(cx), N(cy), N(x), N(y));
    return *this;
}
SvgPath& SvgPath::CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    d_ += fmt::format("C{} {} {} {} {} {}", N(c1x), N(c1y), N(c2x), N(c2y), N(x), N(y));
    return *this;
}
SvgPath& SvgPath::Close() {
    d_ += "Z";
    return *this;
}

SvgPath& SvgPath::RoundedRect(float x, float y, float w, float h, float r) {
    // Opposite corners may meet but not overlap: a 100 by 40 rectangle asked for radius 30 gets
    // 20.
    r = std::clamp(r, 0.0f, std::min(w, h) * 0.5f);
    // Quarter circles as cubics (kappa), the way the rasteriser would turn rx/ry anyway.
    const float k = r * 0.5523f;
    MoveTo(x + r, y).LineTo(x + w - r, y);
    CubicTo(x + w - r + k, y, x + w, y + r - k, x + w, y + r).LineTo(x + w, y + h - r);
    CubicTo(x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h).LineTo(x + r, y + h);
    CubicTo(x + r - k, y + h, x, y + h - r + k, x, y + h - r).LineTo(x, y + r);
    CubicTo(x, y + r - k, x + r - k, y, x + r, y);
    return Close();
}

SvgPath& SvgPath::Circle(float cx, float cy, float r) {
    return Ellipse(cx, cy, r, r);
}

// Four cubic quarters, starting and ending at the rightmost point. Each control point lies on the
// tangent at its end, which keeps the joins smooth.
SvgPath& SvgPath::Ellipse(float cx, float cy, float rx, float ry) {
    const float kx = rx * 0.5523f;
    const float ky = ry * 0.5523f;
    MoveTo(cx + rx, cy);
    CubicTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    CubicTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    CubicTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    CubicTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    return Close();
}

SvgPath& SvgPath::Polygon(const std::vector<Vector2>& points) {
    // Fewer than three points enclose no area, so nothing is added to the path.
    if (points.size() < 3) return *this;
    MoveTo(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        LineTo(points[i].x, points[i].y);
    return Close();
}

SvgBuilder::SvgBuilder(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}

static std::string Stops(std::initializer_list<SvgStop> stops) {
    std::string s;
    for (const SvgStop& st : stops)
        s += fmt::format(R"(<stop offset="{}" stop-color="{}" stop-opacity="{}"/>)", N(Clamp01(st.offset)),
                         Hex(st.color), N(Clamp01(st.color.a)));
    return s;
}

// The end points are in the same user units as the shapes, not fractions of the filled shape, so
// one gradient can run across several shapes.
SvgBuilder& SvgBuilder::LinearGradient(const std::string& id, Vector2 from, Vector2 to,
                                       std::initializer_list<SvgStop> stops) {
    defs_ += fmt::format(
        R"(<linearGradient id="{}" gradientUnits="userSpaceOnUse" x1="{}" y1="{}" x2="{}" y2="{}">{}</linearGradient>)",
        id, N(from.x), N(from.y), N(to.x), N(to.y), Stops(stops));
    return *this;
}

SvgBuilder& SvgBuilder::RadialGradient(const std::string& id, Vector2 centre, float radius,
                                       std::initializer_list<SvgStop> stops) {
    // 0.001 is the smallest radius that N still prints as something other than 0.
    defs_ += fmt::format(
        R"(<radialGradient id="{}" gradientUnits="userSpaceOnUse" cx="{}" cy="{}" r="{}">{}</radialGradient>)",
        id, N(centre.x), N(centre.y), N(std::max(radius, 0.001f)), Stops(stops));
    return *this;
}

std::string SvgBuilder::Paint(const SvgPaint& paint, const char* what) const {
    switch (paint.kind) {
        case SvgPaint::Kind::None:
            return fmt::format(R"( {}="none")", what);
        case SvgPaint::Kind::Solid:
            return fmt::format(R"( {}="{}" {}-opacity="{}")", what, Hex(paint.color), what,
                               N(Clamp01(paint.color.a)));
        case SvgPaint::Kind::Gradient:
            // The named raw-string delimiter is needed because the text itself contains a bracket
            // followed by a quote, which would end a plain raw string. The id must match the one
            // given to the gradient call.
            return fmt::format(R"svg( {}="url(#{})")svg", what, paint.gradient);
    }
    return {};
}

// The element text holds the tag name with its geometry attributes, and the style is appended
// before the tag is closed. A stroke needs both a paint and a positive width.
void SvgBuilder::Shape(const std::string& element, const SvgStyle& style) {
    std::string attrs = Paint(style.fill, "fill");
    if (style.stroke.kind != SvgPaint::Kind::None && style.strokeWidth > 0)
        attrs += Paint(style.stroke, "stroke") +
                 fmt::format(R"( stroke-width="{}" stroke-linejoin="round")", N(style.strokeWidth));
    if (style.opacity < 1) attrs += fmt::format(R"( opacity="{}")", N(Clamp01(style.opacity)));
    body_ += fmt::format("<{}{}/>", element, attrs);
}

SvgBuilder& SvgBuilder::Rect(float x, float y, float w, float h, const SvgStyle& style) {
    Shape(fmt::format(R"(rect x="{}" y="{}" width="{}" height="{}")", N(x), N(y), N(w), N(h)), style);
    return *this;
}

SvgBuilder& SvgBuilder::RoundedRect(float x, float y, float w, float h, float radius, const SvgStyle& style) {
    return Path(SvgPath().RoundedRect(x, y, w, h, radius), style);
}

SvgBuilder& SvgBuilder::Circle(float cx, float cy, float r, const SvgStyle& style) {
    Shape(fmt::format(R"(circle cx="{}" cy="{}" r="{}")", N(cx), N(cy), N(r)), style);
    return *this;
}

SvgBuilder& SvgBuilder::Ellipse(float cx, float cy, float rx, float ry, const SvgStyle& style) {
    Shape(fmt::format(R"(ellipse cx="{}" cy="{}" rx="{}" ry="{}")", N(cx), N(cy), N(rx), N(ry)), style);
    return *this;
}

SvgBuilder& SvgBuilder::Polygon(const std::vector<Vector2>& points, const SvgStyle& style) {
    return Path(SvgPath().Polygon(points), style);
}

SvgBuilder& SvgBuilder::Path(const SvgPath& path, const SvgStyle& style) {
    if (path.empty()) return *this;
    // With the even-odd rule, an outline inside another cuts a hole whichever way each was drawn.
    Shape(fmt::format(R"(path fill-rule="evenodd" d="{}")", path.data()), style);
    return *this;
}

// Stacks faint rounded rectangles from large to small, so the middle lies under all of them and
// reaches the full alpha while the edge fades. With blur 16 they grow by 7, 5, 3 and so on down to
// -7.
SvgBuilder& SvgBuilder::RoundedRectShadow(float x, float y, float w, float h, float radius, float dx,
                                          float dy, float blur, Color color) {
    const float a = LayerAlpha(color.a, SHADOW_LAYERS);
    for (int i = 0; i < SHADOW_LAYERS; ++i) {
        // From the outer edge of the soft band inwards.
        const float grow = blur * (0.5f - (i + 0.5f) / SHADOW_LAYERS);
        const float ww = w + 2 * grow;
        const float hh = h + 2 * grow;
        // The inner layers can shrink a small rectangle to nothing.
        if (ww <= 0 || hh <= 0) continue;
        RoundedRect(x + dx - grow, y + dy - grow, ww, hh, std::max(0.0f, radius + grow),
                    SvgStyle::Fill(Color{color.r, color.g, color.b, a}));
    }
    return *this;
}

SvgBuilder& SvgBuilder::CircleShadow(float cx, float cy, float r, float dx, float dy, float blur,
                                     Color color) {
    // The counter gives each shadow its own gradient id, so several circles in one image do not
    // share a definition.
    const std::string id = fmt::format("twShadow{}", shadowCount_++);
    const float outer = r + blur * 0.5f;
    // Stop offsets are fractions of the gradient's radius: r 10 with blur 8 gives an outer radius
    // of 14 and a solid core up to 6 / 14, about 0.43.
    const float inner = std::max(0.0f, r - blur * 0.5f) / outer;
    // Keeps the shadow's own colour at zero alpha, so the fade changes opacity and not hue.
    const Color clear{color.r, color.g, color.b, 0};
    RadialGradient(id, {cx + dx, cy + dy}, outer, {{0, color}, {inner, color}, {1, clear}});
    return Circle(cx + dx, cy + dy, outer, SvgStyle::Fill(id));
}

SvgBuilder& SvgBuilder::PathShadow(const SvgPath& path, float dx, float dy, float blur, Color color) {
    const float a = LayerAlpha(color.a, SHADOW_LAYERS);
    const Color c{color.r, color.g, color.b, a};
    BeginTranslation(dx, dy);
    for (int i = 0; i < SHADOW_LAYERS; ++i) {
        // A stroke straddles the outline, so half its width spreads outwards: with blur 8 the
        // widths run 8, 7, down to 1, reaching from 4 to 0.5 beyond the shape.
        const float width = blur * (1.0f - static_cast<float>(i) / SHADOW_LAYERS);
        SvgStyle s = SvgStyle::Fill(c);
        s.Stroke(c, width);
        Path(path, s);
    }
    return EndGroup();
}

SvgBuilder& SvgBuilder::BeginRotation(float degrees, float cx, float cy) {
    body_ += fmt::format(R"svg(<g transform="rotate({} {} {})">)svg", N(degrees), N(cx), N(cy));
    ++openGroups_;
    return *this;
}

SvgBuilder& SvgBuilder::BeginTranslation(float dx, float dy) {
    body_ += fmt::format(R"svg(<g transform="translate({} {})">)svg", N(dx), N(dy));
    ++openGroups_;
    return *this;
}

SvgBuilder& SvgBuilder::EndGroup() {
    // An extra closing tag would make the markup malformed, so the call is logged and ignored.
    if (openGroups_ == 0) {
        Log::Error("SvgBuilder: EndGroup without a group to end.");
        return *this;
    }
    body_ += "</g>";
    --openGroups_;
    return *this;
}

std::string SvgBuilder::str() const {
    // Closes groups still open in the result alone; the builder is unchanged and can go on adding
    // to them afterwards.
    std::string closing;
    for (int i = 0; i < openGroups_; ++i)
        closing += "</g>";
    return fmt::format(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}"><defs>{2}</defs>{3}{4}</svg>)",
        width_, height_, defs_, body_, closing);
}

// Uses the same size as the markup's width, height and viewBox, so one user unit corresponds to
// one texture pixel.
std::shared_ptr<Texture> SvgBuilder::BuildTexture(std::string id) const {
    return Texture::FromSvg(std::move(id), str(), width_, height_);
}

}  // namespace Platform
