// Builds the twenty plank shapes: outlines from rounded corners, collider pieces, hole slots.
#include "skins/art/PlankShapes.h"

#include <array>
#include <cmath>

#include "platform/util/Log.h"

namespace Tallowick {

// Builds the plank shapes and answers whether a point lies in a shape's collider pieces, with the
// rims of circle pieces counted as inside. Get looks a type up in a table that is filled on first
// use: Make picks the function for the type, that function feeds a Builder, and Build turns the
// stored contours into the drawn outline and bounds. The outline and the collider pieces are given
// side by side and not derived from one another, so a change to one needs the matching change to
// the other. Hole slots are likewise placed by hand or formula and are not checked against the
// outline.
bool PlankShape::PiecesContain(Vector2 p) const {
    for (const Polygon& poly : convexPieces)
        if (PointInConvex(poly, p)) return true;
    for (const CirclePiece& c : circlePieces)
        if ((p - c.centre).SqrMagnitude() <= c.radius * c.radius) return true;
    return false;
}

namespace PlankShapes {

namespace {

constexpr float HALF = PLANK_WIDTH / 2;  // round ends of arms and bars
constexpr float CORNER = 0.3f;           // outer corners of the flat shapes
constexpr float FILLET = 0.06f;          // inner (concave) corners
constexpr float DEG = Platform::DEG2RAD;

using Corners = std::vector<Vector2>;
using Radii = std::vector<float>;

// Corners run counter-clockwise from the lower left, so a list of radii for a Rect reads lower
// left, lower right, upper right, upper left.
Corners Rect(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Collects one shape through chained calls. Contour feeds only what is drawn, while Piece, Box,
// Circle, Capsule and RingPieces feed only the collider.
struct Builder {
    PlankShape shape;

    explicit Builder(PlankType type) { shape.type = type; }

    Builder& Contour(RoundedContour c) {
        shape.contours.push_back(std::move(c));
        return *this;
    }
    // Radii pair with corners by index, so both lists need the same length and order.
    Builder& Contour(Corners corners, Radii radii) { return Contour(RoundedContour{corners, radii}); }
    Builder& Contour(Corners corners, float radius) {
        return Contour(RoundedContour{corners, Radii(corners.size(), radius)});
    }
    // The corners must form a convex polygon. Both collider lists are passed on, since rounded
    // corners are covered by circles and the rest by polygons.
    Builder& Piece(const Corners& corners, const Radii& radii) {
        RoundedConvexPieces(corners, radii, shape.convexPieces, shape.circlePieces);
        return *this;
    }
    Builder& Piece(const Corners& corners, float radius) {
        return Piece(corners, Radii(corners.size(), radius));
    }
    Builder& Box(float x0, float y0, float x1, float y1) { return Piece(Rect(x0, y0, x1, y1), 0.0f); }
    Builder& Circle(Vector2 c, float r) {
        shape.circlePieces.push_back({c, r});
        return *this;
    }
    // A straight arm of plank width between two slot centres, with round ends.
    Builder& Capsule(Vector2 a, Vector2 b) {
        // Arms must lie along an axis: when the heights differ, the box takes its x from a alone.
        // It ends at the two slot centres, and the circles supply the round ends beyond them.
        if (a.y == b.y)
            Box(std::min(a.x, b.x), a.y - HALF, std::max(a.x, b.x), a.y + HALF);
        else
            Box(a.x - HALF, std::min(a.y, b.y), a.x + HALF, std::max(a.y, b.y));
        return Circle(a, HALF).Circle(b, HALF);
    }
    // Convex slices of a ring between two angles: the outer arc in a few points, the inner one as a chord.
    Builder& RingPieces(float rIn, float rOut, float from, float sweep, int slices) {
        // A slice has 6 outer and 2 inner points, exactly the 8 vertices a collider piece may
        // have. Its inner side is a straight chord because following the arc would make it
        // concave. The chord cuts slightly into the opening: for the Donut's 30 degree slices at
        // radius 0.5 by about 0.017. More slices reduce this.
        float step = sweep / static_cast<float>(slices);
        for (int i = 0; i < slices; ++i) {
            float a0 = from + step * static_cast<float>(i);
            Polygon poly;
            constexpr int OUTER_POINTS = 6;
            for (int k = 0; k < OUTER_POINTS; ++k) {
                // Dividing by OUTER_POINTS - 1 puts the first and last points on the slice's two
                // ends, so neighbouring slices share an edge.
                float a = a0 + step * static_cast<float>(k) / (OUTER_POINTS - 1);
                poly.push_back(Vector2{std::cos(a), std::sin(a)} * rOut);
            }
            // The inner points go back from the far end to the near one, which keeps the polygon
            // counter-clockwise for a positive sweep.
            for (float a : {a0 + step, a0})
                poly.push_back(Vector2{std::cos(a), std::sin(a)} * rIn);
            shape.convexPieces.push_back(std::move(poly));
        }
        return *this;
    }
    Builder& Slots(std::initializer_list<Vector2> slots) {
        shape.holeSlots.insert(shape.holeSlots.end(), slots);
        return *this;
    }
    Builder& Slot(Vector2 s) {
        shape.holeSlots.push_back(s);
        return *this;
    }
    // Call it last and once, as it moves the shape out of the builder. The bounds come from the
    // rounded outline, so the contours must be complete by then; collider pieces do not affect
    // them.
    PlankShape Build() {
        for (const RoundedContour& c : shape.contours)
            shape.outline.push_back(RoundCorners(c));
        shape.bounds = BoundsOf(shape.outline);
        return std::move(shape);
    }
};

PlankShape Bar(PlankType type, int size) {
    float half = static_cast<float>(size) / 2;
    Builder b(type);
    b.Contour(Rect(-half - HALF, -HALF, half + HALF, HALF), HALF).Capsule({-half, 0}, {half, 0});
    // A bar of size n has n + 1 slots one unit apart and centred on the origin: size 3 gives -1.5,
    // -0.5, 0.5 and 1.5.
    for (int i = 0; i <= size; ++i)
        b.Slot({-half + static_cast<float>(i), 0});
    return b.Build();
}

// An arc-shaped band of plank width around the origin, ends rounded, open towards +x.
PlankShape CShape() {
    constexpr float mid = 1.0f, rIn = mid - HALF, rOut = mid + HALF;
    // The band runs from 60 to 300 degrees, leaving 120 degrees open around the +x axis.
    constexpr float start = 60 * DEG, sweep = 240 * DEG, end = start + sweep;
    Vector2 capStart = Vector2{std::cos(start), std::sin(start)} * mid;
    Vector2 capEnd = Vector2{std::cos(end), std::sin(end)} * mid;
    RoundedContour c;
    // Adjoining arcs share an end point. Points closer than 0.00001 to the previous one are
    // skipped, because a zero-length edge has no direction to offset along.
    auto add = [&c](const std::vector<Vector2>& pts) {
        for (Vector2 p : pts)
            if (c.corners.empty() || (c.corners.back() - p).SqrMagnitude() > 1e-10f) c.corners.push_back(p);
    };
    // The four arcs make one closed counter-clockwise path: outer edge, cap at the end, inner edge
    // backwards, cap at the start. Each begins where the one before it stops, so their order and
    // the signs of their sweeps belong together.
    add(ArcPoints({0, 0}, rOut, start, sweep));
    add(ArcPoints(capEnd, HALF, end, Platform::PI));
    add(ArcPoints({0, 0}, rIn, end, -sweep));
    add(ArcPoints(capStart, HALF, start + Platform::PI, Platform::PI));
    // The last cap returns to the first point of the outer arc; add compares only neighbours, so
    // this repeat is removed here.
    if ((c.corners.back() - c.corners.front()).SqrMagnitude() < 1e-10f) c.corners.pop_back();
    // The points already follow the curves, so no corner needs rounding.
    c.radii.assign(c.corners.size(), 0.0f);

    Builder b(PlankType::Custom_size_C);
    b.Contour(std::move(c))
        .RingPieces(rIn, rOut, start, sweep, 8)
        .Circle(capStart, HALF)
        .Circle(capEnd, HALF);
    // Five slots 60 degrees apart span the full 240 degree sweep, which puts the first and last on
    // the cap centres.
    for (int i = 0; i < 5; ++i) {
        float a = start + static_cast<float>(i) * 60 * DEG;
        b.Slot(Vector2{std::cos(a), std::sin(a)} * mid);
    }
    return b.Build();
}

PlankShape Donut() {
    constexpr float rIn = 0.5f, rOut = 1.4f, slotRing = 1.0f;
    Builder b(PlankType::Custom_size_Donut);
    // The third argument reverses the inner circle, giving the clockwise ring that marks the
    // opening.
    b.Contour(CircleContour({0, 0}, rOut)).Contour(CircleContour({0, 0}, rIn, true));
    b.RingPieces(rIn, rOut, 0, 2 * Platform::PI, 12);
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * 45 * DEG;
        b.Slot(Vector2{std::cos(a), std::sin(a)} * slotRing);
    }
    return b.Build();
}

PlankShape Plus() {
    // An arm ends HALF beyond its slot at distance 1, so the rounding of its tip is centred on
    // that slot.
    constexpr float h = HALF, e = 1 + HALF;
    Builder b(PlankType::Custom_shape_Plus);
    b.Contour({{e, -h},
               {e, h},
               {h, h},
               {h, e},
               {-h, e},
               {-h, h},
               {-e, h},
               {-e, -h},
               {-h, -h},
               {-h, -e},
               {h, -e},
               {h, -h}},
              {HALF, HALF, FILLET, HALF, HALF, FILLET, HALF, HALF, FILLET, HALF, HALF, FILLET});
    // The collider is two crossed arms without the small fillets, so the drawn shape is slightly
    // fuller in the inner corners.
    b.Capsule({-1, 0}, {1, 0}).Capsule({0, -1}, {0, 1});
    b.Slots({{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}});
    return b.Build();
}

PlankShape LShape() {
    Builder b(PlankType::Custom_shape_L);
    b.Contour({{-0.9f, -1.4f}, {0.9f, -1.4f}, {0.9f, -0.6f}, {-0.1f, -0.6f}, {-0.1f, 1.4f}, {-0.9f, 1.4f}},
              {CORNER, HALF, HALF, FILLET, HALF, HALF});
    // The two bars overlap at the lower left. A corner that falls on the other bar's straight edge
    // is not a corner of the outline, so its radius is 0.
    b.Piece(Rect(-0.9f, -1.4f, -0.1f, 1.4f), {CORNER, 0, HALF, HALF});
    b.Piece(Rect(-0.9f, -1.4f, 0.9f, -0.6f), {CORNER, HALF, HALF, 0});
    b.Slots({{-0.5f, -1}, {-0.5f, 0}, {-0.5f, 1}, {0.5f, -1}});
    return b.Build();
}

PlankShape UShape() {
    Builder b(PlankType::Custom_shape_U);
    b.Contour({{-1.4f, -1.4f},
               {1.4f, -1.4f},
               {1.4f, 1.4f},
               {0.6f, 1.4f},
               {0.6f, -0.6f},
               {-0.6f, -0.6f},
               {-0.6f, 1.4f},
               {-1.4f, 1.4f}},
              {CORNER, CORNER, HALF, HALF, FILLET, FILLET, HALF, HALF});
    b.Piece(Rect(-1.4f, -1.4f, -0.6f, 1.4f), {CORNER, 0, HALF, HALF});
    b.Piece(Rect(0.6f, -1.4f, 1.4f, 1.4f), {0, CORNER, HALF, HALF});
    // The base spans the full width and overlaps both uprights, so the joins leave no gap in the
    // collider.
    b.Piece(Rect(-1.4f, -1.4f, 1.4f, -0.6f), {CORNER, CORNER, 0, 0});
    b.Slots({{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {-1, 1}, {1, 0}, {1, 1}});
    return b.Build();
}

PlankShape EShape() {
    Builder b(PlankType::Custom_shape_E);
    b.Contour({{-1.4f, -2.4f},
               {1.4f, -2.4f},
               {1.4f, -1.6f},
               {-0.6f, -1.6f},
               {-0.6f, -0.4f},
               {0.4f, -0.4f},
               {0.4f, 0.4f},
               {-0.6f, 0.4f},
               {-0.6f, 1.6f},
               {1.4f, 1.6f},
               {1.4f, 2.4f},
               {-1.4f, 2.4f}},
              {CORNER, HALF, HALF, FILLET, FILLET, HALF, HALF, FILLET, FILLET, HALF, HALF, CORNER});
    b.Piece(Rect(-1.4f, -2.4f, -0.6f, 2.4f), {CORNER, 0, 0, CORNER});
    b.Piece(Rect(-1.4f, -2.4f, 1.4f, -1.6f), {CORNER, HALF, HALF, 0});
    b.Piece(Rect(-1.4f, 1.6f, 1.4f, 2.4f), {0, HALF, HALF, CORNER});
    // The middle arm starts at -1.0, well inside the spine that ends at -0.6, so they overlap. It
    // stops at 0.4 and has room for one slot besides the spine's, while the outer arms get two.
    b.Piece(Rect(-1.0f, -0.4f, 0.4f, 0.4f), {0, HALF, HALF, 0});
    for (float y : {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f})
        b.Slot({-1, y});
    b.Slots({{0, 2}, {1, 2}, {0, -2}, {1, -2}, {0, 0}});
    return b.Build();
}

PlankShape Rounded(PlankType type, float hx, float hy, float radius, std::initializer_list<float> xs,
                   std::initializer_list<float> ys) {
    Builder b(type);
    // The same corners and radius go to the outline and the collider. Slots then form a grid of
    // each x with each y, so three xs and two ys give six.
    b.Contour(Rect(-hx, -hy, hx, hy), radius).Piece(Rect(-hx, -hy, hx, hy), radius);
    for (float y : ys)
        for (float x : xs)
            b.Slot({x, y});
    return b.Build();
}

PlankShape Rhombus() {
    constexpr float hx = 2.0f, hy = 1.3f, tip = 0.25f, side = 0.35f;
    Corners corners{{0, -hy}, {hx, 0}, {0, hy}, {-hx, 0}};
    Radii radii{side, tip, side, tip};
    Builder b(PlankType::Custom_shape_Rhombus);
    b.Contour(corners, radii).Piece(corners, radii);
    b.Slots({{-1, 0}, {1, 0}, {0, -0.5f}, {0, 0.5f}});
    return b.Build();
}

PlankShape Triangle() {
    constexpr float half = 1.7f, base = -1.45f;
    // With half the side at 1.7, the sides come out equal. The height is about 2.94 and the apex
    // at about 1.49, which puts the origin near mid-height rather than at the centroid.
    const float apex = base + half * std::sqrt(3.0f);
    Corners corners{{-half, base}, {half, base}, {0, apex}};
    Builder b(PlankType::Custom_shape_Triangle);
    b.Contour(corners, CORNER).Piece(corners, CORNER);
    b.Slots({{-1, -1.05f}, {0, -1.05f}, {1, -1.05f}, {-0.5f, -0.05f}, {0.5f, -0.05f}, {0, 0.8f}});
    return b.Build();
}

PlankShape Star() {
    constexpr float outer = 1.75f, inner = 0.9f, tipRadius = 0.25f, slotRing = 1.0f;
    Corners corners, core;
    Radii radii;
    // Adds a tip and the notch 36 degrees after it, so even indices in corners are tips and odd
    // ones notches. The notches alone form the pentagon in core.
    for (int i = 0; i < 5; ++i) {
        float tip = (90.0f + 72.0f * static_cast<float>(i)) * DEG;
        float notch = tip + 36 * DEG;
        corners.push_back(Vector2{std::cos(tip), std::sin(tip)} * outer);
        corners.push_back(Vector2{std::cos(notch), std::sin(notch)} * inner);
        radii.push_back(tipRadius);
        radii.push_back(FILLET);
        core.push_back(corners.back());
    }
    Builder b(PlankType::Custom_shape_Star);
    b.Contour(corners, radii).Piece(core, 0.0f);
    for (int i = 0; i < 5; ++i) {
        // The notch before tip i is at 2i - 1; adding 10 before the modulo keeps that from going
        // negative. For the first tip it gives index 9, the last notch.
        Vector2 before = corners[(2 * i + 9) % 10], tip = corners[2 * i], after = corners[2 * i + 1];
        // A star is concave, so the collider is the pentagon plus one triangle per tip. Only the
        // outer corner is rounded, since the other two join the pentagon.
        b.Piece({before, tip, after}, {0, tipRadius, 0});
        float a = (90.0f + 72.0f * static_cast<float>(i)) * DEG;
        b.Slot(Vector2{std::cos(a), std::sin(a)} * slotRing);
    }
    b.Slot({0, 0});
    return b.Build();
}

PlankShape Disc(PlankType type, float radius, std::initializer_list<Vector2> slots) {
    Builder b(type);
    b.Contour(CircleContour({0, 0}, radius)).Circle({0, 0}, radius).Slots(slots);
    return b.Build();
}

PlankShape Make(PlankType type) {
    switch (type) {
        case PlankType::Normal_size_1:
        case PlankType::Normal_size_2:
        case PlankType::Normal_size_3:
        case PlankType::Normal_size_4:
        case PlankType::Normal_size_5:
        case PlankType::Normal_size_6:
            // The enumerator's numeric value is used as the bar's length, so these six must keep
            // the values that match their sizes.
            return Bar(type, static_cast<int>(type));
        case PlankType::Custom_size_C:
            return CShape();
        case PlankType::Custom_size_Circle:
            return Disc(type, 1.4f, {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}});
        case PlankType::Custom_size_Donut:
            return Donut();
        case PlankType::Custom_shape_Dot:
            return Disc(type, 0.45f, {{0, 0}});
        case PlankType::Custom_shape_Plus:
            return Plus();
        case PlankType::Custom_shape_L:
            return LShape();
        case PlankType::Custom_shape_Rect:
            return Rounded(type, 1.4f, 0.9f, CORNER, {-1, 0, 1}, {-0.5f, 0.5f});
        case PlankType::Custom_shape_Rhombus:
            return Rhombus();
        case PlankType::Custom_shape_U:
            return UShape();
        case PlankType::Custom_shape_Square_big:
            return Rounded(type, 1.4f, 1.4f, 0.35f, {-1, 0, 1}, {-1, 0, 1});
        case PlankType::Custom_shape_Square_small:
            return Rounded(type, 0.9f, 0.9f, CORNER, {-0.5f, 0.5f}, {-0.5f, 0.5f});
        case PlankType::Custom_shape_Triangle:
            return Triangle();
        case PlankType::Custom_shape_E:
            return EShape();
        case PlankType::Custom_shape_Star:
            return Star();
    }
    // Reached when the value matches no case; it still yields a complete shape, whose type reads
    // as the Dot. With no default label, a compiler can warn about an enumerator that lacks a
    // case.
    return Disc(PlankType::Custom_shape_Dot, 0.45f, {{0, 0}});
}

struct Table {
    std::array<PlankShape, PLANK_TYPE_COUNT> shapes;
    Table() {
        const auto& types = AllPlankTypes();
        // Slot i holds the shape for entry i of AllPlankTypes, the order Get relies on when it
        // searches.
        for (size_t i = 0; i < types.size(); ++i)
            shapes[i] = Make(types[i]);
    }
};

const Table& Shapes() {
    // Built on the first call, and C++ makes this initialisation safe between threads. The table
    // then stays unchanged, so references from Get remain valid until the program shuts down.
    static const Table table;
    return table;
}

}  // namespace

const PlankShape& Get(PlankType type) {
    const auto& types = AllPlankTypes();
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] == type) return Shapes().shapes[i];
    Platform::Log::Error("Unknown plank type {}: drawn as Custom_shape_Dot", static_cast<int>(type));
    // The recursion ends because AllPlankTypes is expected to list the Dot; taking it out of that
    // list would make this call itself without end.
    return Get(PlankType::Custom_shape_Dot);
}

}  // namespace PlankShapes
}  // namespace Tallowick
