/*
 * Computes the corners and texture coordinates of filled, sliced and aspect-fitted images. Fills
 * are worked out in a unit square and then mapped through both the rect and its texture rect, so
 * the picture is cropped rather than squeezed. Slices are built from four cut lines on each axis,
 * and a radial fill from up to four quadrants. Nothing is kept between calls; results go to the
 * caller's array, and the returned count tells how many entries were written.
 */
#include "platform/ui/ImageGeometry.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace Engine {

namespace {

// The same normalised points go through both rects, which keeps position and texture in step for
// any cut.
void QuadFromNormalized(const UiRect& rect, const UiRect& uv, const Vec2 (&n)[4], UiQuad& out) {
    for (int i = 0; i < 4; ++i) {
        out.position[i] = rect.PointAt(n[i]);
        out.uv[i] = uv.PointAt(n[i]);
    }
}

void QuadFromRanges(const UiRect& rect, const UiRect& uv, float nx0, float ny0, float nx1, float ny1, UiQuad& out) {
    const Vec2 n[4] = {{nx0, ny0}, {nx0, ny1}, {nx1, ny1}, {nx1, ny0}};
    QuadFromNormalized(rect, uv, n, out);
}

// The midpoints of the unit square's edges in clockwise order from the bottom, and the corner that
// follows each going clockwise.
constexpr Vec2 kMidpoints[4] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
// Entry i lies between midpoints i and i + 1, so a counter-clockwise step from i uses the corner
// at i - 1.
constexpr Vec2 kCornerAfter[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
// Fill origins 0 bottom, 1 right, 2 top, 3 left, as positions in that clockwise list.
constexpr int kOriginToMidpoint[4] = {0, 3, 2, 1};

// The second step makes negative values wrap too: -1 becomes 3.
int Wrap4(int i) { return ((i % 4) + 4) % 4; }

/// The filled part of one quadrant (centre, start midpoint, corner, end midpoint), swept by `t` of its 90°.
void RadialQuadrant(const UiRect& rect, const UiRect& uv, Vec2 start, Vec2 corner, Vec2 end, float t, UiQuad& out) {
    const Vec2 centre{0.5f, 0.5f};
    const float angle = t * 90.0f * Mathf::kDeg2Rad;
    Vec2 n[4];
    n[0] = centre;
    n[1] = start;
    // At t = 0.5 the cut reaches the corner, and both branches give the same point there. From
    // then on the last point slides along the far edge to the end midpoint. A full quadrant uses 0
    // instead of the computed cotangent, so it ends exactly at the midpoint where the next one
    // starts.
    if (t >= 0.5f) {
        // Past the diagonal the cut leaves the far edge between the corner and the end midpoint.
        const float along = t >= 1.0f ? 0.0f : std::cos(angle) / std::sin(angle);
        n[2] = corner;
        n[3] = end + (start - centre) * along;
    } else {
        // Before the diagonal the part is a triangle: the cut moves from the start midpoint
        // towards the corner, and the last corner is repeated to fill the quad.
        const float along = std::tan(angle);
        n[2] = start + (end - centre) * along;
        n[3] = n[2];
    }
    QuadFromNormalized(rect, uv, n, out);
}

}  // namespace

int ImageGeometry::Filled(const UiRect& rect, const UiRect& uv, FillMethod method, int origin, bool clockwise,
                          float amount, UiQuad (&out)[4]) {
    const float f = Mathf::Clamp01(amount);
    if (f < kMinFill) return 0;
    switch (method) {
        case FillMethod::Horizontal:
            // Any origin other than 1 fills from the left. With f = 0.25, origin 1 shows 0.75 to 1
            // of the width, in the rect and in the texture alike.
            if (origin == 1) QuadFromRanges(rect, uv, 1.0f - f, 0.0f, 1.0f, 1.0f, out[0]);
            else QuadFromRanges(rect, uv, 0.0f, 0.0f, f, 1.0f, out[0]);
            return 1;
        case FillMethod::Vertical:
            if (origin == 1) QuadFromRanges(rect, uv, 0.0f, 1.0f - f, 1.0f, 1.0f, out[0]);
            else QuadFromRanges(rect, uv, 0.0f, 0.0f, 1.0f, f, out[0]);
            return 1;
        case FillMethod::Radial360: break;
    }
    const int first = kOriginToMidpoint[Wrap4(origin)];
    int count = 0;
    for (int k = 0; k < 4; ++k) {
        // Each quadrant takes a quarter of the fill. For f = 0.375 the scaled amount is 1.5, so
        // the first quadrant gets t = 1, the second 0.5, and the third 0, which ends the loop with
        // two quads.
        const float t = Mathf::Clamp01(f * 4.0f - static_cast<float>(k));
        if (t < kMinFill) break;
        if (clockwise) {
            const int i = Wrap4(first + k);
            RadialQuadrant(rect, uv, kMidpoints[i], kCornerAfter[i], kMidpoints[Wrap4(i + 1)], t, out[count++]);
        } else {
            const int i = Wrap4(first - k);
            RadialQuadrant(rect, uv, kMidpoints[i], kCornerAfter[Wrap4(i - 1)], kMidpoints[Wrap4(i - 1)], t,
                           out[count++]);
        }
    }
    return count;
}

int ImageGeometry::Sliced(const UiRect& rect, const UiRect& uv, Vec2 spritePixels, const SpriteBorder& border,
                          float unitsPerPixel, UiQuad (&out)[9]) {
    float left = border.left * unitsPerPixel;
    float right = border.right * unitsPerPixel;
    float bottom = border.bottom * unitsPerPixel;
    float top = border.top * unitsPerPixel;
    // Borders wider than the rect shrink by one factor: 30 and 10 in a width of 20 become 15 and
    // 5. The second test keeps a zero sum out of the division.
    if (left + right > rect.width && left + right > 0.0f) {
        const float k = rect.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > rect.height && bottom + top > 0.0f) {
        const float k = rect.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {rect.XMin(), rect.XMin() + left, rect.XMax() - right, rect.XMax()};
    const float ys[4] = {rect.YMin(), rect.YMin() + bottom, rect.YMax() - top, rect.YMax()};
    const float pw = Mathf::Max(spritePixels.x, 1.0f);
    const float ph = Mathf::Max(spritePixels.y, 1.0f);
    // Texture cuts use the border in sprite pixels, not the shrunken sizes above, so a shrunken
    // band still shows its whole border art. A 20 pixel border of a 100 pixel sprite takes a fifth
    // of the texture width.
    const float us[4] = {uv.XMin(), uv.XMin() + uv.width * border.left / pw, uv.XMax() - uv.width * border.right / pw,
                         uv.XMax()};
    const float vs[4] = {uv.YMin(), uv.YMin() + uv.height * border.bottom / ph,
                         uv.YMax() - uv.height * border.top / ph, uv.YMax()};
    int count = 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Skips cells without an area, such as the middle column when the borders fill the
            // width, so the quads in `out` stay packed from index 0.
            if (xs[column + 1] - xs[column] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) continue;
            UiQuad& q = out[count++];
            q.position[0] = {xs[column], ys[row]};
            q.position[1] = {xs[column], ys[row + 1]};
            q.position[2] = {xs[column + 1], ys[row + 1]};
            q.position[3] = {xs[column + 1], ys[row]};
            q.uv[0] = {us[column], vs[row]};
            q.uv[1] = {us[column], vs[row + 1]};
            q.uv[2] = {us[column + 1], vs[row + 1]};
            q.uv[3] = {us[column + 1], vs[row]};
        }
    }
    return count;
}

UiRect ImageGeometry::PreserveAspect(const UiRect& rect, Vec2 pictureSize, Vec2 pivot) {
    // Without positive sizes there is no aspect to keep, and the divisions below would fail, so
    // the rect is returned unchanged.
    if (pictureSize.x <= 0.0f || pictureSize.y <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
    const float pictureAspect = pictureSize.x / pictureSize.y;
    const float rectAspect = rect.width / rect.height;
    UiRect fitted = rect;
    // A picture wider than the rect keeps the full width and loses height. A 200 by 100 picture in
    // a 100 by 100 rect at y = -50 gets height 50, and a pivot of 0.5 puts it at y = -25.
    if (pictureAspect > rectAspect) {
        fitted.height = rect.width / pictureAspect;
        fitted.y = rect.y + (rect.height - fitted.height) * pivot.y;
    } else {
        fitted.width = rect.height * pictureAspect;
        fitted.x = rect.x + (rect.width - fitted.width) * pivot.x;
    }
    return fitted;
}

float ImageGeometry::Area(const UiQuad& quad) {
    // The shoelace formula over the four corners (a repeated corner adds nothing).
    float twice = 0.0f;
    for (int i = 0; i < 4; ++i) twice += Vec2::Cross(quad.position[i], quad.position[(i + 1) % 4]);
    // The sum's sign depends on the winding of the corners, so the absolute value is taken.
    return std::fabs(twice) * 0.5f;
}

}  // namespace Engine
