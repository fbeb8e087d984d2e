// Ear clipping into triangles, then merging neighbours while the union stays convex and small enough.
#include "platform/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// Twice the signed area of triangle o, a, b: positive when b lies to the left of the line from o
// to a. For o (0,0), a (1,0), b (0,1) it is 1 * 1 - 0 * 0 = 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum over the closed ring: positive for counter-clockwise corners, negative for
// clockwise ones.
float SignedArea(const std::vector<Vector2>& p) {
    float s = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        const Vector2& u = p[i];
        const Vector2& v = p[(i + 1) % n];
        s += u.x * v.y - v.x * u.y;
    }
    return s * 0.5f;
}

// Drops repeated points and corners that lie on a straight edge; tolerances follow the outline's size.
void Clean(std::vector<Vector2>& p, float eps) {
    // Removing a corner changes the angles at its neighbours, which may then be straight
    // themselves, so passes repeat until one removes nothing.
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            std::size_t n = p.size();
            Vector2 prev = p[(i + n - 1) % n];
            Vector2 next = p[(i + 1) % n];
            Vector2 cur = p[i];
            float edge = std::fmax((cur - prev).Magnitude(), (next - cur).Magnitude());
            bool repeated = (cur - prev).SqrMagnitude() <= eps * eps;
            // The cross product grows with edge length, so eps is scaled by the longer edge. The
            // dot product must be positive as well: a spike that doubles back also has a cross
            // product near zero, but it is not a straight edge.
            bool straight =
                std::fabs(Cross(prev, cur, next)) <= eps * edge && Vector2::Dot(cur - prev, next - cur) > 0;
            if (repeated || straight) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                // The next corner has moved into slot i, so it is looked at again. At i = 0 the
                // unsigned index wraps round and the loop's increment brings it back to 0.
                --i;
            }
        }
    }
}

// Needs a counter-clockwise triangle. With eps 0 a point exactly on an edge still counts as
// inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c, float eps) {
    return Cross(a, b, p) >= -eps && Cross(b, c, p) >= -eps && Cross(c, a, p) >= -eps;
}

// Needs a counter-clockwise ring of indices into pts. Flat corners pass; a right turn beyond eps
// fails.
bool IsConvex(const std::vector<Vector2>& pts, const std::vector<int>& poly, float eps) {
    std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Cross(pts[poly[(i + n - 1) % n]], pts[poly[i]], pts[poly[(i + 1) % n]]) < -eps) return false;
    return true;
}

// True only for a proper crossing, where each segment's ends lie strictly on opposite sides of the
// other. Touching ends and overlapping collinear segments give a zero and do not count.
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    float d1 = Cross(a, b, c);
    float d2 = Cross(a, b, d);
    float d3 = Cross(c, d, a);
    float d4 = Cross(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Compares pairs of edges; j starts two on because neighbouring edges share a corner.
bool SelfIntersects(const std::vector<Vector2>& p) {
    std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    return false;
}

// Merges b into a when they share an edge; returns the joined ring (counter-clockwise) or empty.
std::vector<int> Join(const std::vector<int>& a, const std::vector<int>& b) {
    std::size_t na = a.size();
    std::size_t nb = b.size();
    for (std::size_t i = 0; i < na; ++i) {
        int u = a[i];
        int v = a[(i + 1) % na];
        for (std::size_t j = 0; j < nb; ++j) {
            // Both rings run counter-clockwise, so a shared edge goes u to v in one and v to u in
            // the other.
            if (b[j] != v || b[(j + 1) % nb] != u) continue;
            std::vector<int> ring;
            ring.reserve(na + nb - 2);
            // a from v round to u, then b's corners strictly between u and v.
            for (std::size_t k = 0; k < na; ++k)
                ring.push_back(a[(i + 1 + k) % na]);
            // Starts at 2 because b[j] and b[j + 1] are v and u, already added from a. Joining
            // {0,1,2} and {0,2,3} over edge 2-0 gives 0,1,2 and then 3.
            for (std::size_t k = 2; k < nb; ++k)
                ring.push_back(b[(j + k) % nb]);
            return ring;
        }
    }
    return {};
}

}  // namespace

bool DecomposeConvex(std::span<const Vector2> outline, int maxVertices,
                     std::vector<std::vector<Vector2>>& out) {
    out.clear();
    if (maxVertices < 3) maxVertices = 3;
    std::vector<Vector2> pts(outline.begin(), outline.end());
    float extent = 0;
    for (const Vector2& v : pts)
        extent = std::fmax(extent, std::fmax(std::fabs(v.x), std::fabs(v.y)));
    // Measured from the origin, not across the outline. Coordinates up to 200 give 0.002; anything
    // within one unit gets the floor of 0.00001.
    const float eps = std::fmax(extent, 1.0f) * 1e-5f;
    Clean(pts, eps);
    if (pts.size() < 3) return false;
    float area = SignedArea(pts);
    if (std::fabs(area) <= eps * eps) return false;
    // The convexity, ear and join tests below all read a left turn as positive, so a clockwise
    // outline is turned round first.
    if (area < 0) std::reverse(pts.begin(), pts.end());
    // Has to come before the clipping, which relies on a simple outline.
    if (SelfIntersects(pts)) return false;

    const int n = static_cast<int>(pts.size());
    std::vector<int> all(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        all[static_cast<std::size_t>(i)] = i;

    std::vector<std::vector<int>> polys;
    // A convex outline skips triangulation even when it has more than maxVertices corners; the fan
    // at the end cuts it down.
    if (IsConvex(pts, all, eps)) {
        polys.push_back(all);
    } else {
        std::vector<int> ring = all;
        // Each round cuts off one triangle and its tip, so n corners give n - 3 triangles here and
        // the remaining ring is the last one.
        while (ring.size() > 3) {
            std::size_t m = ring.size();
            bool clipped = false;
            for (std::size_t i = 0; i < m; ++i) {
                int ip = ring[(i + m - 1) % m];
                int ic = ring[i];
                int in = ring[(i + 1) % m];
                if (Cross(pts[ip], pts[ic], pts[in]) <= eps) continue;  // reflex or flat corner
                bool blocked = false;
                // Only corners still in the ring can block an ear. One lying on the triangle's
                // border blocks too, as the tolerance is 0.
                for (int k : ring) {
                    if (k == ip || k == ic || k == in) continue;
                    if (InTriangle(pts[k], pts[ip], pts[ic], pts[in], 0)) {
                        blocked = true;
                        break;
                    }
                }
                if (blocked) continue;
                polys.push_back({ip, ic, in});
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            // No ear was found, so the ring cannot shrink and the loop would not end. Nothing has
            // been written to out yet.
            if (!clipped) return false;
        }
        polys.push_back(ring);
        // Hertel-Mehlhorn: join neighbours while the result stays convex and small enough.
        bool merged = true;
        // A merge shifts the indices, so both loops stop through !merged and the scan starts over
        // until no pair can be joined.
        while (merged) {
            merged = false;
            for (std::size_t i = 0; i < polys.size() && !merged; ++i)
                for (std::size_t j = i + 1; j < polys.size() && !merged; ++j) {
                    // The two corners of the shared edge count once: two triangles make 3 + 3 - 2
                    // = 4 corners.
                    if (polys[i].size() + polys[j].size() - 2 > static_cast<std::size_t>(maxVertices))
                        continue;
                    std::vector<int> joined = Join(polys[i], polys[j]);
                    if (joined.empty() || !IsConvex(pts, joined, eps)) continue;
                    polys[i] = std::move(joined);
                    polys.erase(polys.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
        }
    }

    // Convex pieces that are still too big are cut as a fan from their first corner.
    for (const std::vector<int>& poly : polys) {
        const int count = static_cast<int>(poly.size());
        if (count <= maxVertices) {
            std::vector<Vector2>& piece = out.emplace_back();
            for (int k : poly)
                piece.push_back(pts[static_cast<std::size_t>(k)]);
            continue;
        }
        // Ten corners with a limit of 8: the first piece is corner 0 with 1 to 7, the second is
        // corner 0 with 7 to 9.
        for (int start = 1; start < count - 1;) {
            int end = std::min(start + maxVertices - 2, count - 1);
            std::vector<Vector2>& piece = out.emplace_back();
            piece.push_back(pts[static_cast<std::size_t>(poly[0])]);
            for (int k = start; k <= end; ++k)
                piece.push_back(pts[static_cast<std::size_t>(poly[k])]);
            // The last corner is used again as the next start, so neighbouring pieces share an
            // edge and leave no gap.
            start = end;
        }
    }
    return true;
}

}  // namespace Platform
