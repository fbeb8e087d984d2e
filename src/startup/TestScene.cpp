/*
 * Paints a small demo board from code and keeps it moving. The Make functions draw vector shapes
 * in pixels, under a texture key, and wrap the result in a sprite. Piece places such a sprite in
 * the scene, CastShadow gives it a shadow object that follows it, and Sway attaches tweens that
 * restart themselves. Build works in world units and ties it together: the holes painted into the
 * board are computed from the same plank positions, lengths and angles that place the planks, so
 * these numbers have to change together.
 */
#include "startup/TestScene.h"

#include <cmath>
#include <string>

#include "framework/tween/Ease.h"
#include "framework/tween/TransformTweenCases.h"
#include "framework/tween/Tween.h"
#include "framework/tween/TweenCase.h"
#include "framework/tween/TweenHost.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SvgBuilder.h"
#include "platform/render/TextureLibrary.h"

namespace Tallowick {

using namespace Platform;

namespace {

constexpr float PPU = 100;      // texture pixels per world unit
constexpr float MARGIN = 0.3f;  // room for the soft shadow around a piece, in world units

// Sways its object around where it started: eased tweens that hand over to the next leg when they end.
class TweenSway : public Component {
public:
    Vector3 move;     // amplitude of the position wobble
    float turn = 0;   // degrees
    float pulse = 0;  // fraction of the scale
    float frequency = 0.3f;
    float phase = 0;

protected:
    // The pose at this moment becomes the centre of the swing. Sway fills in the fields after
    // AddComponent, so they are read here and not earlier. frequency must not be zero: it divides
    // the delay and the length of each leg.
    void Start() override {
        basePosition_ = transform().localPosition();
        baseAngle_ = transform().localEulerAngles().z;
        baseScale_ = transform().localScale();
        // Start somewhere along the swing so that pieces do not move in step.
        const float delay = phase / (2 * PI * frequency);
        Leg(1, delay);
        // Both ends of the pulse come from the x scale, so the object is expected to be scaled
        // evenly. A pulse of 0.03 on a scale of 1 goes up to 1.03.
        if (pulse != 0)
            TransformTweenCases::DOPingPongScale(transform(), baseScale_.x, baseScale_.x * (1 + pulse),
                                                 1.0f / frequency, Ease::Type::SineInOut,
                                                 Ease::Type::SineInOut, delay)
                ->OnComplete([this] { Pulse(); });
    }

private:
    // Tweens to one extreme of the swing; when that ends, it calls itself with the sign turned, so
    // the swing has no end of its own. A leg takes half a cycle, 2 seconds at frequency 0.25. The
    // first leg covers the way from the centre to one side, later ones go from side to side in the
    // same time.
    void Leg(int direction, float delay) {
        const float half = 0.5f / frequency;
        if (move.x != 0 || move.y != 0)
            TransformTweenCases::DOLocalMove(
                transform(), basePosition_ + move * static_cast<float>(direction), half, delay)
                ->SetEasing(Ease::Type::SineInOut);
        // Made even when turn is 0, because the end of this tween starts the next leg, for the
        // position as well. Putting it under a condition like the one above would stop such a
        // piece after one leg.
        auto rotation = TransformTweenCases::DOLocalRotate(
            transform(), Quaternion::Euler(0, 0, baseAngle_ + turn * static_cast<float>(direction)), half,
            delay);
        rotation->SetEasing(Ease::Type::SineInOut);
        rotation->OnComplete([this, direction] { Leg(-direction, 0); });
    }
    // Repeats the pulse from Start without the delay, so the phase offset is waited for once and
    // then kept.
    void Pulse() {
        TransformTweenCases::DOPingPongScale(transform(), baseScale_.x, baseScale_.x * (1 + pulse),
                                             1.0f / frequency, Ease::Type::SineInOut, Ease::Type::SineInOut)
            ->OnComplete([this] { Pulse(); });
    }

    Vector3 basePosition_;
    float baseAngle_ = 0;
    Vector3 baseScale_{1, 1, 1};
};

// Keeps a shadow under its piece, a fixed step down the board whatever the piece's own turn.
class FollowShadow : public Component {
public:
    Handle<GameObject> piece;
    Vector3 offset;

protected:
    void LateUpdate(float) override { Follow(); }
    void Start() override { Follow(); }

private:
    // The offset is added in world space and not turned with the piece, so a plank at 32 degrees
    // still has its shadow straight below it. When the handle no longer yields an object, the
    // shadow stays as it was.
    void Follow() {
        GameObject* p = piece.Get();
        if (!p) return;
        transform().SetPosition(p->transform().position() + offset);
        transform().SetRotation(p->transform().rotation());
        // The shadow has no parent, so it needs the piece's whole scale, including what a screw
        // takes over from its plank.
        transform().SetLocalScale(p->transform().lossyScale());
    }
};

struct Wood {
    Color light, dark, edge, grain;
};

const Wood ORANGE_WOOD{Color::FromHex(0xF7BE76), Color::FromHex(0xE08F48), Color::FromHex(0xB96A2C),
                       Color::FromHex(0xFFD9A0, 0.55f)};
const Wood MINT_WOOD{Color::FromHex(0x8FE0C8), Color::FromHex(0x43B89B), Color::FromHex(0x2C8A73),
                     Color::FromHex(0xC8F4E6, 0.5f)};
const Wood BERRY_WOOD{Color::FromHex(0xF8A7C0), Color::FromHex(0xE2678F), Color::FromHex(0xB54469),
                      Color::FromHex(0xFFD3E1, 0.5f)};

// Rounds, because a product such as 8.4 * 100 may come out just under the whole number in float,
// and a plain cast would then lose a pixel.
int Px(float units) {
    return static_cast<int>(std::lround(units * PPU));
}

Sprite MakeBackground(TextureLibrary& lib) {
    auto tex = lib.GetOrCreate("test/background", [] {
        SvgBuilder svg(240, 400);
        svg.LinearGradient("sky", {0, 0}, {0, 400},
                           {{0, Color::FromHex(0xFFE3B8)},
                            {0.55f, Color::FromHex(0xFFC38A)},
                            {1, Color::FromHex(0xF49A6A)}});
        svg.Rect(0, 0, 240, 400, SvgStyle::Fill("sky"));
        svg.RadialGradient("glow", {60, 70}, 120, {{0, Color(1, 1, 1, 0.35f)}, {1, Color(1, 1, 1, 0)}});
        svg.Circle(60, 70, 120, SvgStyle::Fill("glow"));
        // Sine and cosine of the index scatter the dots in height and size, the same way on each
        // run. The radii stay between 16 and 22, and the heights within 22 of 330.
        for (int i = 0; i < 7; ++i) {
            const float x = 20.0f + 37.0f * i;
            const float y = 330.0f + 22.0f * std::sin(i * 1.7f);
            svg.Circle(x, y, 16 + 6 * std::fabs(std::cos(i * 2.1f)), SvgStyle::Fill(Color(1, 1, 1, 0.08f)));
        }
        return svg.BuildTexture("test/background");
    });
    // This picture is coarser than the others, 24 pixels a unit instead of PPU. Build's camera
    // shows 8 units up and 8 down, 16 in all, so the height of 16.7 covers the view; the width
    // does so while the view is at most 10 units wide.
    return Sprite::Create(tex, 240 / 10.0f);  // 10 x 16.7 units: covers a portrait screen
}

Sprite MakeBoard(TextureLibrary& lib, float w, float h, const std::vector<Vector2>& holes) {
    auto tex = lib.GetOrCreate("test/board", [&] {
        const float m = MARGIN * PPU;
        // The margin is added on both sides, which keeps the board's centre in the middle of the
        // picture. A board of 7.8 by 10.6 gives 840 by 1120 pixels.
        SvgBuilder svg(Px(w + 2 * MARGIN), Px(h + 2 * MARGIN));
        const float bw = w * PPU;
        const float bh = h * PPU;
        const float r = 0.45f * PPU;
        svg.RoundedRectShadow(m, m, bw, bh, r, 0, 10, 26, Color::FromHex(0x8A4A22, 0.38f));
        svg.LinearGradient("boardEdge", {0, m}, {0, m + bh},
                           {{0, Color::FromHex(0xF3C892)}, {1, Color::FromHex(0xD99A5E)}});
        svg.RoundedRect(m, m, bw, bh, r, SvgStyle::Fill("boardEdge"));
        const float inset = 0.16f * PPU;
        svg.LinearGradient("boardFace", {0, m}, {0, m + bh},
                           {{0, Color::FromHex(0xFFF6E6)}, {1, Color::FromHex(0xFBE4C6)}});
        // Taking off the full inset of 16 would leave a corner radius of 29 and an even rim. The
        // radius here is 45 - 9.6 = 35.4, so the rim grows thicker at the corners.
        svg.RoundedRect(m + inset, m + inset, bw - 2 * inset, bh - 2 * inset, r - inset * 0.6f,
                        SvgStyle::Fill("boardFace"));
        // A faint dotted grid, like pegboard.
        for (float y = m + 0.6f * PPU; y < m + bh - 0.4f * PPU; y += 0.5f * PPU)
            for (float x = m + 0.6f * PPU; x < m + bw - 0.4f * PPU; x += 0.5f * PPU)
                svg.Circle(x, y, 3, SvgStyle::Fill(Color::FromHex(0xE9C9A0, 0.55f)));
        for (Vector2 hole : holes) {
            // Holes are given from the board's centre with y up, while the picture counts from its
            // top left corner with y down, so y is flipped. On a 7.8 by 10.6 board the hole {-2.9,
            // -4.2} lands at about 130, 980.
            const float cx = m + (hole.x + w / 2) * PPU;
            const float cy = m + (h / 2 - hole.y) * PPU;
            const float hr = 0.27f * PPU;
            // Both lips are a little larger than the hole and moved off its centre. The hole is
            // painted over them afterwards, which leaves just their thin rims in sight, so this
            // order matters.
            svg.Circle(cx, cy + 2.5f, hr + 4, SvgStyle::Fill(Color(1, 1, 1, 0.55f)));  // lit lower lip
            svg.Circle(cx, cy - 1.5f, hr + 3,
                       SvgStyle::Fill(Color::FromHex(0xC99A6A, 0.45f)));  // shaded upper lip
            // The gradient is placed in picture coordinates, so a hole needs one of its own, named
            // after its pixel position. The fill below has to put together exactly the same name.
            svg.RadialGradient(
                "hole" + std::to_string(static_cast<int>(cx)) + "_" + std::to_string(static_cast<int>(cy)),
                {cx, cy - hr * 0.35f}, hr * 1.2f,
                {{0, Color::FromHex(0x4A2A18)},
                 {0.7f, Color::FromHex(0x6E4127)},
                 {1, Color::FromHex(0x9A6440)}});
            svg.Circle(cx, cy, hr,
                       SvgStyle::Fill("hole" + std::to_string(static_cast<int>(cx)) + "_" +
                                      std::to_string(static_cast<int>(cy))));
        }
        return svg.BuildTexture("test/board");
    });
    return Sprite::Create(tex, PPU);
}

// A rounded plank with a hole cut through each end: what lies beneath shows through.
Sprite MakePlank(TextureLibrary& lib, const std::string& id, float length, float width, const Wood& wood) {
    auto tex = lib.GetOrCreate(id, [&] {
        const float m = MARGIN * PPU;
        const float pl = length * PPU;
        const float pw = width * PPU;
        const float r = pw * 0.5f;
        const float holeR = 0.27f * PPU;
        const float hy = m + pw / 2;
        // A hole sits half the plank's width in from its end. PlankWithScrews places the screws by
        // the same rule: for 5.4 by 0.8 the hole is 230 pixels from the plank's centre here, and
        // the screw 2.7 - 0.4 = 2.3 units there.
        const float hx1 = m + r;
        const float hx2 = m + pl - r;
        SvgBuilder svg(Px(length + 2 * MARGIN), Px(width + 2 * MARGIN));
        SvgPath body;
        // The circles are part of the plank's own path, so they are cut out of it. Drawn as
        // separate shapes they could only paint over the wood.
        body.RoundedRect(m, m, pl, pw, r).Circle(hx1, hy, holeR).Circle(hx2, hy, holeR);
        svg.Path(body, SvgStyle::Fill(wood.edge));
        SvgPath face;
        const float e = 5;
        // The face leaves the darker body in sight as an edge, and its wider holes leave a ring of
        // 5 pixels around each cut. With a plank 80 pixels wide the face starts 3 pixels down and
        // is 68 high, so 9 remain below and the plank looks thick at the bottom.
        face.RoundedRect(m + e, m + e * 0.6f, pl - 2 * e, pw - 2.4f * e, r - e)
            .Circle(hx1, hy, holeR + e)
            .Circle(hx2, hy, holeR + e);
        svg.LinearGradient(id + "/face", {0, m}, {0, m + pw}, {{0, wood.light}, {1, wood.dark}});
        svg.Path(face, SvgStyle::Fill(id + "/face"));
        // The cut wall of each hole, seen from above: a crescent under its upper edge.
        for (float hx : {hx1, hx2}) {
            // The second circle is lower and smaller than the first. Their upper edges lie 27 and
            // 21 pixels above the hole's centre, which leaves a band 6 pixels thick at the top.
            SvgPath wall;
            wall.Circle(hx, hy, holeR).Circle(hx, hy + 4.5f, holeR - 1.5f);
            svg.Path(wall,
                     SvgStyle::Fill(Color{wood.edge.r * 0.7f, wood.edge.g * 0.7f, wood.edge.b * 0.7f, 0.9f}));
        }
        // Grain: soft strokes along the plank, kept clear of the holes.
        for (int i = 0; i < 3; ++i) {
            // The three lines run at 0.3, 0.5 and 0.7 of the width; the outer two bend away from
            // the middle one by the (i - 1) term. They keep 16 pixels from the holes: on the 3.4
            // unit plank they go from 113 to 287. A much shorter plank would leave no room between
            // the two ends.
            const float y = m + pw * (0.3f + 0.2f * i);
            SvgPath grain;
            grain.MoveTo(hx1 + holeR + 16, y).QuadTo(m + pl * 0.5f, y + (i - 1) * 7.0f, hx2 - holeR - 16, y);
            SvgStyle st = SvgStyle::Fill(Color::Clear());
            // The style starts out as a fill, which is taken away here so that a bent line is
            // stroked and the area under it stays empty.
            st.fill = SvgPaint::None();
            st.Stroke(wood.grain, 3.5f);
            svg.Path(grain, st);
        }
        // A glossy top edge.
        SvgStyle shine = SvgStyle::Fill(Color::Clear());
        shine.fill = SvgPaint::None();
        shine.Stroke(Color(1, 1, 1, 0.45f), 3);
        SvgPath top;
        top.MoveTo(m + r, m + e + 3).LineTo(m + pl - r, m + e + 3);
        svg.Path(top, shine);
        return svg.BuildTexture(id);
    });
    return Sprite::Create(tex, PPU);
}

// Shadows are sprites of their own so that they fall downwards on the board however the piece turns.
Sprite MakePlankShadow(TextureLibrary& lib, const std::string& id, float length, float width) {
    // Painted without any offset, in a picture of the plank's size and margin, so both share a
    // centre. The drop comes from CastShadow, which moves the whole sprite.
    auto tex = lib.GetOrCreate(id + "/shadow", [&] {
        const float m = MARGIN * PPU;
        SvgBuilder svg(Px(length + 2 * MARGIN), Px(width + 2 * MARGIN));
        svg.RoundedRectShadow(m, m, length * PPU, width * PPU, width * PPU / 2, 0, 0, 20,
                              Color::FromHex(0x6A3418, 0.4f));
        return svg.BuildTexture(id + "/shadow");
    });
    return Sprite::Create(tex, PPU);
}

Sprite MakeScrewShadow(TextureLibrary& lib) {
    auto tex = lib.GetOrCreate("test/screw/shadow", [] {
        // The middle of the same 0.9 unit square that MakeScrew uses. The disc's radius of 30
        // pixels leaves 15 around it for the soft edge.
        const float c = 0.45f * PPU;
        SvgBuilder svg(Px(0.9f), Px(0.9f));
        svg.CircleShadow(c, c, 0.3f * PPU, 0, 0, 14, Color::FromHex(0x3A2418, 0.55f));
        return svg.BuildTexture("test/screw/shadow");
    });
    return Sprite::Create(tex, PPU);
}

Sprite MakeScrew(TextureLibrary& lib) {
    auto tex = lib.GetOrCreate("test/screw", [] {
        const float size = 0.9f * PPU;
        const float c = size / 2;
        // Slightly more than the 0.27 of the holes in planks and board, so the head covers the
        // hole it sits in.
        const float r = 0.3f * PPU;
        SvgBuilder svg(Px(0.9f), Px(0.9f));
        svg.RadialGradient("screwHead", {c - r * 0.35f, c - r * 0.45f}, r * 1.5f,
                           {{0, Color::FromHex(0xFFFFFF)},
                            {0.45f, Color::FromHex(0xD3D8E0)},
                            {1, Color::FromHex(0x7D8593)}});
        svg.Circle(c, c, r, SvgStyle::Fill("screwHead").Stroke(Color::FromHex(0x666E7C), 2.5f));
        svg.Circle(c, c, r * 0.78f, SvgStyle::Fill(Color(1, 1, 1, 0)).Stroke(Color(1, 1, 1, 0.35f), 1.5f));
        // Just the slot and its light line are turned. The head stays outside the group because
        // its highlight belongs at the upper left.
        svg.BeginRotation(-35, c, c);
        svg.RoundedRect(c - r * 0.66f, c - 4.5f, r * 1.32f, 9, 4.5f,
                        SvgStyle::Fill(Color::FromHex(0x4B515C)));
        svg.RoundedRect(c - r * 0.62f, c + 1.5f, r * 1.24f, 2.5f, 1.2f,
                        SvgStyle::Fill(Color(1, 1, 1, 0.35f)));
        svg.EndGroup();
        return svg.BuildTexture("test/screw");
    });
    return Sprite::Create(tex, PPU);
}

Sprite MakeBall(TextureLibrary& lib, const std::string& id, Color light, Color dark) {
    auto tex = lib.GetOrCreate(id, [&] {
        const float size = 1.6f * PPU;
        const float c = size / 2;
        const float r = 0.55f * PPU;
        SvgBuilder svg(Px(1.6f), Px(1.6f));
        svg.CircleShadow(c, c, r, 0, 10, 24, Color::FromHex(0x7A3A1A, 0.4f));
        svg.RadialGradient(id + "/body", {c - r * 0.3f, c - r * 0.4f}, r * 1.4f, {{0, light}, {1, dark}});
        svg.Circle(c, c, r, SvgStyle::Fill(id + "/body"));
        svg.Ellipse(c - r * 0.28f, c - r * 0.45f, r * 0.42f, r * 0.22f,
                    SvgStyle::Fill(Color(1, 1, 1, 0.55f)));
        // The fill has no opacity, so this adds a faint ring inside the rim and leaves the body's
        // shading as it is.
        svg.Circle(c, c, r - 2, SvgStyle::Fill(Color(1, 1, 1, 0)).Stroke(Color(1, 1, 1, 0.25f), 3));
        return svg.BuildTexture(id);
    });
    return Sprite::Create(tex, PPU);
}

// Three stars on a ribbon: where the level's title will sit.
Sprite MakeStars(TextureLibrary& lib) {
    auto tex = lib.GetOrCreate("test/stars", [] {
        SvgBuilder svg(Px(3.6f), Px(1.3f));
        const float w = 3.6f * PPU;
        const float cy = 0.62f * PPU;
        svg.RoundedRectShadow(22, cy - 32, w - 44, 64, 32, 0, 6, 16, Color::FromHex(0x8A4A22, 0.3f));
        svg.LinearGradient("ribbon", {0, cy - 32}, {0, cy + 32},
                           {{0, Color::FromHex(0xFF9A7E)}, {1, Color::FromHex(0xE8604A)}});
        svg.RoundedRect(22, cy - 32, w - 44, 64, 32,
                        SvgStyle::Fill("ribbon").Stroke(Color::FromHex(0xC9473A), 3));
        svg.RoundedRect(44, cy - 25, w - 88, 10, 5, SvgStyle::Fill(Color(1, 1, 1, 0.25f)));  // sheen
        svg.LinearGradient("star", {0, cy - 40}, {0, cy + 40},
                           {{0, Color::FromHex(0xFFF1A6)}, {1, Color::FromHex(0xF5B21E)}});
        for (int i = 0; i < 3; ++i) {
            // The stars stand 95 pixels apart, at 85, 180 and 275. The middle one is a quarter
            // larger and 10 pixels higher: with a radius of 42.5 around height 52 it still has 9.5
            // pixels above its tip.
            const float sx = w / 2 + (i - 1) * 0.95f * PPU;
            const float big = i == 1 ? 1.25f : 1.0f;
            const float outer = 34 * big;
            const float inner = 15 * big;
            const float sy = cy - (i == 1 ? 10 : 0);
            std::vector<Vector2> pts;
            for (int k = 0; k < 10; ++k) {
                // Ten corners, 36 degrees apart, alternate between the outer and the inner radius.
                // The first lies at -90 degrees, which points up because y grows downwards in the
                // picture.
                const float a = -PI / 2 + k * PI / 5;
                const float rr = k % 2 == 0 ? outer : inner;
                pts.push_back({sx + rr * std::cos(a), sy + rr * std::sin(a)});
            }
            SvgPath star;
            star.Polygon(pts);
            svg.PathShadow(star, 0, 4, 6, Color::FromHex(0x8A3A1A, 0.35f));
            svg.Path(star, SvgStyle::Fill("star").Stroke(Color::FromHex(0xE0901A), 3));
        }
        return svg.BuildTexture("test/stars");
    });
    return Sprite::Create(tex, PPU);
}

Sprite MakePill(TextureLibrary& lib, float w, float h) {
    auto tex = lib.GetOrCreate("test/topbar", [&] {
        const float m = MARGIN * PPU;
        SvgBuilder svg(Px(w + 2 * MARGIN), Px(h + 2 * MARGIN));
        const float pw = w * PPU;
        const float ph = h * PPU;
        svg.RoundedRectShadow(m, m, pw, ph, ph / 2, 0, 8, 20, Color::FromHex(0x8A4A22, 0.3f));
        svg.LinearGradient("pill", {0, m}, {0, m + ph},
                           {{0, Color::FromHex(0xFFFFFF)}, {1, Color::FromHex(0xFFE9D2)}});
        svg.RoundedRect(m, m, pw, ph, ph / 2, SvgStyle::Fill("pill").Stroke(Color::FromHex(0xF2C597), 4));
        // A heart on the left, a coin on the right: the counters the real bar will carry.
        const float cy = m + ph / 2;
        const float hx = m + ph * 0.62f;
        SvgPath heart;
        // Starts at the lower tip, goes over the left lobe to the notch at cy - 14 and returns
        // over the right lobe, whose x offsets mirror the left ones.
        heart.MoveTo(hx, cy + 20)
            .CubicTo(hx - 34, cy - 2, hx - 22, cy - 30, hx, cy - 14)
            .CubicTo(hx + 22, cy - 30, hx + 34, cy - 2, hx, cy + 20)
            .Close();
        svg.Path(heart, SvgStyle::Fill(Color::FromHex(0xF0506E)));
        svg.Ellipse(hx - 10, cy - 12, 6, 4, SvgStyle::Fill(Color(1, 1, 1, 0.6f)));
        const float cx = m + pw - ph * 0.62f;
        svg.RadialGradient("coin", {cx - 6, cy - 8}, 30,
                           {{0, Color::FromHex(0xFFF3A0)}, {1, Color::FromHex(0xF2A81D)}});
        svg.Circle(cx, cy, 22, SvgStyle::Fill("coin").Stroke(Color::FromHex(0xD68910), 3));
        svg.Circle(cx, cy, 13, SvgStyle::Fill(Color(1, 1, 1, 0)).Stroke(Color::FromHex(0xE09A18), 3));
        // Placeholder bars where the counters' numbers will go.
        svg.RoundedRect(hx + 34, cy - 9, 80, 18, 9, SvgStyle::Fill(Color::FromHex(0xF3D4B4)));
        // Mirrors the left bar: it ends 34 pixels before the coin's centre, as the other begins 34
        // after the heart's. With a length of 80 that makes 114.
        svg.RoundedRect(cx - 114, cy - 9, 80, 18, 9, SvgStyle::Fill(Color::FromHex(0xF3D4B4)));
        return svg.BuildTexture("test/topbar");
    });
    return Sprite::Create(tex, PPU);
}

// Position and angle are local, so with a parent they count from it. A screw placed at {2.3, 0, 0}
// under a plank stays on the plank's hole however the plank is turned.
GameObject* Piece(const char* name, Sprite sprite, Vector3 position, float angle, int order,
                  Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalEulerAngles({0, 0, angle});
    auto* sr = go->AddComponent<SpriteRenderer>(std::move(sprite));
    sr->SetSortingOrder(order);
    return go;
}

void CastShadow(GameObject* piece, Sprite shadow, float drop) {
    GameObject* go = GameObject::Create(piece->name() + " shadow");
    auto* sr = go->AddComponent<SpriteRenderer>(std::move(shadow));
    // The piece needs its SpriteRenderer by now. One step below the piece puts a screw's shadow at
    // 99, above the planks at 10 to 20, and the berry plank's at 14, above the orange plank at 10.
    sr->SetSortingOrder(piece->GetComponent<SpriteRenderer>()->sortingOrder() - 1);
    auto* f = go->AddComponent<FollowShadow>();
    f->piece = piece;
    f->offset = {0, -drop, 0};
    // Sets the pose at once, so that the shadow is in place before FollowShadow has run for the
    // first time.
    go->transform().SetPosition(piece->transform().position() + f->offset);
    go->transform().SetRotation(piece->transform().rotation());
}

TweenSway* Sway(GameObject* go, Vector3 move, float turn, float pulse, float frequency, float phase) {
    auto* m = go->AddComponent<TweenSway>();
    m->move = move;
    m->turn = turn;
    m->pulse = pulse;
    m->frequency = frequency;
    m->phase = phase;
    return m;
}

// A plank with a screw in each hole; the screws ride along as children.
GameObject* PlankWithScrews(TextureLibrary& lib, const char* name, const Wood& wood, float length, Vector3 at,
                            float angle, int order, bool screwInBoth) {
    const float width = 0.8f;
    const std::string id = std::string("test/") + name;
    GameObject* plank = Piece(name, MakePlank(lib, id, length, width, wood), at, angle, order);
    CastShadow(plank, MakePlankShadow(lib, id, length, width), 0.09f);
    const float endX = length / 2 - width / 2;
    // Without screwInBoth just the left end gets a screw, and the hole at the right end stays
    // open.
    for (int i = 0; i < (screwInBoth ? 2 : 1); ++i) {
        GameObject* screw =
            Piece("screw", MakeScrew(lib), {i == 0 ? -endX : endX, 0, 0}, 0, 100, &plank->transform());
        CastShadow(screw, MakeScrewShadow(lib), 0.06f);
    }
    return plank;
}

}  // namespace

GameObject* TestScene::Build(TextureLibrary& lib) {
    GameObject* root = GameObject::Create("Test Scene");
    // The scene animates through the tween engine; make sure it is being stepped.
    if (!Tween::Host()) GameObject::Create("Tween")->AddComponent<TweenHost>()->Init(300, 30, 0, false);
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->transform().SetPosition({0, 0, -10});
    auto* camera = camObject->AddComponent<Camera>();
    camera->SetOrthographicSize(8);
    camera->SetBackgroundColor(Color::FromHex(0xFFC99A));

    Piece("background", MakeBackground(lib), {0, 0, 5}, 0, -100);
    GameObject* bar = Piece("top bar", MakePill(lib, 7.2f, 1.0f), {0, 6.9f, 0}, 0, -50);
    Sway(bar, {0, 0.04f, 0}, 0, 0.01f, 0.4f, 0);
    GameObject* stars = Piece("stars", MakeStars(lib), {0, 5.4f, 0}, 0, -40);
    Sway(stars, {0, 0.05f, 0}, 2, 0.03f, 0.5f, 0.8f);

    const float boardW = 7.8f;
    const float boardH = 10.6f;
    const Vector3 boardAt{0, -0.6f, 1};
    // Board holes where the planks' holes sit at rest (board-local), plus a few free ones.
    const float orangeEnd = 5.4f / 2 - 0.4f;
    // Like the line above, this repeats a plank's length and half its width of 0.8. Whoever
    // changes a length in the PlankWithScrews calls below has to change it here too, or the
    // board's holes no longer lie under the plank's.
    const float mintEnd = 4.2f / 2 - 0.4f;
    const float berryEnd = 3.4f / 2 - 0.4f;
    auto rotate = [](Vector2 p, float deg) {
        const float a = deg * DEG2RAD;
        return Vector2{p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
    };
    const Vector2 orangeAt{0, 2.6f};
    const Vector2 mintAt{-0.6f, 0.2f};
    const Vector2 berryAt{1.1f, -2.4f};
    const Vector2 off{boardAt.x, boardAt.y};
    // A plank's hole is turned by the plank's angle, moved to its place and then counted from the
    // board's centre. The mint plank's left hole, {-1.7, 0}, turns to about {-1.44, -0.90}, moves
    // to {-2.04, -0.70} and ends at {-2.04, -0.10}. The angles 32 and -24 must match those given
    // to the planks below.
    std::vector<Vector2> holes = {
        orangeAt + Vector2{-orangeEnd, 0} - off,
        orangeAt + Vector2{orangeEnd, 0} - off,
        mintAt + rotate({-mintEnd, 0}, 32) - off,
        mintAt + rotate({mintEnd, 0}, 32) - off,
        berryAt + rotate({-berryEnd, 0}, -24) - off,
        berryAt + rotate({berryEnd, 0}, -24) - off,
        {-2.9f, -4.2f},
        {-1.5f, -4.4f},
        {2.8f, 4.3f},
        {-2.9f, 4.3f},
        {2.9f, -0.2f},
    };
    Piece("board", MakeBoard(lib, boardW, boardH, holes), boardAt, 0, -10);

    // Swinging on one screw shows the board through the free hole; the others hold still-ish.
    GameObject* orange =
        PlankWithScrews(lib, "orange plank", ORANGE_WOOD, 5.4f, {orangeAt.x, orangeAt.y, 0}, 0, 10, true);
    Sway(orange, {0.12f, 0.06f, 0}, 3, 0, 0.35f, 0);
    GameObject* mint =
        PlankWithScrews(lib, "mint plank", MINT_WOOD, 4.2f, {mintAt.x, mintAt.y, 0}, 32, 20, false);
    // Of the three planks this one moves and turns the most: 14 degrees to either side of its 32,
    // so between 18 and 46.
    Sway(mint, {0.25f, 0.18f, 0}, 14, 0, 0.3f, 1.2f);
    GameObject* berry =
        PlankWithScrews(lib, "berry plank", BERRY_WOOD, 3.4f, {berryAt.x, berryAt.y, 0}, -24, 15, true);
    Sway(berry, {0.1f, 0.12f, 0}, 5, 0, 0.45f, 2.4f);

    // Loose screws in free holes, turning slowly.
    for (int i = 0; i < 2; ++i) {
        // Entries 0 to 5 belong to the planks, so 6 and 7 are the first free holes, and the list's
        // order matters. Adding off leads back to world space: {-2.9, -4.2} becomes {-2.9, -4.8}.
        const Vector2 h = holes[6 + i] + off;
        GameObject* s = Piece("loose screw", MakeScrew(lib), {h.x, h.y, 0}, 20.0f * i, 100);
        CastShadow(s, MakeScrewShadow(lib), 0.06f);
        // No move, so TweenSway makes rotation and scale tweens for it but none for the position.
        // The second screw starts about 1.08 seconds after the first, from 1.7 / 1.571.
        Sway(s, {0, 0, 0}, 25, 0.04f, 0.25f, i * 1.7f);
    }

    // Round buttons along the bottom, one of them breathing.
    const Color lights[3] = {Color::FromHex(0xFFB199), Color::FromHex(0x9FD8FF), Color::FromHex(0xC7F08E)};
    const Color darks[3] = {Color::FromHex(0xE5533D), Color::FromHex(0x3C8FE0), Color::FromHex(0x6DB33F)};
    // The buttons stand at x -2.2, 0 and 2.2. With a radius of 0.55 around y -7 they fit between
    // the board's lower edge at -5.9 and the bottom of the view at -8.
    for (int i = 0; i < 3; ++i) {
        GameObject* ball =
            Piece("button", MakeBall(lib, "test/ball" + std::to_string(i), lights[i], darks[i]),
                  {-2.2f + 2.2f * i, -7.0f, 0}, 0, 50);
        Sway(ball, {0, 0.06f, 0}, 0, i == 0 ? 0.07f : 0.02f, 0.8f, i * 0.9f);
    }
    return root;
}

}  // namespace Tallowick
