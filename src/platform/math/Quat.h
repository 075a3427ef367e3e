#pragma once

#include "platform/math/Vec3.h"

namespace Engine {

/// A rotation quaternion (x, y, z vector part, w scalar part). Angles in the API are degrees; a positive angle
/// turns clockwise when looking along the axis, as befits our left-handed axes (Y up, Z forward).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }

    /// The rotation that turns z degrees about Z first, then x about X, then y about Y (qY·qX·qZ).
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    static Quat Euler(const Vec3& deg) { return Euler(deg.x, deg.y, deg.z); }
    /// The angles that Euler() would take to build this rotation, each in [0, 360); x is in [0, 90] ∪ [270, 360).
    /// Values just below 0 (above −0.0001 rad) come back as they are, not wrapped to near 360.
    Vec3 EulerAngles() const;

    /// A turn of angleDeg about axis (need not be unit); identity for a zero axis.
    static Quat AngleAxis(float angleDeg, const Vec3& axis);
    /// The angle in [0, 360] and unit axis of this rotation; for identity the axis is +X.
    void ToAngleAxis(float& angleDeg, Vec3& axis) const;

    /// The rotation whose forward (+Z) runs along `forward` and whose up is as close to `up` as possible.
    /// A zero forward gives identity; a zero up, or one along forward, gives FromToRotation(+Z, forward).
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
    /// The shortest rotation taking direction `from` to direction `to`. Opposite directions give a half-turn about
    /// Vec3::OrthogonalTo(from); a zero vector gives identity.
    static Quat FromToRotation(const Vec3& from, const Vec3& to);

    /// Constant-speed blend along the shorter arc, t clamped to [0, 1]. The result is unit length.
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    static Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
    /// Componentwise blend along the shorter arc, then normalised; t clamped to [0, 1].
    static Quat Lerp(const Quat& a, const Quat& b, float t);
    static Quat LerpUnclamped(const Quat& a, const Quat& b, float t);
    /// from turned towards to by at most maxDegrees, never past it.
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

    /// The opposite rotation (q · Inverse(q) is identity); identity for a zero quaternion.
    static Quat Inverse(const Quat& q);
    static constexpr float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Angle in degrees between two rotations, in [0, 180]: 0 when they compare equal, and q and −q are 0 apart
    /// even though they compare unequal.
    static float Angle(const Quat& a, const Quat& b);
    /// q scaled to unit length; identity when its magnitude is below Mathf::kEpsilon.
    static Quat Normalize(const Quat& q);
    Quat Normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    /// The rotation that applies b first, then a (Hamilton product).
    constexpr Quat operator*(const Quat& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    Quat& operator*=(const Quat& b) { return *this = *this * b; }
    /// v rotated by this (unit) quaternion.
    constexpr Vec3 operator*(const Vec3& v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    /// Same rotation to within float noise: Dot > 1 − 1e-6. Note q and −q compare unequal.
    constexpr bool operator==(const Quat& o) const { return Dot(*this, o) > 1.0f - kEqualTolerance; }
    constexpr bool operator!=(const Quat& o) const { return !(*this == o); }

    static constexpr float kEqualTolerance = 1e-6f;
};

}  // namespace Engine
