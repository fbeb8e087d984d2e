/*
 * Builds the map's pictures as vector shapes and rasterises them into textures. ChunkBackground
 * paints from back to front: a gradient ground, the scenery, the path, then scattered trees,
 * flowers and rocks. That order matters, since each shape covers what was drawn before it. Both
 * pictures are laid out in units WIDTH across, and Rasterise scales them to the requested pixel
 * width. No state is kept between calls, so the same template gives the same drawing.
 */
#include "ui/map/MapArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/SvgBuilder.h"
#include "platform/render/Texture.h"

namespace Tallowick::MapArt {

using namespace Platform;

namespace {

// Deterministic scatter, so a template looks the same every time it is drawn.
float Hash(int i, int salt) {
    // Scales a sine up so far that its fractional part looks random. Subtracting the floor brings
    // negative values into the 0 to 1 range too: -2.3 becomes 0.7. The salt selects a separate
    // sequence for each use.
    const float v = std::sin(static_cast<float>(i * 127 + salt * 311)) * 43758.5453f;
    return v - std::floor(v);
}

struct Palette {
    Color top, bottom, accent, dark;
};

// Scenery numbers repeat every three: 4 gets the colours of 1. ChunkBackground picks its features
// by the same remainder, so the two have to change together.
Palette For(int scenery) {
    switch (scenery % 3) {
        case 1: return {Color::FromHex(0x8FD3A8), Color::FromHex(0x74C493), Color::FromHex(0x5AB3E6), Color::FromHex(0x3E9C6A)};
        case 2: return {Color::FromHex(0xC9DE8A), Color::FromHex(0xA9CF72), Color::FromHex(0xE8B76A), Color::FromHex(0x6E9E45)};
        default: return {Color::FromHex(0x9EDB7E), Color::FromHex(0x86CF6A), Color::FromHex(0xF3D36B), Color::FromHex(0x4F9A45)};
    }
}

// The point is the foot of the tree. With y growing downwards, the crown's centre lies 22 scaled
// units above it, and the shadow is drawn first so the trunk covers it.
void Tree(SvgBuilder& svg, float x, float y, float s, Color leaf) {
    svg.Ellipse(x, y + 4 * s, 16 * s, 6 * s, SvgStyle::Fill(Color{0, 0, 0, 0.15f}));
    svg.Rect(x - 3 * s, y - 12 * s, 6 * s, 16 * s, SvgStyle::Fill(Color::FromHex(0x8A5A34)));
    svg.Circle(x, y - 22 * s, 16 * s, SvgStyle::Fill(leaf));
    svg.Circle(x - 5 * s, y - 27 * s, 7 * s, SvgStyle::Fill(Color{1, 1, 1, 0.18f}));
}

void Flower(SvgBuilder& svg, float x, float y, Color c) {
    for (int k = 0; k < 5; ++k) {
        // 1.2566 is a fifth of a full turn in radians, which spaces the five petals evenly.
        const float a = k * 1.2566f;
        svg.Circle(x + 4 * std::cos(a), y + 4 * std::sin(a), 3, SvgStyle::Fill(c));
    }
    svg.Circle(x, y, 2.5f, SvgStyle::Fill(Color::FromHex(0xFFF4C2)));
}

void Rock(SvgBuilder& svg, float x, float y, float s) {
    svg.Ellipse(x, y, 14 * s, 9 * s, SvgStyle::Fill(Color::FromHex(0x9A9A8E)));
    svg.Ellipse(x - 3 * s, y - 3 * s, 8 * s, 4 * s, SvgStyle::Fill(Color::FromHex(0xC2C2B6)));
}

// A smooth path through the points (Catmull-Rom as cubic pieces).
SvgPath Smooth(const std::vector<Vector2>& p) {
    // Needs at least one point, as p[0] is read unchecked.
    SvgPath path;
    path.MoveTo(p[0].x, p[0].y);
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        // At either end the missing neighbour is replaced by the end point itself. Elsewhere a
        // control point lies a sixth of the way along the neighbours' difference: for a (0,0), b
        // (6,6) and c (12,0), c1 is (8,6).
        const Vector2 a = i ? p[i - 1] : p[i];
        const Vector2 b = p[i], c = p[i + 1];
        const Vector2 d = i + 2 < p.size() ? p[i + 2] : p[i + 1];
        Vector2 c1{b.x + (c.x - a.x) / 6, b.y + (c.y - a.y) / 6};
        Vector2 c2{c.x - (d.x - b.x) / 6, c.y - (d.y - b.y) / 6};
        // Straight up across the seams, so the path of one chunk runs on into the next without a kink.
        if (i == 0) c1 = {b.x, b.y + (c.y - b.y) * 0.5f};
        if (i + 2 == p.size()) c2 = {c.x, c.y - (c.y - b.y) * 0.5f};
        path.CubicTo(c1.x, c1.y, c2.x, c2.y, c.x, c.y);
    }
    return path;
}

// Measures to the straight segments between the points, not to the smoothed curve, and compares
// squares to avoid a root. Clamping t keeps the nearest spot on the segment: for (0,0) to (0,100)
// and the point (30,150), t drops from 1.5 to 1 and the distance is about 58. A segment of no
// length counts as a point.
bool NearPath(const std::vector<Vector2>& pts, float x, float y, float r) {
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vector2 a = pts[i], b = pts[i + 1];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float len2 = dx * dx + dy * dy;
        float t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
        t = std::fmax(0, std::fmin(1, t));
        const float ex = a.x + t * dx - x, ey = a.y + t * dy - y;
        if (ex * ex + ey * ey < r * r) return true;
    }
    return false;
}

// The drawing at `pixels` across, its height in proportion.
std::shared_ptr<Texture> Rasterise(const SvgBuilder& svg, std::string id, int pixels) {
    // A width of 0 or less becomes 1, and the height is kept at 1 or more. A 540 by 240 drawing at
    // 1080 pixels comes out 480 high.
    pixels = std::clamp(pixels, 1, 4096);
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<double>(svg.height()) * pixels / svg.width())));
    return Texture::FromSvg(std::move(id), svg.str(), pixels, h);
}

}  // namespace

std::shared_ptr<Texture> ChunkBackground(const MapChunkTemplate& t, int pixels) {
    const int w = WIDTH;
    const int h = static_cast<int>(std::lround(WIDTH * t.aspect));
    const Palette pal = For(t.scenery);
    SvgBuilder svg(w, h);
    // Every template meets the next in the same colour, so the seams do not show.
    const Color seam = Color::FromHex(0x92D474);
    svg.LinearGradient("ground", {0, 0}, {0, static_cast<float>(h)},
                       {{0, seam}, {0.15f, pal.top}, {0.85f, pal.bottom}, {1, seam}});
    svg.Rect(0, 0, w, h, SvgStyle::Fill("ground"));

    // The path enters at the bottom middle and leaves at the top middle, so chunks join seamlessly.
    std::vector<Vector2> pts{{w * 0.5f, static_cast<float>(h) + 2}};
    // Nodes are fractions of the chunk with y counted from the bottom, while the drawing counts
    // from the top: y 0.2 in a height of 1000 lands at 800. They are joined in their stored order.
    for (const Vector2& n : t.nodes) pts.push_back({n.x * w, (1 - n.y) * h});
    // Both ends lie two units outside the picture, so the stroke does not stop right on the seam.
    pts.push_back({w * 0.5f, -2});

    const int scenery = t.scenery % 3;
    if (scenery == 1) {
        // A lake with reeds on the side the path leaves free.
        svg.Ellipse(w * 0.78f, h * 0.72f, w * 0.2f, h * 0.11f, SvgStyle::Fill(Color::FromHex(0x4DA6D9)));
        // A smaller ellipse over the first leaves a rim of the deeper blue as the shore.
        svg.Ellipse(w * 0.76f, h * 0.70f, w * 0.15f, h * 0.075f, SvgStyle::Fill(pal.accent));
        svg.Ellipse(w * 0.72f, h * 0.68f, w * 0.05f, h * 0.015f, SvgStyle::Fill(Color{1, 1, 1, 0.45f}));
        svg.Ellipse(w * 0.2f, h * 0.12f, w * 0.16f, h * 0.06f, SvgStyle::Fill(Color::FromHex(0x4DA6D9)));
        svg.Ellipse(w * 0.2f, h * 0.115f, w * 0.12f, h * 0.04f, SvgStyle::Fill(pal.accent));
    } else if (scenery == 2) {
        // Rolling hills in the back of the chunk.
        SvgPath hill;
        // The two curves meet without a corner, because the control points at 0.18 and 0.42 lie
        // opposite each other around the joint at 0.3.
        hill.MoveTo(0, h * 0.3f).QuadTo(w * 0.25f, h * 0.18f, w * 0.5f, h * 0.3f).QuadTo(w * 0.75f, h * 0.42f, w, h * 0.28f);
        hill.LineTo(w, h * 0.45f).LineTo(0, h * 0.45f).Close();
        svg.Path(hill, SvgStyle::Fill(Color{pal.dark.r, pal.dark.g, pal.dark.b, 0.35f}));
        SvgPath hill2;
        hill2.MoveTo(0, h * 0.78f).QuadTo(w * 0.3f, h * 0.66f, w * 0.6f, h * 0.76f).QuadTo(w * 0.8f, h * 0.82f, w, h * 0.7f);
        hill2.LineTo(w, h * 0.92f).LineTo(0, h * 0.92f).Close();
        svg.Path(hill2, SvgStyle::Fill(Color{pal.dark.r, pal.dark.g, pal.dark.b, 0.25f}));
    } else {
        // A meadow with a pond and a field.
        svg.RoundedRect(w * 0.62f, h * 0.55f, w * 0.3f, h * 0.12f, 18, SvgStyle::Fill(Color::FromHex(0xE7C66A)));
        // Five furrows from 0.565 to 0.645 of the height, inside the field's 0.55 to 0.67.
        for (int k = 0; k < 5; ++k)
            svg.Rect(w * 0.64f, h * (0.565f + k * 0.02f), w * 0.26f, 3, SvgStyle::Fill(Color::FromHex(0xC9A24A)));
        svg.Ellipse(w * 0.18f, h * 0.2f, w * 0.12f, h * 0.05f, SvgStyle::Fill(Color::FromHex(0x5AB3E6)));
    }

    // The path: a soft shadow, a sandy band, a lighter middle.
    const SvgPath path = Smooth(pts);
    // The strokes narrow from 46 to 40 to 26 and must be drawn in that order. The middle leaves 7
    // units of the sandy band visible on each side.
    SvgStyle shadow{SvgPaint::None(), SvgPaint::Solid({0, 0, 0, 0.12f}), 46, 1};
    svg.BeginTranslation(0, 5).Path(path, shadow).EndGroup();
    svg.Path(path, SvgStyle{SvgPaint::None(), SvgPaint::Solid(Color::FromHex(0xE0B878)), 40, 1});
    svg.Path(path, SvgStyle{SvgPaint::None(), SvgPaint::Solid(Color::FromHex(0xF3D9A4)), 26, 1});

    // Trees, flowers and rocks away from the path.
    int placed = 0;
    // A rejected spot uses up one of the 120 tries, so a crowded chunk ends with fewer than 26
    // pieces and the loop still ends.
    for (int i = 0; i < 120 && placed < 26; ++i) {
        // The full scenery number is the salt, not its remainder, so sceneries 1 and 4 share their
        // colours but scatter differently.
        const float x = 20 + Hash(i, t.scenery) * (w - 40);
        const float y = 30 + Hash(i, t.scenery + 7) * (h - 40);
        // The widest stroke reaches 23 units from the path's middle, so 56 leaves room for the
        // piece itself and for the curve straying from the straight segments.
        if (NearPath(pts, x, y, 56)) continue;
        // Below 1 means inside an ellipse slightly larger than the lake, which keeps pieces off
        // the shore as well.
        if (scenery == 1 && std::hypot((x - w * 0.78f) / (w * 0.22f), (y - h * 0.72f) / (h * 0.13f)) < 1) continue;
        // Gives 0 to 4 for trees, 5 to 7 for flowers and the rest for rocks.
        const int kind = static_cast<int>(Hash(i, 3) * 10);
        if (kind < 5)
            Tree(svg, x, y, 0.8f + Hash(i, 5) * 0.6f, kind % 2 ? pal.dark : Color::FromHex(0x3F8A3A));
        else if (kind < 8)
            Flower(svg, x, y, kind % 2 ? Color::FromHex(0xFF7FA8) : Color::FromHex(0xFFFFFF));
        else
            Rock(svg, x, y, 0.7f + Hash(i, 9) * 0.5f);
        ++placed;
    }
    return Rasterise(svg, "map/chunk-" + t.name, pixels);
}

std::shared_ptr<Texture> StartGround(int pixels) {
    const int w = WIDTH, h = START_HEIGHT;
    SvgBuilder svg(w, h);
    SvgPath hill;
    hill.MoveTo(0, 40).QuadTo(w * 0.3f, 0, w * 0.55f, 30).QuadTo(w * 0.8f, 55, w, 20).LineTo(w, h).LineTo(0, h).Close();
    svg.Path(hill, SvgStyle::Fill(Color::FromHex(0x5E9E48)));
    // Flowers fall between 70 and 220 of the 240 units, below the hill's edge, which stays above
    // 55.
    for (int i = 0; i < 14; ++i)
        Flower(svg, 20 + Hash(i, 41) * (w - 40), 70 + Hash(i, 43) * (h - 90),
               i % 2 ? Color::FromHex(0xFFD85A) : Color::FromHex(0xFFFFFF));
    // The start sign on its post, under the first level.
    svg.Rect(w * 0.5f - 6, START_SIGN_Y, 12, 80, SvgStyle::Fill(Color::FromHex(0x8A5A34)));
    // The board spans 20 to 84 and covers the top of the post, which starts at 52. Corner radii of
    // half the height give both boards round ends.
    svg.RoundedRect(w * 0.5f - 90, START_SIGN_Y - 32, 180, 64, 32, SvgStyle::Fill(Color::FromHex(0xF7E6C4)));
    svg.RoundedRect(w * 0.5f - 80, START_SIGN_Y - 24, 160, 48, 24, SvgStyle::Fill(Color::FromHex(0xE8A23A)));
    return Rasterise(svg, "map/start-ground", pixels);
}

}  // namespace Tallowick::MapArt
