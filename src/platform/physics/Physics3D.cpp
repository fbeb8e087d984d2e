/*
 * Finds the nearest pick sphere along a ray by solving the ray and sphere equation for each
 * registered SphereCollider on the layer mask and keeping the smallest distance.
 */
#include "platform/physics/Physics3D.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/SphereCollider.h"

namespace Platform {

bool Physics3D::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    // Reset first, so a miss leaves no old collider in hit.
    hit = RaycastHit{};
    bool found = false;
    for (SphereCollider* s : SphereCollider::all()) {
        if ((layerMask & (1u << s->gameObject().layer())) == 0) continue;
        const Vector3 c = s->worldCenter();
        const float r = s->worldRadius();
        const Vector3 oc = ray.origin - c;
        const Vector3& d = ray.direction;
        const float b = oc.x * d.x + oc.y * d.y + oc.z * d.z;
        const float cc = oc.x * oc.x + oc.y * oc.y + oc.z * oc.z - r * r;
        // With a ray direction of unit length, which this needs, the hits solve t * t + 2 * b * t
        // + cc = 0. A negative disc means the line misses the sphere.
        const float disc = b * b - cc;
        if (disc < 0) continue;
        const float root = std::sqrt(disc);
        float t = -b - root;
        // A near root below zero with a far root of zero or more means the origin is inside: roots
        // -1 and 3 give 0. Roots -5 and -2 give -1, a sphere behind the ray.
        if (t < 0) t = -b + root < 0 ? -1 : 0;  // starting inside counts as a hit at the origin
        if (t < 0 || t > maxDistance) continue;
        if (!found || t < hit.distance) {
            hit.collider = s;
            hit.distance = t;
            hit.point = ray.GetPoint(t);
            found = true;
        }
    }
    return found;
}

}  // namespace Platform
