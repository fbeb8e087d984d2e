// Helpers shared by the physics sources only; this is where Box2D is included, never in public headers.
#pragma once

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cmath>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/physics/Affine2D.h"

namespace Platform {

class Collider2D;

namespace PhysicsInternal {

inline b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
inline Vector2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

// Rotation about the axis pointing away from the viewer, in radians.
inline float ZAngle(const Quaternion& q) {
    if (q.x == 0 && q.y == 0) return 2.0f * std::atan2(q.z, q.w);
    return q.EulerAngles().z * DEG2RAD;
}

inline Affine2D LocalAffine(const Transform& t) {
    Vector3 p = t.localPosition();
    Vector3 s = t.localScale();
    return Affine2D::Trs({p.x, p.y}, ZAngle(t.localRotation()), {s.x, s.y});
}

inline Affine2D WorldAffine(const Transform& t) {
    Affine2D m = LocalAffine(t);
    for (const Transform* p = t.parent(); p; p = p->parent())
        m = LocalAffine(*p) * m;
    return m;
}

inline void ReadPose(const Transform& t, Vector2& position, float& angle) {
    Vector3 p = t.position();
    position = {p.x, p.y};
    angle = ZAngle(t.rotation());
}

inline Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Logs the missing world once until a world exists again.
bool RequireWorld(const char* what);

}  // namespace PhysicsInternal
}  // namespace Platform
