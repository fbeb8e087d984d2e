/*
 * Builds rotations from an axis or Euler degrees, combines and blends them, and turns them back
 * into angles. In a product a * b the right-hand rotation acts first, and Euler and EulerAngles
 * both rely on that order.
 */
#include "platform/core/Math.h"

namespace Platform {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    float len = axis.Magnitude();
    if (len < 1e-8f) return Identity();
    axis = axis / len;
    // A unit quaternion holds half the angle: 90 degrees about z gives 45 here, so z and w both
    // become about 0.707.
    float half = degrees * DEG2RAD * 0.5f;
    float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 d) {
    // z first, then x, then y: q = qy * qx * qz
    Quaternion qx = AngleAxis(d.x, {1, 0, 0});
    Quaternion qy = AngleAxis(d.y, {0, 1, 0});
    Quaternion qz = AngleAxis(d.z, {0, 0, 1});
    return qy * qx * qz;
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    auto cross = [](Vector3 a, Vector3 b) {
        return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    Vector3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-8f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    // Take the short way round.
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation, and a negative dot means b is the farther of the two forms.
    if (dot < 0) b = {-b.x, -b.y, -b.z, -b.w};
    Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    // fmod keeps the sign of its input, so -90 becomes 270. The next check turns values just short
    // of a full turn into 0.
    if (r < 0) r += 360.0f;
    if (r >= 359.9995f) r = 0;
    return r;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler() for the order z, x, y.
    float sinX = 2.0f * (w * x - y * z);
    float ex;
    float ey;
    float ez;
    // With x near 90 or -90, the y and z turns share one axis and can't be told apart. z is set to
    // 0 and y carries both: angles (90, 30, 10) come back as (90, 20, 0).
    if (std::fabs(sinX) >= 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * RAD2DEG;
        ez = 0;
    } else {
        ex = std::asin(sinX) * RAD2DEG;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * RAD2DEG;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * RAD2DEG;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

}  // namespace Platform
