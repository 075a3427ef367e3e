#pragma once

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Trig.h"
#include "platform/math/Vec2.h"

namespace Engine {

/// A three-component float vector. World axes are left-handed: X right, Y up, Z forward.
struct Vec3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }

    /// (v.x, v.y, z): lifts a point of the XY plane into 3D.
    static constexpr Vec3 FromXY(const Vec2& v, float z = 0.0f) { return {v.x, v.y, z}; }
    /// (x, y): drops the z component.
    constexpr Vec2 XY() const { return {x, y}; }

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(const Vec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(const Vec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vec3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    /// Exact component equality; use Approximately for tolerances.
    constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vec3& o) const { return !(*this == o); }
    /// Component 0 (x), 1 (y) or 2 (z).
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    /// This vector scaled to length 1, or the zero vector when its magnitude is 1e-5 or less.
    Vec3 Normalized() const {
        float m = Magnitude();
        return m > kNormalizeMin ? *this / m : Zero();
    }
    /// Normalizes in place by the rule of Normalized().
    void Normalize() { *this = Normalized(); }
    /// v.Normalized().
    static Vec3 Normalize(const Vec3& v) { return v.Normalized(); }

    static constexpr float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// a × b; in our left-handed axes Cross(Up, Forward) is Right.
    static constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vec3& a, const Vec3& b) { return (a - b).Magnitude(); }
    /// Componentwise product.
    static constexpr Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vec3 Min(const Vec3& a, const Vec3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vec3 Max(const Vec3& a, const Vec3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    /// a + (b − a)·t with t clamped to [0, 1].
    static constexpr Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

    /// Treats a and b as directions: turns a towards b by the fraction t (clamped) of the angle between them while
    /// the length goes linearly from |a| to |b|. Opposite directions turn about OrthogonalTo(a).
    static Vec3 Slerp(const Vec3& a, const Vec3& b, float t);
    /// Slerp without the clamp on t.
    static Vec3 SlerpUnclamped(const Vec3& a, const Vec3& b, float t);

    /// Unsigned angle between a and b in degrees, in [0, 180]; 0 when |a|·|b| < 1e-15.
    static float Angle(const Vec3& a, const Vec3& b) {
        // In double so that short vectors do not underflow before the threshold test.
        double d = std::sqrt(static_cast<double>(a.SqrMagnitude()) * static_cast<double>(b.SqrMagnitude()));
        if (d < 1e-15) return 0.0f;
        double c = (static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z) / d;
        c = c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c);
        return static_cast<float>(Trig::Acos(c) * (180.0 / 3.14159265358979323846));
    }
    /// Angle(a, b), negative when a × b points against axis.
    static float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
        return Angle(a, b) * Mathf::Sign(Dot(axis, Cross(a, b)));
    }

    /// The part of v along onNormal; zero when onNormal is (nearly) zero.
    static constexpr Vec3 Project(const Vec3& v, const Vec3& onNormal) {
        float sqr = onNormal.SqrMagnitude();
        if (sqr <= kNormalizeMin * kNormalizeMin) return Zero();
        return onNormal * (Dot(v, onNormal) / sqr);
    }
    /// v with its part along planeNormal removed.
    static constexpr Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal) { return v - Project(v, planeNormal); }

    /// current moved towards target by at most maxDistance, never past it.
    static Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
        Vec3 diff = target - current;
        float d = diff.Magnitude();
        if (d <= maxDistance || d == 0.0f) return target;
        return current + diff / d * maxDistance;
    }
    /// v shortened to maxLength if it is longer.
    static Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
        if (v.SqrMagnitude() > maxLength * maxLength) return v.Normalized() * maxLength;
        return v;
    }
    /// True when a and b are no more than eps apart.
    static constexpr bool Approximately(const Vec3& a, const Vec3& b, float eps = 1e-5f) {
        return (a - b).SqrMagnitude() <= eps * eps;
    }

    /// A unit vector perpendicular to v, as close to world forward as possible (to world up when v is along
    /// forward). For anything in the XY plane of play this is +Z, so half-turns built on it stay in the plane.
    static Vec3 OrthogonalTo(const Vec3& v);

    /// Magnitudes at or below this normalise to the zero vector.
    static constexpr float kNormalizeMin = 1e-5f;
};

/// s·v.
constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }

}  // namespace Engine
