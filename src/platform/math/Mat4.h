#pragma once

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/math/Trig.h"
#include "platform/math/Vec3.h"

namespace Engine {

/// A 4×4 float matrix stored column-major (element at row r, column c is m[c * 4 + r]), the
/// layout GL uniforms take as they are. Points are columns: M * p, and A * B applies B first.
/// View space follows the world's left-handed axes: the camera looks along its +Z.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Mat4 Identity() { return {}; }

    constexpr float At(int row, int column) const { return m[column * 4 + row]; }
    constexpr float& At(int row, int column) { return m[column * 4 + row]; }
    const float* Data() const { return m; }

    static constexpr Mat4 Translation(const Vec3& t) {
        Mat4 r;
        r.m[12] = t.x;
        r.m[13] = t.y;
        r.m[14] = t.z;
        return r;
    }
    static constexpr Mat4 Scale(const Vec3& s) {
        Mat4 r;
        r.m[0] = s.x;
        r.m[5] = s.y;
        r.m[10] = s.z;
        return r;
    }
    /// The rotation that `q * v` performs, as a matrix (q need not be exactly unit; it is used as given).
    static constexpr Mat4 Rotation(const Quat& q) {
        float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        Mat4 r;
        r.m[0] = 1 - 2 * (yy + zz);
        r.m[1] = 2 * (xy + wz);
        r.m[2] = 2 * (xz - wy);
        r.m[4] = 2 * (xy - wz);
        r.m[5] = 1 - 2 * (xx + zz);
        r.m[6] = 2 * (yz + wx);
        r.m[8] = 2 * (xz + wy);
        r.m[9] = 2 * (yz - wx);
        r.m[10] = 1 - 2 * (xx + yy);
        return r;
    }
    /// Scale first, then rotation, then translation: the local-to-parent matrix of a node.
    static constexpr Mat4 TRS(const Vec3& t, const Quat& q, const Vec3& s) {
        Mat4 r = Rotation(q);
        for (int i = 0; i < 3; ++i) {
            r.m[i] *= s.x;
            r.m[4 + i] *= s.y;
            r.m[8 + i] *= s.z;
        }
        r.m[12] = t.x;
        r.m[13] = t.y;
        r.m[14] = t.z;
        return r;
    }

    /// Perspective projection from view space (+Z ahead) to GL clip space: depth near..far maps
    /// to NDC −1..1 and w is the view depth. fovYDeg is the full vertical angle.
    static Mat4 Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane) {
        float f = 1.0f / Trig::Tan(fovYDeg * Mathf::kDeg2Rad * 0.5f);
        Mat4 r;
        r.m[0] = f / aspect;
        r.m[5] = f;
        r.m[10] = (farPlane + nearPlane) / (farPlane - nearPlane);
        r.m[11] = 1.0f;
        r.m[14] = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
        r.m[15] = 0.0f;
        return r;
    }
    /// Orthographic projection from view space (+Z ahead) to GL clip space.
    static constexpr Mat4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                       float farPlane) {
        Mat4 r;
        r.m[0] = 2.0f / (right - left);
        r.m[5] = 2.0f / (top - bottom);
        r.m[10] = 2.0f / (farPlane - nearPlane);
        r.m[12] = -(right + left) / (right - left);
        r.m[13] = -(top + bottom) / (top - bottom);
        r.m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
        return r;
    }
    /// The view matrix of an eye at `eye` looking at `target` (world to view space).
    static Mat4 LookAt(const Vec3& eye, const Vec3& target, const Vec3& up = Vec3::Up()) {
        return View(eye, Quat::LookRotation(target - eye, up));
    }
    /// The view matrix of an eye with a world position and rotation (the inverse of its pose).
    static Mat4 View(const Vec3& eye, const Quat& rotation) {
        Mat4 r = Rotation(Quat::Inverse(rotation));
        Vec3 t = r.MultiplyDirection(eye);
        r.m[12] = -t.x;
        r.m[13] = -t.y;
        r.m[14] = -t.z;
        return r;
    }

    constexpr Mat4 operator*(const Mat4& b) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c) {
            for (int row = 0; row < 4; ++row) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) sum += At(row, k) * b.At(k, c);
                r.m[c * 4 + row] = sum;
            }
        }
        return r;
    }

    /// M * (p, 1) without the perspective divide (for affine matrices).
    constexpr Vec3 MultiplyPoint3x4(const Vec3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    /// M * (p, 1) divided by w; `w` receives the w before the divide (≤ 0 behind a perspective eye).
    Vec3 MultiplyPoint(const Vec3& p, float* w = nullptr) const {
        float ww = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        if (w) *w = ww;
        Vec3 r = MultiplyPoint3x4(p);
        float inv = ww != 0.0f ? 1.0f / ww : 0.0f;
        return r * inv;
    }
    /// M * (v, 0).
    constexpr Vec3 MultiplyDirection(const Vec3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    constexpr Mat4 Transposed() const {
        Mat4 r;
        for (int c = 0; c < 4; ++c) {
            for (int row = 0; row < 4; ++row) r.m[c * 4 + row] = m[row * 4 + c];
        }
        return r;
    }

    /// The general inverse; the zero matrix when this one is singular.
    static Mat4 Inverse(const Mat4& a) {
        const float* s = a.m;
        float inv[16];
        inv[0] = s[5] * s[10] * s[15] - s[5] * s[11] * s[14] - s[9] * s[6] * s[15] + s[9] * s[7] * s[14] +
                 s[13] * s[6] * s[11] - s[13] * s[7] * s[10];
        inv[4] = -s[4] * s[10] * s[15] + s[4] * s[11] * s[14] + s[8] * s[6] * s[15] - s[8] * s[7] * s[14] -
                 s[12] * s[6] * s[11] + s[12] * s[7] * s[10];
        inv[8] = s[4] * s[9] * s[15] - s[4] * s[11] * s[13] - s[8] * s[5] * s[15] + s[8] * s[7] * s[13] +
                 s[12] * s[5] * s[11] - s[12] * s[7] * s[9];
        inv[12] = -s[4] * s[9] * s[14] + s[4] * s[10] * s[13] + s[8] * s[5] * s[14] - s[8] * s[6] * s[13] -
                  s[12] * s[5] * s[10] + s[12] * s[6] * s[9];
        inv[1] = -s[1] * s[10] * s[15] + s[1] * s[11] * s[14] + s[9] * s[2] * s[15] - s[9] * s[3] * s[14] -
                 s[13] * s[2] * s[11] + s[13] * s[3] * s[10];
        inv[5] = s[0] * s[10] * s[15] - s[0] * s[11] * s[14] - s[8] * s[2] * s[15] + s[8] * s[3] * s[14] +
                 s[12] * s[2] * s[11] - s[12] * s[3] * s[10];
        inv[9] = -s[0] * s[9] * s[15] + s[0] * s[11] * s[13] + s[8] * s[1] * s[15] - s[8] * s[3] * s[13] -
                 s[12] * s[1] * s[11] + s[12] * s[3] * s[9];
        inv[13] = s[0] * s[9] * s[14] - s[0] * s[10] * s[13] - s[8] * s[1] * s[14] + s[8] * s[2] * s[13] +
                  s[12] * s[1] * s[10] - s[12] * s[2] * s[9];
        inv[2] = s[1] * s[6] * s[15] - s[1] * s[7] * s[14] - s[5] * s[2] * s[15] + s[5] * s[3] * s[14] +
                 s[13] * s[2] * s[7] - s[13] * s[3] * s[6];
        inv[6] = -s[0] * s[6] * s[15] + s[0] * s[7] * s[14] + s[4] * s[2] * s[15] - s[4] * s[3] * s[14] -
                 s[12] * s[2] * s[7] + s[12] * s[3] * s[6];
        inv[10] = s[0] * s[5] * s[15] - s[0] * s[7] * s[13] - s[4] * s[1] * s[15] + s[4] * s[3] * s[13] +
                  s[12] * s[1] * s[7] - s[12] * s[3] * s[5];
        inv[14] = -s[0] * s[5] * s[14] + s[0] * s[6] * s[13] + s[4] * s[1] * s[14] - s[4] * s[2] * s[13] -
                  s[12] * s[1] * s[6] + s[12] * s[2] * s[5];
        inv[3] = -s[1] * s[6] * s[11] + s[1] * s[7] * s[10] + s[5] * s[2] * s[11] - s[5] * s[3] * s[10] -
                 s[9] * s[2] * s[7] + s[9] * s[3] * s[6];
        inv[7] = s[0] * s[6] * s[11] - s[0] * s[7] * s[10] - s[4] * s[2] * s[11] + s[4] * s[3] * s[10] +
                 s[8] * s[2] * s[7] - s[8] * s[3] * s[6];
        inv[11] = -s[0] * s[5] * s[11] + s[0] * s[7] * s[9] + s[4] * s[1] * s[11] - s[4] * s[3] * s[9] -
                  s[8] * s[1] * s[7] + s[8] * s[3] * s[5];
        inv[15] = s[0] * s[5] * s[10] - s[0] * s[6] * s[9] - s[4] * s[1] * s[10] + s[4] * s[2] * s[9] +
                  s[8] * s[1] * s[6] - s[8] * s[2] * s[5];
        float det = s[0] * inv[0] + s[1] * inv[4] + s[2] * inv[8] + s[3] * inv[12];
        Mat4 r;
        if (det == 0.0f) {
            for (float& v : r.m) v = 0.0f;
            return r;
        }
        float invDet = 1.0f / det;
        for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * invDet;
        return r;
    }
};

}  // namespace Engine
