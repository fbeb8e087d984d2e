// A circle collider centred on its offset; a stretched object scales the radius by its larger axis.
#pragma once

#include "platform/physics/Collider2D.h"

namespace Platform {

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void GetShapes(std::vector<ColliderShape>& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace Platform
