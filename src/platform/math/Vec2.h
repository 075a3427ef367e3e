#pragma once

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Trig.h"

namespace Engine {

/// A two-component float vector (screen positions, UI sizes, the game's XY plane).
/// Conversions to and from Vec3 live on Vec3 (`Vec3::FromXY(v, z)` and `v3.XY()`), so this header stands alone.
struct Vec2 {
    float x = 0, y = 0;

    static constexpr Vec2 Zero() { return {0, 0}; }
    static constexpr Vec2 One() { return {1, 1}; }
    static constexpr Vec2 Up() { return {0, 1}; }
    static constexpr Vec2 Down() { return {0, -1}; }
    static constexpr Vec2 Left() { return {-1, 0}; }
    static constexpr Vec2 Right() { return {1, 0}; }

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vec2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    /// Exact component equality; use Approximately for tolerances.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }
    /// Component 0 (x) or 1 (y).
    constexpr float operator[](int i) const { return i == 0 ? x : y; }
    constexpr float& operator[](int i) { return i == 0 ? x : y; }

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    /// This vector scaled to length 1, or the zero vector when its magnitude is 1e-5 or less.
    Vec2 Normalized() const {
        float m = Magnitude();
        return m > kNormalizeMin ? *this / m : Zero();
    }
    /// Normalizes in place by the rule of Normalized().
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
    /// The z component of the 3D cross product: positive when b is counter-clockwise from a.
    static constexpr float Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }
    static float Distance(const Vec2& a, const Vec2& b) { return (a - b).Magnitude(); }
    /// Componentwise product.
    static constexpr Vec2 Scale(const Vec2& a, const Vec2& b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vec2 Min(const Vec2& a, const Vec2& b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static constexpr Vec2 Max(const Vec2& a, const Vec2& b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    /// a + (b − a)·t with t clamped to [0, 1].
    static constexpr Vec2 Lerp(const Vec2& a, const Vec2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vec2 LerpUnclamped(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
    /// a rotated 90° counter-clockwise.
    static constexpr Vec2 Perpendicular(const Vec2& a) { return {-a.y, a.x}; }

    /// Unsigned angle between a and b in degrees, in [0, 180]; 0 when either is (nearly) zero.
    static float Angle(const Vec2& a, const Vec2& b) {
        double d = std::sqrt(static_cast<double>(a.SqrMagnitude()) * static_cast<double>(b.SqrMagnitude()));
        if (d < 1e-15) return 0.0f;
        double c = static_cast<double>(Dot(a, b)) / d;
        c = c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c);
        return static_cast<float>(Trig::Acos(c)) * Mathf::kRad2Deg;
    }
    /// Angle(a, b), negative when b is clockwise from a.
    static float SignedAngle(const Vec2& a, const Vec2& b) { return Angle(a, b) * Mathf::Sign(Cross(a, b)); }

    /// current moved towards target by at most maxDistance, never past it.
    static Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistance) {
        Vec2 diff = target - current;
        float d = diff.Magnitude();
        if (d <= maxDistance || d == 0.0f) return target;
        return current + diff / d * maxDistance;
    }
    /// v shortened to maxLength if it is longer.
    static Vec2 ClampMagnitude(const Vec2& v, float maxLength) {
        if (v.SqrMagnitude() > maxLength * maxLength) return v.Normalized() * maxLength;
        return v;
    }
    /// True when a and b are no more than eps apart.
    static constexpr bool Approximately(const Vec2& a, const Vec2& b, float eps = 1e-5f) {
        return (a - b).SqrMagnitude() <= eps * eps;
    }

    /// Magnitudes at or below this normalise to the zero vector.
    static constexpr float kNormalizeMin = 1e-5f;
};

/// s·v.
constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

}  // namespace Engine
