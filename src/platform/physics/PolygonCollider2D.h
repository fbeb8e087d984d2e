// A collider made of one or more outlines; concave outlines are cut into convex pieces.
#pragma once

#include <span>
#include <vector>

#include "platform/physics/Collider2D.h"

namespace Platform {

class PolygonCollider2D : public Collider2D {
public:
    int pathCount() const { return static_cast<int>(paths_.size()); }
    const std::vector<Vector2>& GetPath(int index) const;
    // One outline in place of all.
    void SetPoints(std::span<const Vector2> points);
    // Grows the path list as needed; an outline that crosses itself or has no area is left out, logged.
    void SetPath(int index, std::span<const Vector2> points);
    void SetPathCount(int count);
    // Convex pieces the outlines were cut into (collider space, without offset).
    int pieceCount() const { return static_cast<int>(pieces_.size()); }

protected:
    void GetShapes(std::vector<ColliderShape>& out) const override;

private:
    void Recut();

    std::vector<std::vector<Vector2>> paths_;
    std::vector<std::vector<Vector2>> pieces_;
};

}  // namespace Platform
