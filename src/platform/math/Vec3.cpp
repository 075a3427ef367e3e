#include "platform/math/Vec3.h"
#include "platform/math/Trig.h"

namespace Engine {

namespace {

// Rotates unit vector v about unit axis by `radians` (Rodrigues).
Vec3 RotateAbout(const Vec3& v, const Vec3& axis, float radians) {
    float c = Trig::Cos(radians);
    float s = Trig::Sin(radians);
    return v * c + Vec3::Cross(axis, v) * s + axis * (Vec3::Dot(axis, v) * (1.0f - c));
}

}  // namespace

Vec3 Vec3::OrthogonalTo(const Vec3& v) {
    Vec3 n = v.Normalized();
    if (n == Zero()) return Forward();
    Vec3 candidate = ProjectOnPlane(Forward(), n);
    if (candidate.Magnitude() < 1e-3f) candidate = ProjectOnPlane(Up(), n);
    return candidate.Normalized();
}

Vec3 Vec3::Slerp(const Vec3& a, const Vec3& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vec3 Vec3::SlerpUnclamped(const Vec3& a, const Vec3& b, float t) {
    float lenA = a.Magnitude();
    float lenB = b.Magnitude();
    float length = Mathf::LerpUnclamped(lenA, lenB, t);
    Vec3 dirA = a.Normalized();
    Vec3 dirB = b.Normalized();
    // With a zero end there is no direction to turn through: fall back to a straight blend.
    if (dirA == Zero() || dirB == Zero()) return LerpUnclamped(a, b, t);

    float cosAngle = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    float angle = Trig::Acos(cosAngle);
    Vec3 axis = Cross(dirA, dirB);
    float axisLength = axis.Magnitude();
    if (axisLength < 1e-6f) {
        if (cosAngle > 0.0f) return dirA * length;  // same direction: only the length changes
        axis = OrthogonalTo(dirA);
        angle = Mathf::kPi;
    } else {
        axis /= axisLength;
    }
    return RotateAbout(dirA, axis, angle * t).Normalized() * length;
}

}  // namespace Engine
