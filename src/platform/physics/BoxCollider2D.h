// A rectangle collider centred on its offset.
#pragma once

#include "platform/physics/Collider2D.h"

namespace Platform {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);

protected:
    void GetShapes(std::vector<ColliderShape>& out) const override;

private:
    Vector2 size_{1, 1};
};

}  // namespace Platform
