#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Vec2.h"

namespace Engine {

/// An axis-aligned rectangle: its lower-left corner and its size (y grows upward). Used for UI rects in
/// layout units and for screen rects in pixels.
struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static constexpr UiRect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// The point at normalised coordinates (0,0 the lower-left corner, 1,1 the upper-right).
    constexpr Vec2 PointAt(Vec2 normalized) const { return {x + width * normalized.x, y + height * normalized.y}; }

    /// Inside, with the lower and left edges included and the upper and right edges excluded, so two rects
    /// that share an edge never both contain a point of it.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    /// The overlap of both rects; empty (zero size) when they do not overlap.
    constexpr UiRect Intersect(const UiRect& o) const {
        const float x0 = Mathf::Max(x, o.x);
        const float y0 = Mathf::Max(y, o.y);
        const float x1 = Mathf::Min(XMax(), o.XMax());
        const float y1 = Mathf::Min(YMax(), o.YMax());
        if (x1 <= x0 || y1 <= y0) return {x0, y0, 0.0f, 0.0f};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool Overlaps(const UiRect& o) const {
        return x < o.XMax() && o.x < XMax() && y < o.YMax() && o.y < YMax();
    }
    constexpr bool IsEmpty() const { return width <= 0.0f || height <= 0.0f; }

    constexpr bool operator==(const UiRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    constexpr bool operator!=(const UiRect& o) const { return !(*this == o); }
};

}  // namespace Engine
