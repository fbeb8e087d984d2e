// The rectangle as one four-cornered piece.
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

namespace Platform {

// Keeps the size non-negative and supplies the rectangle's four corners, which the base class
// turns into a fixture.
void BoxCollider2D::SetSize(Vector2 size) {
    size_ = {std::fabs(size.x), std::fabs(size.y)};
    ShapeChanged();
}

void BoxCollider2D::GetShapes(std::vector<ColliderShape>& out) const {
    ColliderShape& s = out.emplace_back();
    s.kind = ColliderShape::Kind::Polygon;
    s.count = 4;
    const float hx = size_.x * 0.5f;
    const float hy = size_.y * 0.5f;
    const Vector2 o = offset();
    // Counter-clockwise from the lower left: size (2, 1) at offset (3, 0) gives (2, -0.5), (4,
    // -0.5), (4, 0.5), (2, 0.5).
    s.points[0] = o + Vector2{-hx, -hy};
    s.points[1] = o + Vector2{hx, -hy};
    s.points[2] = o + Vector2{hx, hy};
    s.points[3] = o + Vector2{-hx, hy};
}

}  // namespace Platform
