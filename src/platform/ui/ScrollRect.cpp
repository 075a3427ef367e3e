/*
 * Moves a content rect within a view by dragging, gliding or a normalized position, and brings it
 * back when it passes its bounds. Dragging and the per-frame step both take their correction from
 * OffsetToBounds, which compares content and view in the viewport's own space, and both end in
 * SetContentPosition. OnDragStart has to run before OnDrag because it records the starting points.
 * While dragging_ is set OnAfterFrame measures velocity_; once it is clear, the same method spends
 * that velocity on the glide.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

JELLY_COMPONENT(ScrollRect, "ScrollRect");

void ScrollRect::DescribeFields(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content);
    t.Field("viewport", &ScrollRect::viewport);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
    t.Enum("movementType", &ScrollRect::movementType, {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});
    t.Field("elasticity", &ScrollRect::elasticity);
    t.Field("inertia", &ScrollRect::inertia);
    t.Field("decelerationRate", &ScrollRect::decelerationRate);
    t.Field("clipContent", &ScrollRect::clipContent);
}

namespace {

/// How far the content shows when pulled `over` units past its bound in a view `size` long: less and
/// less the further it is pulled, never more than the view.
float RubberDelta(float over, float size) {
    if (size <= 0.0f) return 0.0f;
    // Pulled 100 past the bound in a view of 200, the fraction is 1 - 1 / 1.275, about 0.216, so
    // roughly 43 units show. The sign follows `over`.
    return (1.0f - 1.0f / (std::fabs(over) * 0.55f / size + 1.0f)) * size * Mathf::Sign(over);
}

/// A critically damped spring towards `target` that takes about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the smoothing time is zero.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        // The result is the target by now, so the spring stops dead there.
        velocity = dt > 0.0f ? (result - target) / dt : 0.0f;
    }
    return result;
}

}  // namespace

RectTransform* ScrollRect::Viewport() const {
    // Without a viewport set, the scroll rect's own node serves as the view.
    if (RectTransform* set = viewport.Get()) return set;
    return Node().GetComponent<RectTransform>();
}

UiRect ScrollRect::ViewBounds() const {
    const RectTransform* view = Viewport();
    return view ? view->Rect() : UiRect{};
}

UiRect ScrollRect::ContentBounds() const {
    const RectTransform* view = Viewport();
    const RectTransform* list = content.Get();
    if (!view || !list) return {};
    UiAffine toView;
    if (!view->Frame().toCanvas.Invert(toView)) return {};
    Vec2 corners[4];
    list->GetCanvasCorners(corners);
    // Corners go from canvas units into the view's space before the bounds are taken, so scaled or
    // turned content is compared along the view's axes.
    Vec2 lo = toView.Apply(corners[0]);
    Vec2 hi = lo;
    for (const Vec2& c : corners) {
        const Vec2 p = toView.Apply(c);
        lo = Vec2::Min(lo, p);
        hi = Vec2::Max(hi, p);
    }
    return UiRect::MinMax(lo, hi);
}

// Returns the shift that would bring the content back within its bounds, zero on an axis that is
// off or already in range.
Vec2 ScrollRect::OffsetToBounds() const {
    if (movementType == Movement::Unrestricted || !content) return {};
    const UiRect view = ViewBounds();
    const UiRect list = ContentBounds();
    Vec2 offset;
    const bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) continue;
        const float viewMin = view.Min()[axis];
        const float viewMax = view.Max()[axis];
        const float listMin = list.Min()[axis];
        const float listMax = list.Max()[axis];
        if (listMax - listMin < viewMax - viewMin) {
            // Short content rests at the top (vertical) or the left (horizontal).
            offset[axis] = axis == 1 ? viewMax - listMax : viewMin - listMin;
        } else if (listMin > viewMin) {
            // A gap at the low edge: for a view from 0 to 100 and content from 20 to 300 the shift
            // is -20. Content from -250 to 50 takes the next branch and gets +50.
            offset[axis] = viewMin - listMin;
        } else if (listMax < viewMax) {
            offset[axis] = viewMax - listMax;
        }
    }
    return offset;
}

// Converts to the space the content's anchoredPosition is counted in, so differences between two
// results can be added to it directly, whatever the canvas scale.
Vec2 ScrollRect::PointerInContentParent(Vec2 screen) const {
    const RectTransform* list = content.Get();
    if (!list) return {};
    const SceneNode* parent = list->Node().Parent();
    const UiFrame frame = parent ? RectTransform::FrameOf(*parent) : UiFrame{};
    const float s = RectTransform::PixelsPerUnit(list->Node());
    UiAffine toParent;
    if (!(UiAffine::Scale({s, s}) * frame.toCanvas).Invert(toParent)) return {};
    return toParent.Apply(screen);
}

void ScrollRect::SetContentPosition(Vec2 position) {
    RectTransform* list = content.Get();
    if (!list) return;
    // An axis that does not scroll keeps its present value, whatever the caller computed.
    if (!horizontal) position.x = list->anchoredPosition.x;
    if (!vertical) position.y = list->anchoredPosition.y;
    list->anchoredPosition = position;
}

void ScrollRect::OnDragStart(const PointerInfo& pointer) {
    RectTransform* list = content.Get();
    if (!list) return;
    dragging_ = true;
    velocity_ = {};
    contentStart_ = list->anchoredPosition;
    // Starts from the press and not from the current pointer, so the distance spent reaching the
    // drag threshold is included in the first move.
    pointerStart_ = PointerInContentParent(pointer.pressPosition);
}

void ScrollRect::OnDrag(const PointerInfo& pointer) {
    RectTransform* list = content.Get();
    if (!dragging_ || !list) return;
    // Measured from the start of the drag each time, so rubber-band corrections from earlier
    // events do not pile up.
    Vec2 position = contentStart_ + (PointerInContentParent(pointer.position) - pointerStart_);
    if (!horizontal) position.x = list->anchoredPosition.x;
    if (!vertical) position.y = list->anchoredPosition.y;
    const Vec2 current = list->anchoredPosition;
    // OffsetToBounds reads the live rect, so the wanted position is put in for the measurement and
    // then taken out again.
    list->anchoredPosition = position;
    const Vec2 offset = OffsetToBounds();
    list->anchoredPosition = current;
    if (movementType == Movement::Clamped) {
        position += offset;
    } else if (movementType == Movement::Elastic) {
        const Vec2 viewSize = ViewBounds().Size();
        for (int axis = 0; axis < 2; ++axis) {
            // The full offset would land on the bound; taking the rubber part away leaves a
            // reduced overshoot. An offset of -100 in a view of 200 moves the content by about
            // -57, leaving 43 showing.
            if (offset[axis] != 0.0f) position[axis] += offset[axis] - RubberDelta(offset[axis], viewSize[axis]);
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    // Otherwise the first drag frame after enabling would measure speed from an outdated position.
    hasPrevious_ = false;
}

void ScrollRect::OnAfterFrame() {
    RectTransform* list = content.Get();
    if (!list) return;
    const float dt = GetRuntime().Clock().UnscaledDeltaTime();
    const Vec2 offset = OffsetToBounds();
    Vec2 position = list->anchoredPosition;
    if (!dragging_ && dt > 0.0f && (offset != Vec2{} || velocity_ != Vec2{})) {
        const bool enabled[2] = {horizontal, vertical};
        for (int axis = 0; axis < 2; ++axis) {
            if (!enabled[axis]) {
                velocity_[axis] = 0.0f;
                continue;
            }
            if (movementType == Movement::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                // The spring's target is the bound itself, which is the current position plus the
                // offset.
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                // Only the speed is dropped; an offset that remains sets the spring going again
                // next frame.
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                velocity_[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.25,
                // two steps of half a second each halve the speed, the same as one step of a
                // second.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        if (movementType == Movement::Clamped) {
            // The moved position must be in the rect before the bounds are measured again, or the
            // correction would belong to the old place.
            list->anchoredPosition = position;
            position += OffsetToBounds();
        }
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0.0f && hasPrevious_) {
        const Vec2 measured = (list->anchoredPosition - previousPosition_) / dt;
        // Blends towards the measured speed, a fifth of the way at dt 0.02. Holding the pointer
        // still measures zero, so the stored speed fades before the release.
        velocity_ = Vec2::Lerp(velocity_, measured, dt * 10.0f);
    }
    // Recorded outside drags too, so a new drag has last frame's position to measure from.
    previousPosition_ = list->anchoredPosition;
    hasPrevious_ = true;
}

float ScrollRect::NormalizedPosition(int axis) const {
    const UiRect view = ViewBounds();
    const UiRect list = ContentBounds();
    const float hidden = list.Size()[axis] - view.Size()[axis];
    // With nothing hidden the answer is the resting edge: 1 for the top, 0 for the left.
    if (hidden <= 0.0f) return axis == 1 ? 1.0f : 0.0f;
    // For a view from 0 to 100 and content from -150 to 150, 200 units are hidden and the result
    // is 150 / 200 = 0.75.
    return (view.Min()[axis] - list.Min()[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    RectTransform* list = content.Get();
    if (!list) return;
    const UiRect view = ViewBounds();
    const UiRect bounds = ContentBounds();
    const float hidden = bounds.Size()[axis] - view.Size()[axis];
    // At value 1 with 200 hidden, the content's low edge goes 200 below the view's, so their high
    // edges meet.
    const float wantedMin = view.Min()[axis] - Mathf::Clamp01(value) * Mathf::Max(hidden, 0.0f);
    list->anchoredPosition[axis] += wantedMin - bounds.Min()[axis];
    // Stops a running glide from carrying the content away from the position just set.
    velocity_[axis] = 0.0f;
}

float ScrollRect::VerticalNormalizedPosition() const { return NormalizedPosition(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }
float ScrollRect::HorizontalNormalizedPosition() const { return NormalizedPosition(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }

UiRect ScrollRect::ClipRectPixels() const {
    const RectTransform* view = Viewport();
    // For a turned viewport this is the upright box around its corners, not the turned shape.
    return view ? view->ScreenRect() : UiRect{};
}

}  // namespace Engine
