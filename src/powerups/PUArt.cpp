// Icons at 128 px: a hammer over a cracked plank, a drill bit over a ring, a screw pulled up by an arrow,
// and a snowflake over a clock face.
#include "powerups/PUArt.h"

#include <cmath>
#include <vector>

#include "platform/render/SvgBuilder.h"

namespace Tallowick {

using namespace Platform;

namespace {
constexpr int SIZE = 128;
constexpr Color WHITE = Color::FromHex(0xFFFFFF);
constexpr Color OUTLINE = Color::FromHex(0x5A3A22);

Sprite Make(const SvgBuilder& svg, const char* id) {
    return Sprite::Create(svg.BuildTexture(id));
}

Sprite DestroyPlank() {
    SvgBuilder svg(SIZE, SIZE);
    // The plank, broken in two with a gap between the halves.
    svg.BeginRotation(-12, 64, 84);
    svg.RoundedRect(8, 70, 50, 30, 8, SvgStyle::Fill(Color::FromHex(0xE9A65B)).Stroke(OUTLINE, 5));
    svg.RoundedRect(70, 70, 50, 30, 8, SvgStyle::Fill(Color::FromHex(0xE9A65B)).Stroke(OUTLINE, 5));
    svg.EndGroup();
    // The hammer striking the gap.
    svg.BeginRotation(35, 64, 50);
    svg.RoundedRect(58, 30, 14, 70, 6, SvgStyle::Fill(Color::FromHex(0xB86B2E)).Stroke(OUTLINE, 5));
    svg.RoundedRect(34, 12, 62, 30, 8, SvgStyle::Fill(Color::FromHex(0x8FA3B8)).Stroke(OUTLINE, 5));
    svg.EndGroup();
    // Sparks.
    svg.Polygon({{60, 58}, {64, 46}, {68, 58}}, SvgStyle::Fill(Color::FromHex(0xFFD43B)));
    svg.Polygon({{44, 62}, {36, 54}, {48, 56}}, SvgStyle::Fill(Color::FromHex(0xFFD43B)));
    return Make(svg, "pu/destroy-plank");
}

Sprite ExtraHole() {
    SvgBuilder svg(SIZE, SIZE);
    svg.Circle(56, 76, 36, SvgStyle::Fill(Color::FromHex(0xE9A65B)).Stroke(OUTLINE, 5));
    svg.Circle(56, 76, 17, SvgStyle::Fill(Color::FromHex(0x3B2414)));
    // A blue plus badge: one more hole (green plus badges mean "buy").
    svg.Circle(94, 34, 26, SvgStyle::Fill(Color::FromHex(0x4DA3FF)).Stroke(WHITE, 5));
    svg.RoundedRect(81, 30, 26, 8, 3, SvgStyle::Fill(WHITE));
    svg.RoundedRect(90, 21, 8, 26, 3, SvgStyle::Fill(WHITE));
    return Make(svg, "pu/extra-hole");
}

Sprite RemoveScrew() {
    SvgBuilder svg(SIZE, SIZE);
    // The screw: a head with a cross slot and a threaded shank.
    svg.RoundedRect(54, 62, 20, 50, 6, SvgStyle::Fill(Color::FromHex(0xB9C4CF)).Stroke(OUTLINE, 5));
    for (int i = 0; i < 3; ++i) {
        SvgPath thread;
        const float y = 72.0f + static_cast<float>(i) * 13;
        thread.MoveTo(54, y).LineTo(74, y + 6);
        svg.Path(thread, SvgStyle::Fill(Color::Clear()).Stroke(OUTLINE, 4));
    }
    svg.Circle(64, 58, 26, SvgStyle::Fill(Color::FromHex(0xDDE4EA)).Stroke(OUTLINE, 5));
    svg.RoundedRect(50, 55, 28, 7, 3, SvgStyle::Fill(OUTLINE));
    svg.RoundedRect(61, 44, 7, 28, 3, SvgStyle::Fill(OUTLINE));
    // The arrow pulling it out.
    svg.Polygon({{100, 8}, {122, 36}, {108, 36}, {108, 62}, {92, 62}, {92, 36}, {78, 36}},
                SvgStyle::Fill(Color::FromHex(0xFF6B5B)).Stroke(WHITE, 4));
    return Make(svg, "pu/remove-screw");
}

Sprite Freeze() {
    SvgBuilder svg(SIZE, SIZE);
    svg.Circle(64, 66, 54, SvgStyle::Fill(Color::FromHex(0x4DA3FF)).Stroke(WHITE, 6));
    // Six arms with a pair of barbs each.
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 60 * DEG2RAD;
        const float cx = 64, cy = 66, r = 38;
        const float ex = cx + r * std::cos(a), ey = cy + r * std::sin(a);
        SvgPath arm;
        arm.MoveTo(cx, cy).LineTo(ex, ey);
        const float bx = cx + 0.62f * r * std::cos(a), by = cy + 0.62f * r * std::sin(a);
        for (float side : {-1.0f, 1.0f}) {
            const float b = a + side * 0.7f;
            arm.MoveTo(bx, by).LineTo(bx + 13 * std::cos(b), by + 13 * std::sin(b));
        }
        svg.Path(arm, SvgStyle::Fill(Color::Clear()).Stroke(WHITE, 8));
    }
    svg.Circle(64, 66, 9, SvgStyle::Fill(WHITE));
    return Make(svg, "pu/freeze");
}

}  // namespace

Sprite PUArt::Icon(PUType type) {
    switch (type) {
        case PUType::DestroyPlank:
            return DestroyPlank();
        case PUType::AddExtraHole:
            return ExtraHole();
        case PUType::RemoveScrew:
            return RemoveScrew();
        case PUType::Timer:
            return Freeze();
    }
    return {};
}

Sprite PUArt::Lock() {
    SvgBuilder svg(SIZE, SIZE);
    SvgPath shackle;
    shackle.MoveTo(40, 62).LineTo(40, 42).QuadTo(40, 16, 64, 16).QuadTo(88, 16, 88, 42).LineTo(88, 62);
    svg.Path(shackle, SvgStyle::Fill(Color::Clear()).Stroke(Color::FromHex(0xC9CED4), 14));
    svg.RoundedRect(24, 56, 80, 62, 14,
                    SvgStyle::Fill(Color::FromHex(0xFFC928)).Stroke(Color::FromHex(0xC97A00), 6));
    svg.Circle(64, 82, 9, SvgStyle::Fill(Color::FromHex(0x8A5A00)));
    svg.RoundedRect(60, 84, 8, 20, 3, SvgStyle::Fill(Color::FromHex(0x8A5A00)));
    return Make(svg, "pu/lock");
}

}  // namespace Tallowick
