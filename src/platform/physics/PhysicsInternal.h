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

// The turn in the board plane of a rotation, as cosine and sine: the first column of its matrix.
inline void PlaneTurn(const Quaternion& q, float& cs, float& sn) {
    cs = 1 - 2 * (q.y * q.y + q.z * q.z);
    sn = 2 * (q.x * q.y + q.w * q.z);
    if (q.x == 0 && q.y == 0) return;  // a pure turn about z is already unit length
    const float len = std::hypot(cs, sn);
    if (len < 1e-6f) {
        cs = 1;
        sn = 0;
        return;
    }
    cs /= len;
    sn /= len;
}

// Rotation about the axis pointing away from the viewer, in radians.
inline float ZAngle(const Quaternion& q) {
    float cs;
    float sn;
    PlaneTurn(q, cs, sn);
    return std::atan2(sn, cs);
}

inline Affine2D LocalAffine(const Transform& t) {
    const Vector3 p = t.localPosition();
    const Vector3 s = t.localScale();
    float cs;
    float sn;
    PlaneTurn(t.localRotation(), cs, sn);
    return Affine2D::Trs({p.x, p.y}, cs, sn, {s.x, s.y});
}

inline Affine2D WorldAffine(const Transform& t) {
    Affine2D m = LocalAffine(t);
    for (const Transform* p = t.parent(); p; p = p->parent())
        m = LocalAffine(*p) * m;
    return m;
}

inline Pose2D ReadPose(const Transform& t) {
    const Vector3 p = t.position();
    Pose2D pose;
    pose.position = {p.x, p.y};
    PlaneTurn(t.rotation(), pose.cos, pose.sin);
    return pose;
}

inline Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Box2D welds corners closer than half its slop and cannot hold a piece without area; check first,
// as it asserts.
inline bool UsablePolygon(const b2Vec2* v, int n) {
    b2Vec2 kept[b2_maxPolygonVertices];
    int m = 0;
    const float weld = 0.5f * b2_linearSlop;
    for (int i = 0; i < n; ++i) {
        bool unique = true;
        for (int j = 0; j < m && unique; ++j)
            unique = b2DistanceSquared(v[i], kept[j]) >= weld * weld;
        if (unique) kept[m++] = v[i];
    }
    if (m < 3) return false;
    float area = 0;
    for (int i = 0; i < m; ++i)
        area += b2Cross(kept[i], kept[(i + 1) % m]);
    return std::fabs(area * 0.5f) > 1e-5f;
}

// The circle query's test, shared by the scene world and the simulation world.
inline bool CircleOverlaps(const b2Fixture* f, b2Vec2 center, float radius) {
    const b2Shape* shape = f->GetShape();
    const b2Transform& xf = f->GetBody()->GetTransform();
    if (shape->GetType() == b2Shape::e_circle) {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        float reach = radius + circle->m_radius;
        return b2DistanceSquared(b2Mul(xf, circle->m_p), center) < reach * reach;
    }
    if (radius <= 0) return f->TestPoint(center);
    // Polygons carry a thin skin; measure to the outline itself.
    b2DistanceInput in;
    in.proxyA.Set(shape, 0);
    in.proxyB.Set(&center, 1, 0.0f);
    in.transformA = xf;
    in.transformB.SetIdentity();
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out.distance < radius;
}

// Logs the missing world once until a world exists again.
bool RequireWorld(const char* what);

}  // namespace PhysicsInternal
}  // namespace Platform
