// Outlines are cut into convex pieces once, when they are set; moving the object only re-places the pieces.
#include "platform/physics/PolygonCollider2D.h"

#include "platform/core/GameObject.h"
#include "platform/physics/ConvexDecomposition.h"
#include "platform/util/Log.h"

namespace Platform {

// Each setter that accepts its input follows one order: store the outlines in paths_, rebuild
// pieces_ through Recut, then call ShapeChanged, so pieces_ matches the outlines by the time the
// base class hears of it. GetShapes reads only pieces_ and turns each piece into one polygon
// shape. GetPath hands back the outlines as they were given, including any that Recut could not
// use.
const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    static const std::vector<Vector2> none;
    if (index < 0 || index >= pathCount()) return none;
    return paths_[static_cast<std::size_t>(index)];
}

void PolygonCollider2D::SetPoints(std::span<const Vector2> points) {
    paths_.assign(1, std::vector<Vector2>(points.begin(), points.end()));
    Recut();
    ShapeChanged();
}

void PolygonCollider2D::SetPath(int index, std::span<const Vector2> points) {
    if (index < 0) {
        Log::Error("[Physics]: PolygonCollider2D on '{}': path index {} is negative.", gameObject().name(),
                   index);
        return;
    }
    // Index 3 on an empty list makes four paths; 0 to 2 stay empty and Recut passes over them.
    if (index >= pathCount()) paths_.resize(static_cast<std::size_t>(index) + 1);
    paths_[static_cast<std::size_t>(index)].assign(points.begin(), points.end());
    Recut();
    ShapeChanged();
}

void PolygonCollider2D::SetPathCount(int count) {
    paths_.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
    Recut();
    ShapeChanged();
}

void PolygonCollider2D::Recut() {
    pieces_.clear();
    std::vector<std::vector<Vector2>> cut;
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        if (paths_[i].empty()) continue;
        if (!DecomposeConvex(paths_[i], ColliderShape::MAX_VERTICES, cut)) {
            Log::Error(
                "[Physics]: PolygonCollider2D on '{}': path {} crosses itself or encloses no area; it is "
                "left out.",
                gameObject().name(), i);
            // The rejected outline stays in paths_ and still counts in pathCount; it just adds no
            // pieces, and the other paths are still cut.
            continue;
        }
        for (auto& piece : cut)
            pieces_.push_back(std::move(piece));
    }
}

void PolygonCollider2D::GetShapes(std::vector<ColliderShape>& out) const {
    // The offset is added here and not stored in the pieces, so the same cut serves any offset.
    const Vector2 o = offset();
    for (const auto& piece : pieces_) {
        ColliderShape& s = out.emplace_back();
        s.kind = ColliderShape::Kind::Polygon;
        s.count = static_cast<int>(piece.size());
        for (int i = 0; i < s.count; ++i)
            s.points[i] = o + piece[static_cast<std::size_t>(i)];
    }
}

}  // namespace Platform
