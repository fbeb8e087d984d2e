// A sphere that only the pointer's ray can hit: a pick region in front of the 2D world, tested before
// the 2D queries. It takes no part in the 2D simulation.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Platform {

class SphereCollider : public Component {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius < 0 ? 0 : radius; }
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c) { center_ = c; }
    // World centre and radius (the radius grows with the object's largest scale).
    Vector3 worldCenter() const;
    float worldRadius() const;

    // Enabled spheres on active objects, oldest first.
    static const std::vector<SphereCollider*>& all() { return all_; }

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    float radius_ = 0.5f;
    Vector3 center_;
    int slot_ = -1;
    static inline std::vector<SphereCollider*> all_;
};

}  // namespace Platform
