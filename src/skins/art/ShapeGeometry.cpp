// Rounded contours, offsets and point tests for the board pieces.
#include "skins/art/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tallowick {

namespace {

// Turns rings of sharp corners with per-corner radii into drawn rings, shifted rings and convex
// collider pieces, and answers area, point and distance questions about plain rings. MakeFillet
// works out the arc of one corner; RoundCorners samples that arc into points, while
// RoundedConvexPieces keeps it as a chord plus a circle. Nothing is stored between calls. Ring
// direction carries meaning: with material on the left, a left turn is a convex corner.
float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}
Vector2 LeftNormal(Vector2 d) {
    return {-d.y, d.x};
}

// Angle step that keeps the chord within `tolerance` of a circle of `radius`.
float AngleStep(float radius, float tolerance) {
    // With so small a radius the formula below could divide by zero or leave the range of acos;
    // quarter turns are fine enough.
    if (radius <= tolerance) return Platform::PI / 2;
    // A chord spanning angle s strays radius * (1 - cos(s / 2)) from the arc, solved here for s.
    // Radius 0.4 with tolerance 0.002 gives about 0.2 rad, so a full circle takes 32 steps.
    return std::min(Platform::PI / 8, 2.0f * std::acos(1.0f - tolerance / radius));
}

// Where a corner's arc starts and ends; `radius` shrinks when the neighbouring edges are too short.
struct Fillet {
    bool rounded = false;
    Vector2 from, to, centre;
    float radius = 0;
};

// The arc touches both edges at radius / tan(theta / 2) from the corner, theta being the angle
// between them. A right angle with radius 0.2 is cut 0.2 along each edge, and the centre lies
// about 0.283 along the bisector. A corner that can't be rounded comes back with rounded false and
// its points on p.
Fillet MakeFillet(Vector2 prev, Vector2 p, Vector2 next, float radius) {
    Fillet f;
    f.from = f.to = f.centre = p;
    if (radius <= 0) return f;
    Vector2 a = prev - p, b = next - p;
    float la = a.Magnitude(), lb = b.Magnitude();
    if (la < 1e-6f || lb < 1e-6f) return f;
    Vector2 u = a / la, v = b / lb;
    // Rounding can push the dot product just past 1, where acos yields NaN.
    float cosTheta = std::clamp(Vector2::Dot(u, v), -1.0f, 1.0f);
    float theta = std::acos(cosTheta);
    // A hairpin has a half tangent near zero, and on a straight line u + v vanishes, so neither
    // has a usable arc.
    if (theta < 1e-4f || theta > Platform::PI - 1e-4f) return f;
    float halfTan = std::tan(theta / 2);
    float t = radius / halfTan;
    // Two fillets meet at most in the middle of the edge between them.
    float tMax = std::min(la, lb) / 2 + 1e-6f;
    if (t > tMax) {
        t = tMax;
        // The radius follows the shortened cut so the arc still touches both edges: a right angle
        // between 0.8 edges with radius 0.5 ends up at about 0.4.
        radius = t * halfTan;
    }
    f.rounded = true;
    f.radius = radius;
    f.from = p + u * t;
    f.to = p + v * t;
    f.centre = p + (u + v).Normalized() * (radius / std::sin(theta / 2));
    return f;
}

// Drops a point within 1e-5 units of the last one, as when two fillets meet mid-edge. A
// zero-length edge would make IsConvex fail.
void PushDistinct(Polygon& out, Vector2 p) {
    if (!out.empty() && (out.back() - p).SqrMagnitude() < 1e-10f) return;
    out.push_back(p);
}

void CloseDistinct(Polygon& out) {
    while (out.size() > 1 && (out.back() - out.front()).SqrMagnitude() < 1e-10f)
        out.pop_back();
}

}  // namespace

std::vector<Vector2> ArcPoints(Vector2 centre, float radius, float startAngle, float sweep, float tolerance) {
    // At least one step, so a zero sweep doesn't divide by zero below.
    int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / AngleStep(radius, tolerance))));
    std::vector<Vector2> pts;
    pts.reserve(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        float a = startAngle + sweep * static_cast<float>(i) / static_cast<float>(steps);
        pts.push_back(centre + Vector2{std::cos(a), std::sin(a)} * radius);
    }
    return pts;
}

RoundedContour CircleContour(Vector2 centre, float radius, bool clockwise) {
    RoundedContour c;
    c.corners = ArcPoints(centre, radius, 0, clockwise ? -2 * Platform::PI : 2 * Platform::PI);
    // A full turn ends where it began, and a ring closes itself, so the repeated point goes.
    c.corners.pop_back();
    c.radii.assign(c.corners.size(), 0.0f);
    return c;
}

Polygon RoundCorners(const RoundedContour& contour, float tolerance) {
    const auto& pts = contour.corners;
    const size_t n = pts.size();
    Polygon out;
    if (n < 3) return Polygon(pts.begin(), pts.end());
    for (size_t i = 0; i < n; ++i) {
        Vector2 prev = pts[(i + n - 1) % n], p = pts[i], next = pts[(i + 1) % n];
        float r = i < contour.radii.size() ? contour.radii[i] : 0.0f;
        Fillet f = MakeFillet(prev, p, next, r);
        if (!f.rounded) {
            PushDistinct(out, p);
            continue;
        }
        float a0 = std::atan2(f.from.y - f.centre.y, f.from.x - f.centre.x);
        float a1 = std::atan2(f.to.y - f.centre.y, f.to.x - f.centre.x);
        float sweep = a1 - a0;
        // The arc turns the same way as the corner.
        bool left = Cross(p - prev, next - p) > 0;
        // atan2 jumps at half a turn, so the plain difference can be a full turn off. From 170 to
        // -170 degrees on a left turn, -340 becomes 20.
        if (left && sweep < 0) sweep += 2 * Platform::PI;
        if (!left && sweep > 0) sweep -= 2 * Platform::PI;
        for (Vector2 q : ArcPoints(f.centre, f.radius, a0, sweep, tolerance))
            PushDistinct(out, q);
    }
    CloseDistinct(out);
    return out;
}

RoundedContour Offset(const RoundedContour& contour, float inset) {
    const auto& pts = contour.corners;
    const size_t n = pts.size();
    RoundedContour out;
    out.corners.reserve(n);
    out.radii.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        Vector2 prev = pts[(i + n - 1) % n], p = pts[i], next = pts[(i + 1) % n];
        Vector2 d1 = (p - prev).Normalized(), d2 = (next - p).Normalized();
        Vector2 n1 = LeftNormal(d1), n2 = LeftNormal(d2);
        float denom = 1.0f + Vector2::Dot(n1, n2);
        // Where an edge doubles back the normals cancel and the division would blow up, so the
        // first normal is used alone.
        Vector2 shift = denom > 1e-4f ? (n1 + n2) * (inset / denom) : n1 * inset;
        out.corners.push_back(p + shift);
        float r = i < contour.radii.size() ? contour.radii[i] : 0.0f;
        if (r > 0) {
            bool convex = Cross(d1, d2) > 0;
            // Keeps the arc's centre in place: with inset 0.05, radius 0.2 becomes 0.15 at a
            // convex corner and 0.25 at a concave one. It stops at 0, where the corner turns
            // sharp.
            r = std::max(0.0f, convex ? r - inset : r + inset);
        }
        out.radii.push_back(r);
    }
    return out;
}

void RoundedConvexPieces(const std::vector<Vector2>& corners, const std::vector<float>& radii,
                         std::vector<Polygon>& polygons, std::vector<CirclePiece>& circles) {
    const size_t n = corners.size();
    Polygon poly;
    for (size_t i = 0; i < n; ++i) {
        float r = i < radii.size() ? radii[i] : 0.0f;
        Fillet f = MakeFillet(corners[(i + n - 1) % n], corners[i], corners[(i + 1) % n], r);
        if (!f.rounded) {
            PushDistinct(poly, corners[i]);
            continue;
        }
        PushDistinct(poly, f.from);
        PushDistinct(poly, f.to);
        // Two corners of a half-round end share one circle, for example radius 0.4 on a 0.8 wide
        // plank. The search covers the caller's whole list, including circles added by earlier
        // calls.
        bool known = std::any_of(circles.begin(), circles.end(), [&](const CirclePiece& c) {
            return (c.centre - f.centre).SqrMagnitude() < 1e-8f && std::fabs(c.radius - f.radius) < 1e-4f;
        });
        if (!known) circles.push_back({f.centre, f.radius});
    }
    CloseDistinct(poly);
    polygons.push_back(std::move(poly));
}

float SignedArea(const Polygon& polygon) {
    float a = 0;
    for (size_t i = 0, n = polygon.size(); i < n; ++i)
        a += Cross(polygon[i], polygon[(i + 1) % n]);
    return a / 2;
}

bool IsConvex(const Polygon& polygon) {
    const size_t n = polygon.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = polygon[i], b = polygon[(i + 1) % n], c = polygon[(i + 2) % n];
        // The small threshold also refuses collinear and repeated points.
        if (Cross(b - a, c - b) <= 1e-7f) return false;
    }
    return SignedArea(polygon) > 0;
}

bool PointInConvex(const Polygon& polygon, Vector2 p) {
    for (size_t i = 0, n = polygon.size(); i < n; ++i)
        if (Cross(polygon[(i + 1) % n] - polygon[i], p - polygon[i]) < 0) return false;
    return polygon.size() >= 3;
}

bool PointInRings(const std::vector<Polygon>& rings, Vector2 p) {
    bool inside = false;
    for (const Polygon& ring : rings) {
        for (size_t i = 0, n = ring.size(), j = n - 1; i < n; j = i++) {
            Vector2 a = ring[i], b = ring[j];
            // Counts edges crossed by a ray towards +x. Comparing y with > on both ends counts a
            // shared vertex once and skips level edges, which would divide by zero. A point in a
            // hole crosses two rings and ends up outside.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
    }
    return inside;
}

// The distance is unsigned, so it is positive on both sides of the outline; without any points it
// stays at the largest float.
float DistanceToRings(const std::vector<Polygon>& rings, Vector2 p) {
    float best = std::numeric_limits<float>::max();
    for (const Polygon& ring : rings) {
        for (size_t i = 0, n = ring.size(); i < n; ++i) {
            Vector2 a = ring[i], b = ring[(i + 1) % n];
            Vector2 ab = b - a;
            float len2 = ab.SqrMagnitude();
            float t = len2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            best = std::min(best, Vector2::Distance(p, a + ab * t));
        }
    }
    return best;
}

Bounds BoundsOf(const std::vector<Polygon>& rings) {
    constexpr float big = std::numeric_limits<float>::max();
    Bounds b{{big, big}, {-big, -big}};
    for (const Polygon& ring : rings) {
        for (Vector2 p : ring) {
            b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
            b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
        }
    }
    // Still inverted means there were no points, so an empty input gives a zero box.
    if (b.min.x > b.max.x) b = {};
    return b;
}

}  // namespace Tallowick
