// Vector drawings of the game page's icons, made at 128 px.
#include "ui/game/GamePageArt.h"

#include <cmath>
#include <vector>

#include "platform/render/SvgBuilder.h"

namespace Tallowick {

using namespace Platform;

namespace {
// Draws each icon as layered vector shapes on a square canvas and turns it into a sprite through
// Make, under a texture id of its own. Shapes are added back to front, so a later one covers what
// lies beneath it. The y axis points down, so negative angles lie above the centre.
constexpr int SIZE = 128;
constexpr Color WHITE = Color::FromHex(0xFFFFFF);

Sprite Make(const SvgBuilder& svg, const char* id) {
    return Sprite::Create(svg.BuildTexture(id));
}
}  // namespace

Sprite GamePageArt::Coin() {
    SvgBuilder svg(SIZE, SIZE);
    // The darker disc sits 8 units lower than the face and shows as the coin's lower edge; 70 + 54
    // = 124 still fits into 128.
    svg.Circle(64, 70, 54, SvgStyle::Fill(Color::FromHex(0xC97A00)));
    svg.Circle(64, 62, 54, SvgStyle::Fill(Color::FromHex(0xFFC928)));
    svg.Circle(64, 62, 38, SvgStyle::Fill(Color::FromHex(0xFFDD66)).Stroke(Color::FromHex(0xE59A00), 6));
    // A shine across the upper left.
    SvgPath shine;
    shine.MoveTo(34, 48).QuadTo(40, 30, 58, 26).QuadTo(44, 36, 40, 52).Close();
    svg.Path(shine, SvgStyle::Fill(Color::FromHex(0xFFF4C2)));
    return Make(svg, "game/coin");
}

Sprite GamePageArt::Clock() {
    SvgBuilder svg(SIZE, SIZE);
    svg.RoundedRect(52, 6, 24, 16, 6, SvgStyle::Fill(WHITE));
    svg.Circle(64, 70, 50, SvgStyle::Fill(WHITE));
    svg.Circle(64, 70, 38, SvgStyle::Fill(Color::FromHex(0x4DA3FF)));
    SvgPath hands;
    hands.MoveTo(64, 70).LineTo(64, 44);
    // The clear fill leaves only the stroke of the open line.
    svg.Path(hands, SvgStyle::Fill(Color::Clear()).Stroke(WHITE, 10));
    SvgPath minute;
    minute.MoveTo(64, 70).LineTo(82, 80);
    svg.Path(minute, SvgStyle::Fill(Color::Clear()).Stroke(WHITE, 10));
    svg.Circle(64, 70, 7, SvgStyle::Fill(WHITE));
    return Make(svg, "game/clock");
}

Sprite GamePageArt::ReplayArrow() {
    SvgBuilder svg(SIZE, SIZE);
    // Three quarters of a ring, open at the top right, with the arrow head at its start.
    SvgPath ring;
    const float cx = 64, cy = 68, r = 36;
    const float start = -60 * DEG2RAD, end = 210 * DEG2RAD;
    ring.MoveTo(cx + r * std::cos(start), cy + r * std::sin(start));
    for (int i = 1; i <= 24; ++i) {
        // 24 steps over 270 degrees make 11.25 degrees each, fine enough for the straight pieces
        // to read as a curve.
        const float a = start + (end - start) * static_cast<float>(i) / 24;
        ring.LineTo(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    // A stroke of 16 on radius 36 covers the band from 28 to 44.
    svg.Path(ring, SvgStyle::Fill(Color::Clear()).Stroke(WHITE, 16));
    const float hx = cx + r * std::cos(start), hy = cy + r * std::sin(start);
    // The head is placed around the ring's first point, about (82, 36.8), so it follows when the
    // radius or start angle changes.
    svg.Polygon({{hx - 24, hy - 14}, {hx + 16, hy - 22}, {hx + 4, hy + 18}}, SvgStyle::Fill(WHITE));
    return Make(svg, "game/replay");
}

Sprite GamePageArt::Star() {
    SvgBuilder svg(SIZE, SIZE);
    std::vector<Vector2> points;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart; the -90 puts the first one straight up, at (64, 10). Odd
        // corners take the short radius and form the notches.
        const float a = (static_cast<float>(i) * 36 - 90) * DEG2RAD;
        const float r = i % 2 ? 25.0f : 58.0f;
        points.push_back({64 + r * std::cos(a), 68 + r * std::sin(a)});
    }
    svg.Polygon(points, SvgStyle::Fill(Color::FromHex(0xFFC21A)).Stroke(Color::FromHex(0xE08A00), 6));
    return Make(svg, "game/star");
}

}  // namespace Tallowick
