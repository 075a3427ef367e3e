/*
 * Computes the pixels per layout unit of a canvas, either as a fixed factor or from the ratios of
 * screen to reference size. ScaleFactorFor picks by mode and passes the fields to the static
 * function, which depends on its arguments alone.
 */
#include "platform/ui/CanvasScaler.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"

namespace Engine {

JELLY_COMPONENT(CanvasScaler, "CanvasScaler");

void CanvasScaler::DescribeFields(TypeBuilder<CanvasScaler>& t) {
    // The numbers here and for matchMode follow the enumerators' declaration order, so reordering
    // either enum means changing them too.
    t.Enum("mode", &CanvasScaler::mode, {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    t.Field("scaleFactor", &CanvasScaler::scaleFactor);
    t.Field("referenceResolution", &CanvasScaler::referenceResolution);
    t.Enum("matchMode", &CanvasScaler::matchMode, {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}});
    t.Field("match", &CanvasScaler::match);
}

float CanvasScaler::ScaleWithScreenSize(Vec2 screenPixels, Vec2 reference, MatchMode matchMode, float match) {
    constexpr float kMinReference = 1e-5f;
    const float rw = Mathf::Max(reference.x, kMinReference);
    const float rh = Mathf::Max(reference.y, kMinReference);
    const float widthRatio = screenPixels.x / rw;
    const float heightRatio = screenPixels.y / rh;
    switch (matchMode) {
        case MatchMode::Expand: return Mathf::Min(widthRatio, heightRatio);
        case MatchMode::Shrink: return Mathf::Max(widthRatio, heightRatio);
        case MatchMode::MatchWidthOrHeight: break;
    }
    // Log space lets opposite ratios cancel: 2 and 0.5 at match 0.5 give logs 1 and -1, so scale
    // 1, not the plain average 1.25.
    const float logWidth = std::log2(widthRatio);
    const float logHeight = std::log2(heightRatio);
    return std::pow(2.0f, Mathf::Lerp(logWidth, logHeight, match));
}

float CanvasScaler::ScaleFactorFor(Vec2 screenPixels) const {
    if (mode == Mode::ConstantPixelSize) return scaleFactor;
    return ScaleWithScreenSize(screenPixels, referenceResolution, matchMode, match);
}

}  // namespace Engine
