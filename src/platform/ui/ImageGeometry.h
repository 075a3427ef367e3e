#pragma once

#include "platform/math/Vec2.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiRect.h"

namespace Engine {

/// One quad of an image: corners lower-left, upper-left, upper-right, lower-right (a triangle repeats
/// its last corner), each with its texture coordinates.
struct UiQuad {
    Vec2 position[4];
    Vec2 uv[4];
};

/// The geometry of sliced and filled images, in the image's own space. Pure functions, so the rules
/// can be checked without drawing.
class ImageGeometry {
public:
    enum class FillMethod { Horizontal,
                            Vertical,
                            Radial360 };

    /// Amounts below this draw nothing.
    static constexpr float kMinFill = 0.001f;

    ImageGeometry() = delete;

    /// The part of `rect` a fill of `amount` (clamped to [0, 1]) shows, with `uv` cropped the same way.
    ///  - Horizontal: origin 0 (left) shows [x0, x0 + w·f], origin 1 (right) [x1 − w·f, x1].
    ///  - Vertical: origin 0 (bottom) and 1 (top) likewise.
    ///  - Radial360: the sector from the centre that starts at the origin's direction (0 bottom, 1 right,
    ///    2 top, 3 left) and spans f·360°, clockwise or not. It is cut per quadrant with angles measured in
    ///    the normalised unit square, so on a non-square rect the sweep is not uniform in screen angle.
    /// Returns the number of quads (0 to 4).
    static int Filled(const UiRect& rect, const UiRect& uv, FillMethod method, int origin, bool clockwise,
                      float amount, UiQuad (&out)[4]);

    /// A nine-slice: the border bands (sprite pixels, times `unitsPerPixel`) keep their size and the middle
    /// stretches; when the rect is smaller than the borders they shrink in proportion. Returns the number
    /// of quads with an area (up to 9).
    static int Sliced(const UiRect& rect, const UiRect& uv, Vec2 spritePixels, const SpriteBorder& border,
                      float unitsPerPixel, UiQuad (&out)[9]);

    /// The largest rect of the picture's aspect that fits in `rect`, placed by the rect's pivot fraction.
    static UiRect PreserveAspect(const UiRect& rect, Vec2 pictureSize, Vec2 pivot);

    /// The area a quad covers (for tests and tools).
    static float Area(const UiQuad& quad);
};

}  // namespace Engine
