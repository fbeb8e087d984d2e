// A 2D affine map of the board plane: how a collider's own space lies in its body's space.
#pragma once

#include <cmath>

#include "platform/core/Math.h"

namespace Platform {

// Where a body's frame stands: a position and a turn kept as its cosine and sine (no trigonometry per step).
struct Pose2D {
    Vector2 position;
    float cos = 1, sin = 0;

    float Angle() const { return std::atan2(sin, cos); }
    static Pose2D FromAngle(Vector2 p, float radians) { return {p, std::cos(radians), std::sin(radians)}; }
    bool operator==(const Pose2D&) const = default;
};

struct Affine2D {
    // x' = a x + c y + tx, y' = b x + d y + ty
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Translate, rotate (by its cosine and sine), scale.
    static Affine2D Trs(Vector2 t, float cs, float sn, Vector2 s) {
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this after o
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // Inverse of a pose: from the world into the frame.
    static Affine2D InversePose(const Pose2D& pose) {
        const Vector2 t = pose.position;
        const float cs = pose.cos;
        const float sn = pose.sin;
        return {cs, -sn, sn, cs, -(cs * t.x + sn * t.y), sn * t.x - cs * t.y};
    }
    float Determinant() const { return a * d - b * c; }
    // The larger stretch of the two axes: what a circle's radius is scaled by.
    float MaxScale() const { return std::fmax(std::hypot(a, b), std::hypot(c, d)); }
    bool NearlyEquals(const Affine2D& o, float eps) const {
        return std::fabs(a - o.a) <= eps && std::fabs(b - o.b) <= eps && std::fabs(c - o.c) <= eps &&
               std::fabs(d - o.d) <= eps && std::fabs(tx - o.tx) <= eps && std::fabs(ty - o.ty) <= eps;
    }
};

}  // namespace Platform
