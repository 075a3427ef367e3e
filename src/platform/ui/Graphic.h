#pragma once

#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiAffine.h"
#include "platform/ui/UiRect.h"

namespace Engine {

class UiDrawList;
struct UiQuadStyle;

/// What a graphic needs to draw itself this frame.
struct UiEmitContext {
    UiAffine toPixels;   // the node's own space to framebuffer pixels
    UiRect rect;         // the node's rect in its own space
    float alpha = 1.0f;  // the opacity of the canvas groups above
    double time = 0.0;   // real seconds, for blinking
};

/// Something a UI node shows: a picture, a shape or text. Its colour is multiplied by a state tint
/// that controls (buttons) set when pressed or disabled. A raycast target stops the pointer: a press on
/// it belongs to the UI, not to the game underneath.
class Graphic : public Component {
public:
    Rgba GetColor() const { return color; }
    void SetColor(Rgba value) { color = value; }
    bool IsRaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }
    /// The multiplier a control's state transition applies (white when none).
    Rgba GetStateTint() const { return stateTint; }
    void SetStateTint(Rgba value) { stateTint = value; }
    /// The colour drawn: colour × state tint, with the alpha times the groups' opacity.
    Rgba DrawColor(float groupAlpha) const;

    /// Adds this graphic's quads to the list.
    virtual void Emit(UiDrawList& out, const UiEmitContext& context) = 0;
    /// Whether a point of the node's own space hits this graphic (its rect by default).
    virtual bool HitTest(Vec2 local, const UiRect& rect) const { return rect.Contains(local); }

    static void DescribeFields(TypeBuilder<Graphic>& t);

protected:
    /// Adds one quad covering `area` (own space) with texture coordinates `uv`.
    static void EmitRect(UiDrawList& out, const UiEmitContext& context, const UiRect& area, const UiRect& uv,
                         const UiQuadStyle& style);

    Rgba color;
    bool raycastTarget = true;
    Rgba stateTint;
};

}  // namespace Engine
