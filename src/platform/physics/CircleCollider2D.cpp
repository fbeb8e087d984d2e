// The circle as one piece.
#include "platform/physics/CircleCollider2D.h"

#include <cmath>

namespace Platform {

// Keeps the radius non-negative and supplies one circle in local units; Build later scales it by
// the placement's larger axis.
void CircleCollider2D::SetRadius(float radius) {
    radius_ = std::fabs(radius);
    ShapeChanged();
}

void CircleCollider2D::GetShapes(std::vector<ColliderShape>& out) const {
    ColliderShape& s = out.emplace_back();
    s.kind = ColliderShape::Kind::Circle;
    s.center = offset();
    s.radius = radius_;
}

}  // namespace Platform
