// Grey, lit-from-the-top-left art of planks, holes, screws and the board, as SVG.
#include "skins/art/PieceArt.h"

#include <cmath>
#include <cstdint>

#include "skins/art/HoleRadius.h"
#include "skins/art/PlankShapes.h"

namespace Tallowick::PieceArt {

namespace {

// Draws the board pieces as stacks of SVG layers in world units with y up, painted back to front
// so that later fills hide part of earlier ones. A drawing function takes its frame from the
// matching frame function, opens an SvgCanvas on it, adds layers, and returns the text from
// Finish() together with that frame. Plank bodies come from PlankShapes contours, which Rings
// insets and shifts into edges, bevels and sheens. Surface lines are sampled as points, cut by
// ClipRuns and stroked run by run. Noise is seeded from constants or the plank type, so equal
// arguments give equal pictures. No state outlives a call, but within one drawing the order of
// layers and of noise draws decides the result.
constexpr float RIM = 0.035f;    // dark edge of a plank
constexpr float BEVEL = 0.085f;  // where the flat face starts
constexpr float LIP = 0.022f;    // shift of the light and dark crescents along the face's edges

Color Grey(float v, float a = 1) {
    return {v, v, v, a};
}

Bounds Grow(Bounds b, float by) {
    return {{b.min.x - by, b.min.y - by}, {b.max.x + by, b.max.y + by}};
}
Bounds Square(float half) {
    return {{-half, -half}, {half, half}};
}

// A positive inset shrinks the shape and a negative one grows it, which SoftShadow relies on. The
// inset works on the unrounded contour, rounding follows, and the shift is added last, so it moves
// the finished ring without changing its form.
std::vector<Polygon> Rings(const std::vector<RoundedContour>& contours, float inset, Vector2 shift = {}) {
    std::vector<Polygon> rings;
    for (const RoundedContour& c : contours) {
        Polygon p = RoundCorners(inset == 0 ? c : Offset(c, inset));
        for (Vector2& v : p)
            v += shift;
        rings.push_back(std::move(p));
    }
    return rings;
}

// Small deterministic noise so every shape gets its own, stable grain.
struct Noise {
    uint32_t state;
    // Steps the state modulo 2^32, the defined wrap of uint32_t, and keeps the upper 24 bits,
    // because the low bits of such a generator repeat soonest. A float holds 24 bits exactly, so
    // the result starts at 0 and never reaches 1. A call added or removed shifts the values that
    // later calls get.
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

// Shapes listed here get rings of grain around the origin; the others get lines along their longer
// side.
bool IsRound(PlankType t) {
    return t == PlankType::Custom_size_Circle || t == PlankType::Custom_size_Donut ||
           t == PlankType::Custom_size_C || t == PlankType::Custom_shape_Dot;
}

// Cuts a sampled line into the runs that stay inside `clip`.
void ClipRuns(const std::vector<Vector2>& samples, const std::vector<Polygon>& clip,
              std::vector<std::vector<Vector2>>& out) {
    // Only the sample points are tested, so a stroke ends at its last inside sample, up to one
    // step short of the edge, and a gap narrower than the step can be jumped. Callers must sample
    // finely enough for the clip they use.
    std::vector<Vector2> run;
    for (Vector2 p : samples) {
        if (PointInRings(clip, p)) {
            run.push_back(p);
        } else {
            // Runs of one or two samples are dropped, as they would show as specks at the edge
            // rather than lines.
            if (run.size() > 2) out.push_back(run);
            run.clear();
        }
    }
    // A line that ends while still inside has met no outside sample to close its last run.
    if (run.size() > 2) out.push_back(run);
}

void DrawGrain(SvgCanvas& svg, const PlankShape& shape, const std::vector<Polygon>& clip) {
    // The multiplier is odd, so different types keep different seeds after the 32-bit wrap. Taking
    // shape.type rather than a caller's value gives an unknown type the grain of the shape that
    // Get fell back to.
    Noise noise{static_cast<uint32_t>(shape.type) * 2654435761u + 17u};
    std::vector<std::vector<Vector2>> runs;
    std::vector<float> shades;
    auto emit = [&](const std::vector<Vector2>& samples) {
        // ClipRuns appends to runs, so the entries from this index on belong to the current line.
        // The loop below adds one shade for each of them, which keeps runs and shades the same
        // length and matched by index.
        size_t before = runs.size();
        ClipRuns(samples, clip, runs);
        // Drawn once per line even when nothing survives the clip. Pieces of a line cut in two, as
        // by the Donut's opening, share one shade, and the clip has no effect on the noise
        // sequence.
        float shade = noise.Next();
        for (size_t i = before; i < runs.size(); ++i)
            shades.push_back(shade);
    };
    const Bounds& b = shape.bounds;
    if (IsRound(shape.type)) {
        // The limit is the full width or height, not half of it, so the outermost rings fall
        // outside the shape and ClipRuns discards them.
        for (float r = 0.1f + 0.05f * noise.Next(); r < std::max(b.Width(), b.Height());
             r += 0.07f + 0.06f * noise.Next()) {
            float phase = noise.Next() * 6.28f, wobble = 0.006f + 0.01f * noise.Next();
            std::vector<Vector2> samples;
            // The angle step shrinks with the radius to keep samples about 0.03 units apart: at r
            // = 1 it is 0.03 radians. Below r = 0.2 it stays at 0.15 radians, about 42 points a
            // turn. The extra 0.01 on the limit absorbs rounding, so the ring is not left open.
            for (float a = 0; a <= 2 * Platform::PI + 0.01f; a += 0.03f / std::max(r, 0.2f)) {
                // Three whole waves fit in one turn, so the wobble has the same value at both ends
                // and the ring closes without a step.
                float rr = r + wobble * std::sin(3 * a + phase);
                samples.push_back({rr * std::cos(a), rr * std::sin(a)});
            }
            emit(samples);
        }
    } else {
        // Grain follows the longer side, and a shape as wide as it is high gets horizontal grain.
        bool alongX = b.Width() >= b.Height();
        float lo = alongX ? b.min.y : b.min.x, hi = alongX ? b.max.y : b.max.x;
        float from = alongX ? b.min.x : b.min.y, to = alongX ? b.max.x : b.max.y;
        for (float c = lo + 0.05f * noise.Next(); c < hi; c += 0.055f + 0.05f * noise.Next()) {
            float p1 = noise.Next() * 6.28f, p2 = noise.Next() * 6.28f;
            float a1 = 0.008f + 0.012f * noise.Next(), f1 = 1.2f + 1.5f * noise.Next();
            std::vector<Vector2> samples;
            for (float t = from; t <= to; t += 0.025f) {
                float off = c + a1 * std::sin(t * f1 + p1) + 0.004f * std::sin(t * 6.3f + p2);
                samples.push_back(alongX ? Vector2{t, off} : Vector2{off, t});
            }
            emit(samples);
        }
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        // About 28% of the lines are light, since shades spread evenly over 0 to 1. Dark lines
        // have shades up to 0.72, so their opacity runs from 0.05 to about 0.1.
        bool light = shades[i] > 0.72f;
        svg.Stroke(runs[i], light ? Grey(1) : Grey(0.25f), 0.011f + 0.008f * shades[i],
                   light ? 0.35f : 0.05f + 0.07f * shades[i]);
    }
}

Bounds BoardBounds(Vector2 size) {
    // Room below and to the right for the board's own shadow.
    return {{-size.x / 2 - 0.12f, -size.y / 2 - 0.22f}, {size.x / 2 + 0.16f, size.y / 2 + 0.08f}};
}

// Corners run counter-clockwise from the lower left, the direction PlankShape also uses for outer
// rings.
RoundedContour RoundedRect(Vector2 half, float radius) {
    return {{{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}},
            {radius, radius, radius, radius}};
}

// Translucent copies, each a little larger, stand in for a blur (nanosvg has no filters).
void SoftShadow(SvgCanvas& svg, const std::vector<RoundedContour>& contours, float spread, float strength,
                Vector2 shift = {}) {
    constexpr int COPIES = 8;
    for (int i = 0; i < COPIES; ++i) {
        // Growth runs from -0.25 to 0.75 of the spread, so the last copy stays inside a frame
        // widened by the whole spread. With a spread of 0.14 the copies go from 0.035 inside the
        // outline to 0.105 outside it.
        float grow = spread * (static_cast<float>(i) / (COPIES - 1)) - spread * 0.25f;
        // The copies overlap and their opacities build up towards the middle. A strength of 0.45
        // gives each copy 0.09, and eight of them cover 1 - 0.91^8, about 0.53, under the piece,
        // fading outwards as fewer copies overlap.
        svg.Fill(Rings(contours, -grow, shift), "#000000", strength / COPIES * 1.6f);
    }
}

}  // namespace

// Plank draws on this same frame, so a caller that only needs size and placement can ask for it
// without building the SVG. The other pairs of frame and art functions work alike.
SpriteFrame PlankFrame(PlankType type, float ppu) {
    return FrameFor(PlankShapes::Get(type).bounds, ppu);
}

SpriteFrame PlankShadowFrame(PlankType type, float ppu) {
    return FrameFor(Grow(PlankShapes::Get(type).bounds, PLANK_SHADOW_SPREAD), ppu);
}

SpriteFrame PlankHoleFrame(float ppu) {
    return FrameFor(Square(HoleRadius::PLANK_HOLE_RIM), ppu);
}
SpriteFrame BaseHoleFrame(float ppu) {
    return FrameFor(Square(HoleRadius::BASE_HOLE + 0.06f), ppu);
}
SpriteFrame ScrewFrame(float ppu) {
    return FrameFor(Square(HoleRadius::SCREW_HEAD), ppu);
}
SpriteFrame ScrewShadowFrame(float ppu) {
    return FrameFor(Square(HoleRadius::SCREW_HEAD + SCREW_SHADOW_SPREAD), ppu);
}
SpriteFrame BaseBoardFrame(Vector2 size, float ppu) {
    return FrameFor(BoardBounds(size), ppu);
}

namespace {

// Samples of a straight line, dense enough for ClipRuns.
std::vector<Vector2> Segment(Vector2 a, Vector2 b) {
    std::vector<Vector2> out;
    // At least three steps give four points, enough for a short line that lies wholly inside to
    // pass ClipRuns. A line one unit long gets about 25 steps.
    const int n = std::max(3, static_cast<int>(Vector2::Distance(a, b) / 0.04f));
    for (int i = 0; i <= n; ++i)
        out.push_back(a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
    return out;
}

// Parallel strokes across the clip at `step`, tilted by `slope` (dy per dx).
void Hatch(SvgCanvas& svg, const Bounds& b, const std::vector<Polygon>& clip, float step, float slope,
           Color color, float width, float opacity) {
    // A tilted line rises or falls by this much across the width, so the rows start that far below
    // the bounds and end that far above them; otherwise the corners would stay bare. A slope of 0
    // adds nothing.
    const float span = b.Width() * std::abs(slope);
    for (float y = b.min.y - span; y < b.max.y + span; y += step) {
        std::vector<Vector2> samples;
        for (float x = b.min.x; x <= b.max.x; x += 0.02f)
            samples.push_back({x, y + slope * (x - b.min.x)});
        std::vector<std::vector<Vector2>> runs;
        ClipRuns(samples, clip, runs);
        for (const auto& run : runs)
            svg.Stroke(run, color, width, opacity);
    }
}

// Random dots inside the clip: speckles of stone, stars of a night sky.
void Speckle(SvgCanvas& svg, const Bounds& b, const std::vector<Polygon>& clip, uint32_t seed, float density,
             float minR, float maxR, Color color, float minOpacity, float maxOpacity) {
    Noise noise{seed};
    // This counts tries, not dots, and the density is per square unit of the bounds. A 2.8 by 2.8
    // plank at density 60 gets 470 tries, and those outside the clip draw nothing.
    const int count = static_cast<int>(b.Width() * b.Height() * density);
    for (int i = 0; i < count; ++i) {
        Vector2 p{b.min.x + b.Width() * noise.Next(), b.min.y + b.Height() * noise.Next()};
        float r = minR + (maxR - minR) * noise.Next();
        float o = minOpacity + (maxOpacity - minOpacity) * noise.Next();
        // The clip is tested after all four noise draws, so a rejected dot does not disturb the
        // ones after it. Only the centre is tested, and a dot may pass the clip's edge by its
        // radius.
        if (PointInRings(clip, p)) svg.Circle(p, r, SvgCanvas::Hex(color), o);
    }
}

}  // namespace

// Paper has its own flat layers and returns early. The other finishes share a dark outline, a rim,
// two crescents and a face, then add their own surface and end with a sheen from the top. The
// sheen fades over 60% of the height but at most 1.2 units: a plank 0.9 high fades over 0.54,
// while one 2.8 high would need 1.68 and is held to 1.2.
SvgArt Plank(PlankType type, float ppu, SkinFinish finish) {
    const PlankShape& shape = PlankShapes::Get(type);
    SvgArt art{{}, PlankFrame(type, ppu)};
    SvgCanvas svg(art.frame);
    const Bounds& b = shape.bounds;
    Vector2 top{0, b.max.y}, bottom{0, b.min.y};
    const uint32_t seed = static_cast<uint32_t>(shape.type) * 2654435761u + 91u;

    if (finish == SkinFinish::Paper) {
        // Cut card: flat, a dark pencil edge and a few fibres, no bevel.
        svg.Fill(shape.outline, SvgCanvas::Hex(Grey(0.35f)));
        std::vector<Polygon> face = Rings(shape.contours, 0.025f);
        svg.Fill(face, SvgCanvas::Hex(Grey(0.97f)));
        Speckle(svg, b, face, seed, 60, 0.004f, 0.01f, Grey(0.55f), 0.2f, 0.45f);
        // The copy is as large as the face but moved right and down, so it tints the face except
        // for a thin strip along its top and left edges.
        svg.Fill(Rings(shape.contours, 0.025f, {0.02f, -0.03f}), "#000000", 0.05f);
        art.svg = svg.Finish();
        return art;
    }

    const bool night = finish == SkinFinish::Night;
    // The whole outline is filled first. The next layer is inset by RIM, and what stays uncovered
    // between them is the plank's dark edge.
    svg.Fill(shape.outline, SvgCanvas::Hex(Grey(night ? 0.25f : 0.5f)));
    if (night)
        // A glowing rim, bright all round, as if lit from inside.
        svg.Fill(Rings(shape.contours, RIM), SvgCanvas::Hex(Grey(1)));
    else
        svg.Fill(Rings(shape.contours, RIM),
                 svg.LinearGradient(top, bottom, {{0, Grey(1)}, {0.5f, Grey(0.86f)}, {1, Grey(0.66f)}}));
    // Crescents along the face's edges: light where an edge faces up, shade where it faces down.
    svg.Fill(Rings(shape.contours, BEVEL, {0, -LIP}), "#000000", 0.22f);
    // Both crescents are full copies of the face moved by LIP, and the face painted next hides all
    // but a sliver of each: light above, dark below. LIP is smaller than the 0.05 between RIM and
    // BEVEL, so the slivers stay off the dark edge.
    svg.Fill(Rings(shape.contours, BEVEL, {0, LIP}), "#ffffff", 0.9f);
    std::vector<Polygon> face = Rings(shape.contours, BEVEL);
    // Surface detail is clipped 0.02 inside the face. Speckle tests only centres, and its largest
    // dots on this clip have a radius of 0.02, so they still end on the face.
    std::vector<Polygon> inner = Rings(shape.contours, BEVEL + 0.02f);
    switch (finish) {
        case SkinFinish::Wood:
            svg.Fill(face, svg.LinearGradient(top, bottom, {{0, Grey(0.98f)}, {1, Grey(0.9f)}}));
            DrawGrain(svg, shape, inner);
            break;
        case SkinFinish::Metal:
            // Brushed sheet: tight horizontal lines and a hard diagonal glint.
            svg.Fill(face, svg.LinearGradient(top, bottom, {{0, Grey(0.95f)}, {0.5f, Grey(0.8f)}, {1, Grey(0.92f)}}));
            Hatch(svg, b, inner, 0.018f, 0, Grey(0.35f), 0.006f, 0.18f);
            // The glint goes over the brushed lines. Its outer stops have zero opacity, and SVG
            // extends them to the ends of the gradient, so only a band across the middle is
            // brightened.
            svg.Fill(inner, svg.LinearGradient({b.min.x, b.max.y}, {b.max.x, b.min.y},
                                               {{0.35f, Grey(1), 0}, {0.45f, Grey(1), 0.6f}, {0.55f, Grey(1), 0}}));
            break;
        case SkinFinish::Candy:
            // Boiled sweet: light diagonal stripes under a strong gloss. The tint multiplies the art, so the
            // stripes only show against a face drawn darker than them; broad enough to read on a phone.
            svg.Fill(face, svg.LinearGradient(top, bottom, {{0, Grey(0.84f)}, {1, Grey(0.76f)}}));
            // At a slope of 1 the vertical step of 0.3 is about 0.21 across the stripes, so a
            // stripe 0.1 wide leaves a gap of nearly the same width.
            Hatch(svg, b, inner, 0.3f, 1.0f, Grey(1), 0.1f, 0.95f);
            break;
        case SkinFinish::Night:
            svg.Fill(face, svg.LinearGradient(top, bottom, {{0, Grey(0.78f)}, {1, Grey(0.6f)}}));
            Speckle(svg, b, inner, seed, 40, 0.006f, 0.016f, Grey(1), 0.3f, 0.9f);
            break;
        case SkinFinish::Stone:
            svg.Fill(face, svg.RadialGradient({b.min.x * 0.3f, b.max.y * 0.3f}, std::max(b.Width(), b.Height()),
                                              {b.min.x * 0.3f, b.max.y * 0.3f},
                                              {{0, Grey(0.98f)}, {1, Grey(0.8f)}}));
            Speckle(svg, b, inner, seed, 220, 0.006f, 0.02f, Grey(0.3f), 0.15f, 0.4f);
            // The changed seed gives the light specks their own positions; with the same seed they
            // would start out on top of the dark ones.
            Speckle(svg, b, inner, seed ^ 0xabcdu, 80, 0.006f, 0.014f, Grey(1), 0.3f, 0.6f);
            break;
        case SkinFinish::Paper:
            break;
    }
    // A soft sheen over the upper part of the face.
    svg.Fill(Rings(shape.contours, BEVEL + 0.03f),
             svg.LinearGradient(top, top - Vector2{0, std::min(1.2f, b.Height() * 0.6f)},
                                {{0, Grey(1), finish == SkinFinish::Candy ? 0.8f : 0.55f}, {1, Grey(1), 0}}));
    art.svg = svg.Finish();
    return art;
}

SvgArt PlankShadow(PlankType type, float ppu) {
    const PlankShape& shape = PlankShapes::Get(type);
    SvgArt art{{}, PlankShadowFrame(type, ppu)};
    SvgCanvas svg(art.frame);
    SoftShadow(svg, shape.contours, PLANK_SHADOW_SPREAD, 0.45f);
    art.svg = svg.Finish();
    return art;
}

SvgArt PlankHole(float ppu) {
    SvgArt art{{}, PlankHoleFrame(ppu)};
    SvgCanvas svg(art.frame);
    // The soft ring starts at the edge of the opening, and its gradient stops are fractions of the
    // outer radius: r / outer is about 0.75 and wall / outer about 0.89. The wall ring begins
    // 0.004 further in, so it overlaps the punched edge instead of meeting it exactly.
    constexpr float r = HoleRadius::PLANK_HOLE, outer = HoleRadius::PLANK_HOLE_RIM;
    constexpr float wall = r + 0.035f;
    // Soft countersink falling into the hole.
    svg.Ring({0, 0}, r, outer,
             svg.RadialGradient(
                 {0, 0}, outer, {0, 0},
                 {{r / outer, Grey(0.35f), 0.9f}, {wall / outer, Grey(0.55f), 0.55f}, {1, Grey(0.7f), 0}}));
    // The drilled wall: shaded at the top, catching light at the bottom.
    svg.Ring({0, 0}, r - 0.004f, wall,
             svg.LinearGradient({-0.1f, wall}, {0.1f, -wall},
                                {{0, Grey(0.2f)}, {0.45f, Grey(0.45f)}, {1, Grey(1.0f)}}),
             0.9f);
    art.svg = svg.Finish();
    return art;
}

SvgArt BaseHole(float ppu, const SkinPalette& palette) {
    SvgArt art{{}, BaseHoleFrame(ppu)};
    SvgCanvas svg(art.frame);
    constexpr float r = HoleRadius::BASE_HOLE;
    // A raised lip: light below, shade above, then the dark recess with its inner shadow at the top.
    svg.Circle({0.0f, -0.018f}, r + 0.045f, "#ffffff", 0.28f);
    // The two circles differ in centre as well as radius, so each shows on one side. At the bottom
    // the white one reaches 0.283 and this one 0.248, leaving a light sliver; at the top this one
    // reaches 0.272 against 0.247.
    svg.Circle({0.0f, 0.012f}, r + 0.04f, "#000000", 0.22f);
    svg.Circle({0, 0}, r + 0.012f, SvgCanvas::Hex(palette.hole * 0.8f + Color{0.05f, 0.05f, 0.05f, 0}));
    // The floor is the hole colour moved 35% towards the board colour, so the recess appears to
    // belong to the board it is cut into.
    Color deep = palette.hole, floor = Color::LerpUnclamped(palette.hole, palette.board, 0.35f);
    svg.Circle({0, 0}, r,
               svg.RadialGradient({0.0f, -0.05f}, r * 1.15f, {0.02f, -0.08f},
                                  {{0, floor}, {0.6f, Color::LerpUnclamped(floor, deep, 0.6f)}, {1, deep}}));
    // The shade fades out at 60% of the way from top to bottom, y = -0.044, so the lower part of
    // the ring stays clear.
    svg.Ring({0, 0}, r - 0.05f, r,
             svg.LinearGradient({0, r}, {0, -r}, {{0, Grey(0), 0.55f}, {0.6f, Grey(0), 0}}));
    art.svg = svg.Finish();
    return art;
}

SvgArt Screw(float ppu) {
    SvgArt art{{}, ScrewFrame(ppu)};
    SvgCanvas svg(art.frame);
    constexpr float R = HoleRadius::SCREW_HEAD;
    svg.Circle({0, 0}, R,
               svg.LinearGradient({-R, R}, {R, -R}, {{0, Grey(0.8f)}, {0.5f, Grey(0.5f)}, {1, Grey(0.22f)}}));
    // Smaller than the disc beneath by 0.024, which leaves that disc's diagonal gradient visible
    // as the edge of the head.
    svg.Circle(
        {0, 0}, R - 0.024f,
        svg.RadialGradient({-0.04f, 0.05f}, R * 1.2f, {-0.1f, 0.11f},
                           {{0, Grey(1)}, {0.3f, Grey(0.93f)}, {0.7f, Grey(0.68f)}, {1, Grey(0.46f)}}));
    // Machined ring a little inside the edge, and a glint between the arms of the cross.
    std::vector<Vector2> ring = ArcPoints({0, 0}, R - 0.045f, 0, 2 * Platform::PI, 0.001f);
    svg.Stroke(ring, Grey(1), 0.008f, 0.4f, true);
    // The glint's nearest side is 0.06 from either axis, while the cross drawn later reaches at
    // most 0.042 from its own centre lines and moves by 0.012 or less, so the arms do not cut into
    // it.
    svg.Circle({-0.105f, 0.105f}, 0.045f, "#ffffff", 0.35f);
    svg.Circle({-0.105f, 0.105f}, 0.025f, "#ffffff", 0.6f);

    // Cross recess: a bright edge to the lower right, the dark cut above it.
    constexpr float arm = R * 0.56f, w = 0.036f;
    // Returns the two bars as separate polygons, and the callers fill them one at a time. Filled
    // together under the even-odd rule, the square where they cross would be left empty. The
    // radius equals half the bar's width, which rounds the ends, so grow must stay above -w.
    auto cross = [&](Vector2 at, float grow) {
        Polygon a{{at.x - arm - grow, at.y - w - grow},
                  {at.x + arm + grow, at.y - w - grow},
                  {at.x + arm + grow, at.y + w + grow},
                  {at.x - arm - grow, at.y + w + grow}};
        Polygon c{{at.x - w - grow, at.y - arm - grow},
                  {at.x + w + grow, at.y - arm - grow},
                  {at.x + w + grow, at.y + arm + grow},
                  {at.x - w - grow, at.y + arm + grow}};
        std::vector<Polygon> out;
        for (const Polygon& p : {a, c})
            out.push_back(RoundCorners({p, {w + grow, w + grow, w + grow, w + grow}}));
        return out;
    };
    // The white cross must come first. The dark one is moved up and to the left over it, and only
    // a bright sliver at the lower right remains.
    for (const Polygon& p : cross({0.012f, -0.012f}, 0.006f))
        svg.Fill({p}, "#ffffff", 0.85f);
    for (const Polygon& p : cross({-0.004f, 0.004f}, 0.0f))
        svg.Fill({p}, SvgCanvas::Hex(Grey(0.22f)));
    // Shrinking by 0.016 leaves a border of the previous fill as the wall of the cut, and the
    // bottom is darkest at the top, away from the light.
    for (const Polygon& p : cross({-0.004f, 0.004f}, -0.016f))
        svg.Fill({p}, svg.LinearGradient({0, arm}, {0, -arm}, {{0, Grey(0.1f)}, {1, Grey(0.38f)}}));
    art.svg = svg.Finish();
    return art;
}

SvgArt ScrewShadow(float ppu) {
    SvgArt art{{}, ScrewShadowFrame(ppu)};
    SvgCanvas svg(art.frame);
    SoftShadow(svg, {CircleContour({0, 0}, HoleRadius::SCREW_HEAD)}, SCREW_SHADOW_SPREAD, 0.55f);
    art.svg = svg.Finish();
    return art;
}

namespace {

// Boards of a wooden panel: faint seams and grain that run across.
void WoodPanel(SvgCanvas& svg, Vector2 size, const RoundedContour& panel, const std::vector<Polygon>& inside) {
    Vector2 half = size / 2;
    Noise noise{0x5eedu};
    // Rows are 0.05 to 0.11 apart. The seed is fixed, so boards of equal size get the same grain.
    for (float y = -half.y + 0.05f; y < half.y; y += 0.05f + 0.06f * noise.Next()) {
        std::vector<Vector2> samples;
        float p1 = noise.Next() * 6.28f, a1 = 0.01f + 0.02f * noise.Next();
        for (float x = -half.x; x <= half.x; x += 0.05f)
            samples.push_back({x, y + a1 * std::sin(x * 0.9f + p1) + 0.006f * std::sin(x * 4.1f + p1)});
        std::vector<std::vector<Vector2>> runs;
        ClipRuns(samples, inside, runs);
        float shade = noise.Next();
        for (const auto& run : runs)
            svg.Stroke(run, Grey(0.1f), 0.012f, 0.03f + 0.05f * shade);
    }
    // Seams between the boards, each a shaded line over a lit one.
    std::vector<Polygon> framed = Rings({panel}, 0.27f);
    // There is at least one seam. A board 4 units high gets two, which make three planks of about
    // 1.33.
    int seams = std::max(1, static_cast<int>(size.y / 1.6f));
    for (int i = 1; i <= seams; ++i) {
        float y = -half.y + size.y * static_cast<float>(i) / static_cast<float>(seams + 1);
        std::vector<Vector2> samples;
        for (float x = -half.x; x <= half.x; x += 0.1f)
            samples.push_back({x, y});
        std::vector<std::vector<Vector2>> runs;
        ClipRuns(samples, framed, runs);
        for (const auto& run : runs) {
            svg.Stroke(run, Grey(0), 0.02f, 0.16f);
            // Copied because the dark stroke and the lit one need different positions; the lit
            // line sits 0.022 lower.
            std::vector<Vector2> lit = run;
            for (Vector2& p : lit)
                p.y -= 0.022f;
            svg.Stroke(lit, Grey(1), 0.014f, 0.12f);
        }
    }
}

}  // namespace

SvgArt BaseBoard(Vector2 size, float ppu, const SkinPalette& palette) {
    SvgArt art{{}, BaseBoardFrame(size, ppu)};
    SvgCanvas svg(art.frame);
    constexpr float corner = 0.45f;
    Vector2 half = size / 2;
    RoundedContour panel = RoundedRect(half, corner);
    SoftShadow(svg, {panel}, 0.12f, 0.4f, {0.03f, -0.08f});

    svg.Fill({RoundCorners(panel)}, SvgCanvas::Hex(palette.boardEdge));
    // Moved up by 0.012, this layer shows 0.032 wide above the panel fill that follows and only
    // 0.008 below it, like light on the top edge.
    svg.Fill(Rings({panel}, 0.05f, {0, 0.012f}), "#ffffff", 0.18f);
    svg.Fill(Rings({panel}, 0.07f),
             svg.LinearGradient({0, half.y}, {0, -half.y}, {{0, palette.boardLight}, {1, palette.board}}));

    // The finishes clip their patterns here, 0.1 inside the panel, so they follow the rounded
    // corners and stay off the rim.
    std::vector<Polygon> inside = Rings({panel}, 0.1f);
    const Bounds area{-half, half};
    switch (palette.finish) {
        case SkinFinish::Wood:
            WoodPanel(svg, size, panel, inside);
            break;
        case SkinFinish::Metal: {
            // Tread plate: short raised bars, alternating their tilt, and a rivet in every corner.
            Noise noise{0x3e7a1u};
            int row = 0;
            for (float y = -half.y + 0.25f; y < half.y - 0.2f; y += 0.32f, ++row) {
                for (float x = -half.x + 0.25f + (row % 2) * 0.16f; x < half.x - 0.2f; x += 0.32f) {
                    // The tilt alternates with the sum of row and column. Column positions divided
                    // by 0.32 end in about .78 on even rows and .28 on odd rows, far from a whole
                    // number, so rounding cannot flip the sign.
                    float t = ((row + static_cast<int>((x + half.x) / 0.32f)) % 2) ? 0.07f : -0.07f;
                    std::vector<Vector2> bar{{x - 0.07f, y - t}, {x + 0.07f, y + t}};
                    // Both ends must be inside; a bar crossing a rounded corner is left out rather
                    // than shortened.
                    if (!PointInRings(inside, bar[0]) || !PointInRings(inside, bar[1])) continue;
                    svg.Stroke(bar, Grey(0), 0.045f, 0.22f);
                    for (Vector2& p : bar)
                        p += Vector2{-0.008f, 0.01f};
                    svg.Stroke(bar, Grey(1), 0.025f, 0.18f + 0.06f * noise.Next());
                }
            }
            for (Vector2 c : {Vector2{-1, -1}, Vector2{1, -1}, Vector2{-1, 1}, Vector2{1, 1}}) {
                // Each rivet sits 0.3 in from two sides, about 0.21 from the centre of the
                // corner's 0.45 arc. With its radius of 0.09 it stays well within the rounding.
                Vector2 at{c.x * (half.x - 0.3f), c.y * (half.y - 0.3f)};
                svg.Circle(at, 0.09f, "#000000", 0.35f);
                svg.Circle(at + Vector2{-0.015f, 0.015f}, 0.07f, "#ffffff", 0.4f);
            }
            break;
        }
        case SkinFinish::Candy: {
            // Sugar dots in offset rows.
            int row = 0;
            // Odd rows move by half a step. Only a dot's centre is tested, but its radius of 0.09
            // is less than the 0.1 inset of the clip, so it does not leave the panel.
            for (float y = -half.y + 0.3f; y < half.y; y += 0.45f, ++row)
                for (float x = -half.x + 0.3f + (row % 2) * 0.225f; x < half.x; x += 0.45f)
                    if (PointInRings(inside, {x, y})) svg.Circle({x, y}, 0.09f, "#ffffff", 0.55f);
            break;
        }
        case SkinFinish::Night:
            Speckle(svg, area, inside, 0x57a45u, 6, 0.008f, 0.03f, Grey(1), 0.15f, 0.8f);
            svg.Fill(inside, svg.RadialGradient({half.x * 0.5f, half.y * 0.6f}, 1.2f, {half.x * 0.5f, half.y * 0.6f},
                                                {{0, Grey(1), 0.25f}, {1, Grey(1), 0}}));
            break;
        case SkinFinish::Paper:
            // Squared paper with a margin line.
            for (float y = -half.y + 0.3f; y < half.y; y += 0.3f) {
                std::vector<std::vector<Vector2>> runs;
                ClipRuns(Segment({-half.x, y}, {half.x, y}), inside, runs);
                for (const auto& run : runs)
                    svg.Stroke(run, Color::FromHex(0x5A86C8), 0.01f, 0.3f);
            }
            for (float x = -half.x + 0.3f; x < half.x; x += 0.3f) {
                std::vector<std::vector<Vector2>> runs;
                ClipRuns(Segment({x, -half.y}, {x, half.y}), inside, runs);
                for (const auto& run : runs)
                    svg.Stroke(run, Color::FromHex(0x5A86C8), 0.01f, 0.3f);
            }
            {
                std::vector<std::vector<Vector2>> runs;
                // The margin line falls between the grid lines at 0.6 and 0.9 from the left side.
                float x = -half.x + 0.75f;
                ClipRuns(Segment({x, -half.y}, {x, half.y}), inside, runs);
                for (const auto& run : runs)
                    svg.Stroke(run, Color::FromHex(0xD9534F), 0.018f, 0.5f);
            }
            break;
        case SkinFinish::Stone: {
            // Flagstones: an uneven grid of grooves and a speckled surface.
            Noise noise{0x51a7eu};
            // Grooves are 1.0 to 1.4 apart and stop 0.3 before the top, so no narrow strip is left
            // there. The vertical ones below carry on the same noise sequence.
            for (float y = -half.y + 1.1f; y < half.y - 0.3f; y += 1.0f + 0.4f * noise.Next()) {
                std::vector<std::vector<Vector2>> runs;
                ClipRuns(Segment({-half.x, y}, {half.x, y}), inside, runs);
                for (const auto& run : runs)
                    svg.Stroke(run, Grey(0), 0.04f, 0.3f);
            }
            for (float x = -half.x + 1.3f; x < half.x - 0.3f; x += 1.2f + 0.6f * noise.Next()) {
                std::vector<std::vector<Vector2>> runs;
                ClipRuns(Segment({x, -half.y}, {x, half.y}), inside, runs);
                for (const auto& run : runs)
                    svg.Stroke(run, Grey(0), 0.04f, 0.3f);
            }
            Speckle(svg, area, inside, 0x5704eu, 40, 0.01f, 0.03f, Grey(1), 0.04f, 0.14f);
            break;
        }
    }
    // The gentle inner border: a groove that catches light on its lower side.
    RoundedContour groove = Offset(panel, 0.24f);
    Polygon g = RoundCorners(groove);
    svg.Stroke(g, Grey(0), 0.03f, 0.16f, true);
    // The same polygon is moved in place after its dark stroke, so the light stroke must come
    // second.
    for (Vector2& p : g)
        p += Vector2{0, -0.022f};
    svg.Stroke(g, Grey(1), 0.018f, 0.22f, true);
    art.svg = svg.Finish();
    return art;
}

}  // namespace Tallowick::PieceArt
