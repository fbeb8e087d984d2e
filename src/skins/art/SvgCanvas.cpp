// SVG text for the board pieces.
#include "skins/art/SvgCanvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include <fmt/format.h>

namespace Tallowick {

// Writes world-space shapes, where y points up, as the text of one SVG image, where y points down.
// FrameFor works out the image size and the pixel of the world origin, and the canvas maps points
// through such a frame. Gradients collect in defs_ and shapes in body_ until Finish joins them. A
// gradient call returns the paint string to hand to a later shape call, and later shapes cover
// earlier ones.
SpriteFrame FrameFor(const Bounds& local, float pixelsPerUnit) {
    SpriteFrame f;
    f.pixelsPerUnit = pixelsPerUnit;
    const float m = SPRITE_MARGIN_PX;
    // Rounded up so a fractional size never cuts into the margin.
    f.width = static_cast<int>(std::ceil(local.Width() * pixelsPerUnit + 2 * m));
    f.height = static_cast<int>(std::ceil(local.Height() * pixelsPerUnit + 2 * m));
    // Places the shape's left edge and its top, local.max.y, exactly one margin in from the
    // image's corner.
    f.pivot = {-local.min.x * pixelsPerUnit + m, local.max.y * pixelsPerUnit + m};
    return f;
}

Vector2 SvgCanvas::ToPixels(Vector2 world) const {
    return {frame_.pivot.x + world.x * frame_.pixelsPerUnit, frame_.pivot.y - world.y * frame_.pixelsPerUnit};
}

std::string SvgCanvas::Hex(Color c) {
    // Clamped first, so each channel fits two hex digits; 0.5 gives 127.5, rounded to 128 and
    // written as 80. Alpha is left out, since opacity is written as its own attribute.
    auto byte = [](float v) { return static_cast<int>(std::lround(Platform::Clamp01(v) * 255)); };
    return fmt::format("#{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b));
}

namespace {

std::string Stops(const std::vector<GradientStop>& stops) {
    std::string s;
    for (const GradientStop& st : stops)
        s += fmt::format(R"(<stop offset="{:.1f}%" stop-color="{}" stop-opacity="{:.3f}"/>)", st.offset * 100,
                         SvgCanvas::Hex(st.color), st.opacity);
    return s;
}

}  // namespace

std::string SvgCanvas::LinearGradient(Vector2 from, Vector2 to, const std::vector<GradientStop>& stops) {
    // Both gradient kinds draw from this counter, which keeps ids unique within the canvas.
    std::string id = fmt::format("g{}", nextId_++);
    Vector2 a = ToPixels(from), b = ToPixels(to);
    defs_ += fmt::format(
        R"(<linearGradient id="{}" gradientUnits="userSpaceOnUse" x1="{:.2f}" y1="{:.2f}" x2="{:.2f}" y2="{:.2f}">{}</linearGradient>)",
        id, a.x, a.y, b.x, b.y, Stops(stops));
    return "url(#" + id + ")";
}

std::string SvgCanvas::RadialGradient(Vector2 centre, float radius, Vector2 focus,
                                      const std::vector<GradientStop>& stops) {
    std::string id = fmt::format("g{}", nextId_++);
    Vector2 c = ToPixels(centre), f = ToPixels(focus);
    defs_ += fmt::format(
        R"(<radialGradient id="{}" gradientUnits="userSpaceOnUse" cx="{:.2f}" cy="{:.2f}" r="{:.2f}" fx="{:.2f}" fy="{:.2f}">{}</radialGradient>)",
        id, c.x, c.y, ToPixels(radius), f.x, f.y, Stops(stops));
    return "url(#" + id + ")";
}

namespace {

// A coordinate to two decimals, written directly: paths hold thousands of them and the general formatter
// made the board's art the costliest part of a start.
void AppendFixed2(std::string& s, float v) {
    // Works in whole hundredths: -1.239 becomes -124 and prints as -1.24. The sign is taken off
    // first because -0.05 would lose it in n / 100, and a value that rounds to zero gets no minus.
    long long n = std::llround(static_cast<double>(v) * 100.0);
    if (n < 0) {
        s += '-';
        n = -n;
    }
    // A long long has at most 19 digits, so the point and two decimals fit easily.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n / 100);
    *end++ = '.';
    *end++ = static_cast<char>('0' + (n % 100) / 10);
    *end++ = static_cast<char>('0' + n % 10);
    s.append(buf, end);
}

void AppendPoint(std::string& d, bool first, Vector2 p) {
    d += first ? 'M' : 'L';
    AppendFixed2(d, p.x);
    d += ' ';
    AppendFixed2(d, p.y);
}

}  // namespace

// Each ring becomes its own closed subpath of one path, which lets a fill treat inner rings as
// holes. Z draws the last edge, so rings don't repeat their first point.
std::string SvgCanvas::PathData(const std::vector<Polygon>& rings) const {
    std::string d;
    for (const Polygon& ring : rings) {
        for (size_t i = 0; i < ring.size(); ++i)
            AppendPoint(d, i == 0, ToPixels(ring[i]));
        if (!ring.empty()) d += "Z";
    }
    return d;
}

void SvgCanvas::Fill(const std::vector<Polygon>& rings, std::string_view paint, float opacity) {
    // The even-odd rule cuts holes by nesting alone, whichever way the rings run.
    fmt::format_to(std::back_inserter(body_),
                   R"(<path d="{}" fill="{}" fill-rule="evenodd" fill-opacity="{:.3f}"/>)", PathData(rings),
                   paint, opacity);
}

void SvgCanvas::Circle(Vector2 centre, float radius, std::string_view paint, float opacity) {
    Vector2 c = ToPixels(centre);
    body_ += fmt::format(R"(<circle cx="{:.2f}" cy="{:.2f}" r="{:.2f}" fill="{}" fill-opacity="{:.3f}"/>)",
                         c.x, c.y, ToPixels(radius), paint, opacity);
}

void SvgCanvas::Ring(Vector2 centre, float inner, float outer, std::string_view paint, float opacity) {
    // Uses a finer tolerance than ARC_TOLERANCE, giving smoother circles at the price of more
    // points.
    Polygon out = ArcPoints(centre, outer, 0, 2 * Platform::PI, 0.0005f);
    Polygon in = ArcPoints(centre, inner, 0, -2 * Platform::PI, 0.0005f);
    out.pop_back();
    in.pop_back();
    Fill({out, in}, paint, opacity);
}

void SvgCanvas::Stroke(const std::vector<Vector2>& line, Color color, float width, float opacity,
                       bool closed) {
    if (line.size() < 2) return;
    std::string d;
    for (size_t i = 0; i < line.size(); ++i)
        AppendPoint(d, i == 0, ToPixels(line[i]));
    if (closed) d += "Z";
    // The width is in world units and kept to at least half a pixel, so thin lines don't fade out
    // at small scales: 0.003 at 100 pixels per unit is 0.3 and is drawn as 0.5.
    fmt::format_to(
        std::back_inserter(body_),
        R"(<path d="{}" fill="none" stroke="{}" stroke-width="{:.2f}" stroke-opacity="{:.3f}" stroke-linecap="round" stroke-linejoin="round"/>)",
        d, Hex(color), std::max(0.5f, ToPixels(width)), opacity);
}

// Only reads the buffers, so it can be called again after more drawing.
std::string SvgCanvas::Finish() const {
    return fmt::format(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}"><defs>{2}</defs>{3}</svg>)",
        frame_.width, frame_.height, defs_, body_);
}

}  // namespace Tallowick
