#pragma once

#include "platform/math/Vec2.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/UiRect.h"

namespace Engine {

class RectTransform;

/// A scrolling list: dragging anywhere over it (buttons included, once the pointer has moved past the drag
/// threshold) moves its content, and on release the content glides on and slows down (inertia). The
/// content is kept covering the viewport: at once (Clamped), with a rubber band that springs back
/// (Elastic), or not at all (Unrestricted); content smaller than the viewport rests at its top-left.
/// With clipContent, nothing of the list's subtree is drawn or reachable outside the viewport. The content
/// is expected to be a child of the viewport (the usual list: viewport, content, items).
class ScrollRect : public Component, public PointerTarget {
public:
    enum class Movement { Unrestricted,
                          Elastic,
                          Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: the list's own rect
    bool horizontal = false;
    bool vertical = true;
    Movement movementType = Movement::Elastic;
    float elasticity = 0.1f;  // seconds the rubber band takes to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // the part of the speed left after one second
    bool clipContent = true;

    RectTransform* Viewport() const;
    /// The viewport's rect and the content's bounds, both in the viewport's own space.
    UiRect ViewBounds() const;
    UiRect ContentBounds() const;
    /// The content move that would bring it back into bounds (zero when it is in bounds).
    Vec2 OffsetToBounds() const;
    Vec2 Velocity() const { return velocity_; }
    bool IsDragging() const { return dragging_; }
    /// 0 shows the bottom of the content, 1 its top (1 when the content fits).
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    /// 0 shows the left of the content, 1 its right.
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    /// The screen rect (pixels) the list clips its subtree to.
    UiRect ClipRectPixels() const;

    uint32_t PointerEvents() const override { return kDrag; }
    void OnDragCandidate(const PointerInfo&) override { velocity_ = {}; }
    void OnDragStart(const PointerInfo& pointer) override;
    void OnDrag(const PointerInfo& pointer) override;
    void OnDragEnd(const PointerInfo&) override { dragging_ = false; }

    static void DescribeFields(TypeBuilder<ScrollRect>& t);

protected:
    void OnDisable() override;
    void OnAfterFrame() override;

private:
    Vec2 PointerInContentParent(Vec2 screen) const;
    void SetContentPosition(Vec2 position);
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);

    Vec2 velocity_;
    Vec2 contentStart_;
    Vec2 pointerStart_;
    Vec2 previousPosition_;
    bool dragging_ = false;
    bool hasPrevious_ = false;
};

}  // namespace Engine
