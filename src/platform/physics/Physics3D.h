// The 3D side of the pointer queries: a ray against the pick spheres.
#pragma once

#include <cstdint>
#include <limits>

#include "platform/core/Math.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Ray.h"

namespace Platform {

class SphereCollider;

struct RaycastHit {
    SphereCollider* collider = nullptr;
    Vector3 point;
    float distance = 0;
};

class Physics3D {
public:
    // The nearest sphere on a layer of the mask that the ray enters (or starts in) within maxDistance.
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        uint32_t layerMask = Physics2D::DEFAULT_RAYCAST_LAYERS);
};

}  // namespace Platform
