#pragma once

#include <cmath>

#include "platform/math/Vec2.h"
#include "platform/ui/UiRect.h"

namespace Engine {

/// A 2D affine map: p' = (a·x + c·y + tx, b·x + d·y + ty). Takes a UI element's own space (pivot at the
/// origin) to its canvas or to screen pixels.
struct UiAffine {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static constexpr UiAffine Translation(Vec2 t) { return {1.0f, 0.0f, 0.0f, 1.0f, t.x, t.y}; }
    static constexpr UiAffine Scale(Vec2 s) { return {s.x, 0.0f, 0.0f, s.y, 0.0f, 0.0f}; }
    static UiAffine Rotation(float radians) {
        const float cs = std::cos(radians);
        const float sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0.0f, 0.0f};
    }

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// A direction: the linear part only.
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    /// This map after `o`: (this ∘ o)(p) = this(o(p)).
    constexpr UiAffine operator*(const UiAffine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    /// The inverse map; false (and `out` untouched) when the map collapses an axis (a zero scale).
    bool Invert(UiAffine& out) const {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return false;
        const float inv = 1.0f / det;
        out.a = d * inv;
        out.b = -b * inv;
        out.c = -c * inv;
        out.d = a * inv;
        out.tx = -(out.a * tx + out.c * ty);
        out.ty = -(out.b * tx + out.d * ty);
        return true;
    }

    /// How much the map stretches its x and y axes (lengths of the images of the unit vectors).
    float ScaleX() const { return std::sqrt(a * a + b * b); }
    float ScaleY() const { return std::sqrt(c * c + d * d); }

    /// The axis-aligned bounds of a rect's four mapped corners.
    UiRect Bounds(const UiRect& rect) const {
        const Vec2 corners[4] = {Apply(rect.Min()), Apply({rect.XMin(), rect.YMax()}), Apply(rect.Max()),
                                 Apply({rect.XMax(), rect.YMin()})};
        Vec2 lo = corners[0];
        Vec2 hi = corners[0];
        for (const Vec2& corner : corners) {
            lo = Vec2::Min(lo, corner);
            hi = Vec2::Max(hi, corner);
        }
        return UiRect::MinMax(lo, hi);
    }
};

}  // namespace Engine
