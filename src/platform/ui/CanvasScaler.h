#pragma once

#include "platform/math/Vec2.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace Engine {

/// How a root canvas turns screen pixels into layout units. Placed on the canvas's node; nested
/// canvases follow their root.
class CanvasScaler : public Component {
public:
    enum class Mode {
        ConstantPixelSize,    // one layout unit is `scaleFactor` pixels, whatever the screen
        ScaleWithScreenSize,  // the layout is authored at `referenceResolution` and scaled to the screen
    };
    enum class MatchMode {
        MatchWidthOrHeight,  // blend the width and height ratios by `match` (0 width, 1 height), in log space
        Expand,              // the smaller ratio: the whole reference layout stays on screen
        Shrink,              // the larger ratio: the layout fills the screen, cropping the reference
    };

    /// The portrait resolution the game's screens are authored at.
    static constexpr Vec2 kGameReferenceResolution{1080.0f, 1920.0f};

    Mode mode = Mode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vec2 referenceResolution{800.0f, 600.0f};
    MatchMode matchMode = MatchMode::MatchWidthOrHeight;
    float match = 0.0f;

    /// Pixels per layout unit on a screen of this size.
    float ScaleFactorFor(Vec2 screenPixels) const;

    /// The scale-with-screen-size factor s for screen W × H and reference Rw × Rh:
    /// MatchWidthOrHeight s = 2^lerp(log2(W/Rw), log2(H/Rh), m) = (W/Rw)^(1−m)·(H/Rh)^m, m clamped to [0, 1];
    /// Expand s = min(W/Rw, H/Rh); Shrink s = max(W/Rw, H/Rh). Reference components are kept at least
    /// 1e-5 from zero.
    static float ScaleWithScreenSize(Vec2 screenPixels, Vec2 reference, MatchMode matchMode, float match);

    static void DescribeFields(TypeBuilder<CanvasScaler>& t);
};

}  // namespace Engine
