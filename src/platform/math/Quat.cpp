#include "platform/math/Quat.h"

#include <cmath>
#include "platform/math/Trig.h"

namespace Engine {

namespace {

// A turn about a unit axis, angle in radians.
Quat AxisTurn(const Vec3& unitAxis, float radians) {
    float s = Trig::Sin(radians * 0.5f);
    return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, Trig::Cos(radians * 0.5f)};
}

// Builds the quaternion of an orthonormal basis given as the images of X, Y and Z (the matrix columns).
Quat FromBasis(const Vec3& right, const Vec3& up, const Vec3& forward) {
    // m[row][col]: column 0 = right, column 1 = up, column 2 = forward.
    float m00 = right.x, m01 = up.x, m02 = forward.x;
    float m10 = right.y, m11 = up.y, m12 = forward.y;
    float m20 = right.z, m21 = up.z, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Pick the largest of w, x, y, z to divide by, so the square root never sees a small number.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quat::Normalize(q);
}

// Moves a decomposed angle into [0, 2π): the band just below zero is left alone on purpose, so that a tiny
// negative reading does not turn into almost a full turn.
double ShiftIntoTurn(double radians) {
    constexpr double kTwoPi = 6.283185307179586;
    constexpr double kBand = 0.0001;
    if (radians < -kBand) radians += kTwoPi;
    if (radians > kTwoPi - kBand) radians -= kTwoPi;
    return radians;
}

}  // namespace

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    Quat qx = AxisTurn(Vec3::Right(), xDeg * Mathf::kDeg2Rad);
    Quat qy = AxisTurn(Vec3::Up(), yDeg * Mathf::kDeg2Rad);
    Quat qz = AxisTurn(Vec3::Forward(), zDeg * Mathf::kDeg2Rad);
    return qy * qx * qz;
}

Vec3 Quat::EulerAngles() const {
    Quat q = Normalize(*this);
    double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    // The entries of R = Ry·Rx·Rz that the three angles can be read from.
    double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    double m01 = 2.0 * (qx * qy - qw * qz);
    double m02 = 2.0 * (qx * qz + qw * qy);
    double m12 = 2.0 * (qy * qz - qw * qx);  // −sin(x)
    double m20 = 2.0 * (qx * qz - qw * qy);
    double m21 = 2.0 * (qy * qz + qw * qx);
    double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    double cosX = std::sqrt(m02 * m02 + m22 * m22);
    double ax = Trig::Atan2(-m12, cosX);  // in [−π/2, π/2]
    // Looking straight up or down only y ∓ z is defined, so put it all in y.
    double ay = cosX > 1e-6 ? Trig::Atan2(m02, m22) : Trig::Atan2(-m20, m00);
    // z comes from what is left once y is undone (the first row of Rx·Rz is (cos z, −sin z, 0)). Reading it
    // from R directly would be as ill-conditioned as y near the poles, and the two errors would not cancel.
    double cy = Trig::Cos(ay);
    double sy = Trig::Sin(ay);
    double az = Trig::Atan2(-(cy * m01 - sy * m21), cy * m00 - sy * m20);
    constexpr double kToDeg = 180.0 / 3.14159265358979323846;
    return {static_cast<float>(ShiftIntoTurn(ax) * kToDeg), static_cast<float>(ShiftIntoTurn(ay) * kToDeg),
            static_cast<float>(ShiftIntoTurn(az) * kToDeg)};
}

Quat Quat::AngleAxis(float angleDeg, const Vec3& axis) {
    Vec3 unit = axis.Normalized();
    if (unit == Vec3::Zero()) return Identity();
    return AxisTurn(unit, angleDeg * Mathf::kDeg2Rad);
}

void Quat::ToAngleAxis(float& angleDeg, Vec3& axis) const {
    Quat q = Normalize(*this);
    float cw = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angleDeg = 2.0f * Trig::Acos(cw) * Mathf::kRad2Deg;
    float s = std::sqrt(Mathf::Max(0.0f, 1.0f - cw * cw));
    if (s < 1e-6f) {
        axis = Vec3::Right();
        return;
    }
    axis = Vec3{q.x / s, q.y / s, q.z / s};
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.Normalized();
    if (f == Vec3::Zero()) return Identity();
    Vec3 right = Vec3::Cross(up.Normalized(), f).Normalized();
    if (right == Vec3::Zero()) return FromToRotation(Vec3::Forward(), f);
    Vec3 trueUp = Vec3::Cross(f, right);
    return FromBasis(right, trueUp, f);
}

Quat Quat::FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = from.Normalized();
    Vec3 b = to.Normalized();
    if (a == Vec3::Zero() || b == Vec3::Zero()) return Identity();
    float d = Vec3::Dot(a, b);
    if (d < -1.0f + 1e-6f) {
        Vec3 axis = Vec3::OrthogonalTo(a);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // Half-angle form: (a × b, 1 + a·b) normalised is the turn by the full angle between them.
    Vec3 c = Vec3::Cross(a, b);
    return Normalize(Quat{c.x, c.y, c.z, 1.0f + d});
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quat Quat::SlerpUnclamped(const Quat& a, const Quat& b, float t) {
    Quat end = b;
    float d = Dot(a, b);
    if (d < 0.0f) {
        end = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa = 1.0f - t;
    float wb = t;
    // Nearly the same rotation: sin(θ) is too small to divide by, and the straight blend is exact enough.
    if (d < 0.9995f) {
        float theta = Trig::Acos(Mathf::Min(d, 1.0f));
        float s = Trig::Sin(theta);
        wa = Trig::Sin((1.0f - t) * theta) / s;
        wb = Trig::Sin(t * theta) / s;
    }
    return Normalize(Quat{a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb, a.w * wa + end.w * wb});
}

Quat Quat::Lerp(const Quat& a, const Quat& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quat Quat::LerpUnclamped(const Quat& a, const Quat& b, float t) {
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float wa = 1.0f - t;
    float wb = t * sign;
    return Normalize(Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

Quat Quat::Inverse(const Quat& q) {
    float sqr = Dot(q, q);
    if (sqr <= 0.0f) return Identity();
    return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
}

float Quat::Angle(const Quat& a, const Quat& b) {
    if (a == b) return 0.0f;
    // For unit quaternions this is 2·acos(|a·b|). Dividing the lengths out (in double) keeps the rounding in
    // stored components from reading as a few hundredths of a degree between q and a copy of −q.
    auto dotD = [](const Quat& p, const Quat& q) {
        return static_cast<double>(p.x) * q.x + static_cast<double>(p.y) * q.y + static_cast<double>(p.z) * q.z +
               static_cast<double>(p.w) * q.w;
    };
    double dot = dotD(a, b);
    double lengths = std::sqrt(dotD(a, a) * dotD(b, b));
    if (lengths <= 0.0) return 0.0f;
    double c = std::fabs(dot) / lengths;
    return static_cast<float>(2.0 * Trig::Acos(c < 1.0 ? c : 1.0) * (180.0 / 3.14159265358979323846));
}

Quat Quat::Normalize(const Quat& q) {
    float m = std::sqrt(Dot(q, q));
    if (m < Mathf::kEpsilon) return Identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

}  // namespace Engine
