/*
 * Works out where UI nodes sit by climbing from a node to its root canvas, or to the screen, and
 * composing frames on the way back down. FrameOf does the climbing and ChildFrame places one rect
 * inside its parent's; sizes, corners and screen positions are read from the result. Frames are
 * not stored, so a query sees the current field values but repeats the climb. The setters run the
 * same relations backwards and store their answer in the anchored position and size delta.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/Canvas.h"

namespace Engine {

JELLY_COMPONENT(RectTransform, "RectTransform");

void RectTransform::DescribeFields(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
}

namespace {

/// Outside every canvas the layout space is the screen itself, in pixels.
UiFrame ScreenFrame(const SceneNode& node) {
    const Device& device = node.GetScene().GetRuntime().GetDevice();
    UiFrame frame;
    frame.rect = {0.0f, 0.0f, static_cast<float>(device.ScreenWidth()), static_cast<float>(device.ScreenHeight())};
    return frame;
}

/// The node's own pose about its pivot: scale, then the turn about z.
UiAffine LocalTurnAndScale(const SceneNode& node) {
    const Vec3 scale = node.LocalScale();
    UiAffine local = UiAffine::Scale({scale.x, scale.y});
    const Quat q = node.LocalRotation();
    // With x, y and z all zero there is no turn, so the Euler conversion is skipped.
    if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f) {
        local = UiAffine::Rotation(node.LocalEulerAngles().z * Mathf::kDeg2Rad) * local;
    }
    return local;
}

}  // namespace

Vec2 RectTransform::OffsetMin() const { return anchoredPosition - Vec2::Scale(sizeDelta, pivot); }

Vec2 RectTransform::OffsetMax() const { return anchoredPosition + Vec2::Scale(sizeDelta, Vec2::One() - pivot); }

void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 delta = v - OffsetMin();
    sizeDelta -= delta;
    // The pivot moves by the part of the change on its far side, which holds the upper-right
    // corner still. With width 100, pivot 0.5 and position 0, the offsets are -50 and 50; setting
    // the minimum to -30 gives delta 20, width 80 and position 10, so the maximum is still 50.
    anchoredPosition += Vec2::Scale(delta, Vec2::One() - pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 delta = v - OffsetMax();
    sizeDelta += delta;
    // The mirror case: with pivot 0.25 and delta 40 the pivot moves by 10, exactly what the wider
    // rect takes back on its lower-left side.
    anchoredPosition += Vec2::Scale(delta, pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    // The anchors' span already supplies part of the size. In a parent 400 wide with anchors 0.25
    // and 0.75 the span is 200, so a size of 250 needs a delta of 50. Equal anchors make the delta
    // the size itself.
    sizeDelta[i] = size - ParentSize()[i] * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::SetAnchorsAndOffsets(Vec2 newAnchorMin, Vec2 newAnchorMax, Vec2 newOffsetMin, Vec2 newOffsetMax) {
    anchorMin = newAnchorMin;
    anchorMax = newAnchorMax;
    // Offsets do not depend on the anchors, and the second call leaves the lower-left corner
    // alone, so it keeps what the first one set.
    SetOffsetMin(newOffsetMin);
    SetOffsetMax(newOffsetMax);
}

Vec2 RectTransform::ParentSize() const {
    const SceneNode* parent = Node().Parent();
    return parent ? FrameOf(*parent).rect.Size() : ScreenFrame(Node()).rect.Size();
}

Vec2 RectTransform::Size() const { return FrameOf(Node()).rect.Size(); }

UiRect RectTransform::Rect() const { return FrameOf(Node()).rect; }

// Uses anchors and offsets alone, so the node's own scale and rotation are not reflected in the
// result.
UiRect RectTransform::RectInParent() const {
    const SceneNode* parent = Node().Parent();
    const UiRect parentRect = parent ? FrameOf(*parent).rect : ScreenFrame(Node()).rect;
    const Vec2 amin = parentRect.Min() + Vec2::Scale(anchorMin, parentRect.Size());
    const Vec2 amax = parentRect.Min() + Vec2::Scale(anchorMax, parentRect.Size());
    return UiRect::MinMax(amin + OffsetMin(), amax + OffsetMax());
}

UiFrame RectTransform::Frame() const { return FrameOf(Node()); }

void RectTransform::GetCanvasCorners(Vec2 (&corners)[4]) const {
    const UiFrame frame = Frame();
    const UiRect& r = frame.rect;
    corners[0] = frame.toCanvas.Apply({r.XMin(), r.YMin()});
    corners[1] = frame.toCanvas.Apply({r.XMin(), r.YMax()});
    corners[2] = frame.toCanvas.Apply({r.XMax(), r.YMax()});
    corners[3] = frame.toCanvas.Apply({r.XMax(), r.YMin()});
}

UiRect RectTransform::CanvasRect() const {
    Vec2 corners[4];
    GetCanvasCorners(corners);
    Vec2 lo = corners[0];
    Vec2 hi = corners[0];
    // A turned rect can have its extremes at any corner, so all four are compared. A square of
    // side 100 turned by 45 degrees gives bounds about 141 wide.
    for (const Vec2& c : corners) {
        lo = Vec2::Min(lo, c);
        hi = Vec2::Max(hi, c);
    }
    return UiRect::MinMax(lo, hi);
}

UiRect RectTransform::ScreenRect() const {
    const UiRect r = CanvasRect();
    const float s = PixelsPerUnit(Node());
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Canvas* RectTransform::RootCanvas() const { return Canvas::RootCanvasOf(Node()); }

Vec2 RectTransform::ScreenPosition() const {
    // The pivot is the origin of the node's own space, so mapping (0, 0) gives its place.
    return Frame().toCanvas.Apply({0.0f, 0.0f}) * PixelsPerUnit(Node());
}

void RectTransform::SetScreenPosition(Vec2 screenPixels) {
    const SceneNode* parent = Node().Parent();
    const UiFrame parentFrame = parent ? FrameOf(*parent) : ScreenFrame(Node());
    UiAffine toParent;
    // A parent whose map cannot be inverted, such as one scaled to zero, leaves the node where it
    // is.
    if (!parentFrame.toCanvas.Invert(toParent)) return;
    const Vec2 target = screenPixels / PixelsPerUnit(Node());
    const Vec2 now = Frame().toCanvas.Apply({0.0f, 0.0f});
    // The anchored position is counted along the parent's axes, so the canvas-space difference is
    // brought into the parent's space first. Working with a difference means the anchors need not
    // be considered.
    anchoredPosition += toParent.ApplyVector(target - now);
}

void RectTransform::SetParentKeepingPlace(SceneNode* newParent) {
    // Place and size must be read before the node moves, since the frame follows the current
    // parent chain.
    const UiFrame before = Frame();
    const float scaleBefore = PixelsPerUnit(Node());
    const Vec2 screenPivot = before.toCanvas.Apply({0.0f, 0.0f}) * scaleBefore;
    const Vec2 screenSize{before.rect.width * before.toCanvas.ScaleX() * scaleBefore,
                          before.rect.height * before.toCanvas.ScaleY() * scaleBefore};
    Node().SetParent(newParent, false);
    const SceneNode* parent = Node().Parent();
    const UiFrame parentFrame = parent ? FrameOf(*parent) : ScreenFrame(Node());
    const float scaleAfter = PixelsPerUnit(Node());
    const Vec3 own = Node().LocalScale();
    // Pixels covered by one unit of the node's own size, its local scale included. With parent
    // scale 1, canvas factor 2 and own scale 1.5 that is 3, so a width of 300 pixels becomes a
    // size of 100.
    const float unitsX = parentFrame.toCanvas.ScaleX() * scaleAfter * own.x;
    const float unitsY = parentFrame.toCanvas.ScaleY() * scaleAfter * own.y;
    // A zero or negative scale gives no usable divisor; the size delta on that axis is then kept.
    if (unitsX > 0.0f) SetSizeWithCurrentAnchors(Axis::Horizontal, screenSize.x / unitsX);
    if (unitsY > 0.0f) SetSizeWithCurrentAnchors(Axis::Vertical, screenSize.y / unitsY);
    SetScreenPosition(screenPivot);
}

bool RectTransform::ScreenToLocal(const SceneNode& node, Vec2 screenPixels, Vec2& local) {
    const float s = PixelsPerUnit(node);
    UiAffine toLocal;
    // Joins the steps from node to canvas and from canvas to pixels, then inverts them together.
    // On failure `local` is left untouched.
    if (!(UiAffine::Scale({s, s}) * FrameOf(node).toCanvas).Invert(toLocal)) return false;
    local = toLocal.Apply(screenPixels);
    return true;
}

UiFrame RectTransform::ChildFrame(const UiFrame& parent, const RectTransform* child, const SceneNode& node) {
    // The parent's frame passes through whole, so this node's own scale and rotation have no
    // effect on the nodes below it.
    if (!child) return parent;
    const Vec2 parentMin = parent.rect.Min();
    const Vec2 parentSize = parent.rect.Size();
    const Vec2 amin = parentMin + Vec2::Scale(child->anchorMin, parentSize);
    const Vec2 amax = parentMin + Vec2::Scale(child->anchorMax, parentSize);
    const Vec2 size = Vec2::Scale(parentSize, child->anchorMax - child->anchorMin) + child->sizeDelta;
    // For a parent rect from -100 to 100, anchors 0 and 1, pivot 0.5, position 10 and delta -20,
    // the size is 180 and the pivot sits at 10; the rect in its own space runs from -90 to 90.
    const Vec2 pivotAt = amin + Vec2::Scale(amax - amin, child->pivot) + child->anchoredPosition;

    UiFrame frame;
    // Read from right to left: scale and turn about the pivot, move the pivot to its place, then
    // apply the parent's map. Another order would swing the node around the parent's origin.
    frame.toCanvas = parent.toCanvas * UiAffine::Translation(pivotAt) * LocalTurnAndScale(node);
    frame.rect = {-child->pivot.x * size.x, -child->pivot.y * size.y, size.x, size.y};
    return frame;
}

UiFrame RectTransform::FrameOf(const SceneNode& node) {
    // The climb ends at a root canvas, whose frame comes from the canvas and not from any
    // RectTransform on the same node.
    if (const Canvas* canvas = node.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
        return canvas->RootFrame();
    }
    const SceneNode* parent = node.Parent();
    const UiFrame parentFrame = parent ? FrameOf(*parent) : ScreenFrame(node);
    return ChildFrame(parentFrame, node.GetComponent<RectTransform>(), node);
}

float RectTransform::PixelsPerUnit(const SceneNode& node) {
    const Canvas* root = Canvas::RootCanvasOf(node);
    return root ? root->ScaleFactor() : 1.0f;
}

}  // namespace Engine
