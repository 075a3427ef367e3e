/*
 * Builds world and normal matrices and tests bounding spheres against a view volume. Matrices act
 * on column vectors, so a parent multiplies from the left and the three axes are the columns.
 * Frustum::FromMatrix has to run before SphereVisible, which needs normalised planes to compare a
 * distance with a radius.
 */
#include "platform/render/detail/RenderMath.h"

#include <cmath>

#include "platform/render/detail/RendererState.h"
#include "platform/scene/SceneNode.h"

namespace Engine::detail {

Mat4 NodeWorldMatrix(const SceneNode& node) {
    Mat4 m = Mat4::TRS(node.LocalPosition(), node.LocalRotation(), node.LocalScale());
    for (const SceneNode* p = node.Parent(); p; p = p->Parent()) {
        m = Mat4::TRS(p->LocalPosition(), p->LocalRotation(), p->LocalScale()) * m;
    }
    return m;
}

float MaxAxisScale(const Mat4& m) {
    float best = 0.0f;
    for (int c = 0; c < 3; ++c) {
        float x = m.At(0, c), y = m.At(1, c), z = m.At(2, c);
        // Squared lengths are compared, so one square root at the end is enough: scales 2, 3 and 1
        // give best = 9 and a result of 3.
        best = std::fmax(best, x * x + y * y + z * z);
    }
    return std::sqrt(best);
}

void NormalMatrix(const Mat4& m, float out[9]) {
    float a = m.At(0, 0), b = m.At(0, 1), c = m.At(0, 2);
    float d = m.At(1, 0), e = m.At(1, 1), f = m.At(1, 2);
    float g = m.At(2, 0), h = m.At(2, 1), i = m.At(2, 2);
    // Cofactors of the 3×3: the inverse transpose times the determinant.
    float c00 = e * i - f * h, c01 = f * g - d * i, c02 = d * h - e * g;
    float c10 = c * h - b * i, c11 = a * i - c * g, c12 = b * g - a * h;
    float c20 = b * f - c * e, c21 = c * d - a * f, c22 = a * e - b * d;
    float det = a * c00 + b * c01 + c * c02;
    // A nearly flat matrix has no usable inverse and yields zeros instead of infinities. A scale
    // of (2, 1, 1) has diagonal cofactors 1, 2, 2 and det 2, so the diagonal becomes 0.5, 1, 1.
    float s = std::fabs(det) > 1e-20f ? 1.0f / det : 0.0f;
    // Column-major: out[col * 3 + row] = cofactor(row, col) / det.
    out[0] = c00 * s;
    out[1] = c10 * s;
    out[2] = c20 * s;
    out[3] = c01 * s;
    out[4] = c11 * s;
    out[5] = c21 * s;
    out[6] = c02 * s;
    out[7] = c12 * s;
    out[8] = c22 * s;
}

void Frustum::FromMatrix(const Mat4& vp) {
    // Gribb and Hartmann: each clip plane is the last row plus or minus another row.
    for (int p = 0; p < 6; ++p) {
        // Planes 0 and 1 use row 0 with plus and minus, planes 2 and 3 row 1, planes 4 and 5 row
        // 2.
        int row = p / 2;
        float sign = (p % 2 == 0) ? 1.0f : -1.0f;
        float len = 0.0f;
        for (int c = 0; c < 4; ++c) planes[p][c] = vp.At(3, c) + sign * vp.At(row, c);
        len = std::sqrt(planes[p][0] * planes[p][0] + planes[p][1] * planes[p][1] + planes[p][2] * planes[p][2]);
        if (len > 0.0f) {
            for (float& v : planes[p]) v /= len;
        }
    }
}

bool Frustum::SphereVisible(const Vec3& center, float radius) const {
    for (const auto& p : planes) {
        // A sphere just outside a corner can still pass, so the test may keep too much.
        if (p[0] * center.x + p[1] * center.y + p[2] * center.z + p[3] < -radius) return false;
    }
    return true;
}

}  // namespace Engine::detail
