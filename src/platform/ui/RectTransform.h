#pragma once

#include "platform/math/Vec2.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiAffine.h"
#include "platform/ui/UiRect.h"

namespace Engine {

class Canvas;
class SceneNode;

/// Where a UI node sits: the map from its own space (the pivot at the origin) to the units of its root
/// canvas, and its rect in its own space.
struct UiFrame {
    UiAffine toCanvas;
    UiRect rect;
};

/// The layout rectangle of a UI node, placed inside its parent's rect by two anchor corners (fractions
/// of the parent's rect), a pivot (a fraction of its own rect), an anchored position (the pivot's offset
/// from the anchor point) and a size delta (its size beyond the anchors' span). The node's local scale
/// (x, y) and its rotation about z apply about the pivot.
///
/// With the parent rect starting at Pmin with size Psize:
///   anchor corners  Amin = Pmin + anchorMin ⊙ Psize, Amax = Pmin + anchorMax ⊙ Psize
///   rect in parent  from Amin + offsetMin to Amax + offsetMax
///   size            Psize ⊙ (anchorMax − anchorMin) + sizeDelta
///   pivot           lerp(Amin, Amax, pivot) + anchoredPosition; own rect (−pivot ⊙ size, size)
/// A node without a RectTransform inside a canvas takes its parent's rect unchanged.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal = 0,
                      Vertical = 1 };

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.0f, 100.0f};

    /// The lower-left corner's offset from the lower-left anchor: anchoredPosition − sizeDelta ⊙ pivot.
    Vec2 OffsetMin() const;
    /// The upper-right corner's offset from the upper-right anchor: anchoredPosition + sizeDelta ⊙ (1 − pivot).
    Vec2 OffsetMax() const;
    /// Moves the lower-left corner to `v` from its anchor, keeping the upper-right corner in place.
    void SetOffsetMin(Vec2 v);
    /// Moves the upper-right corner to `v` from its anchor, keeping the lower-left corner in place.
    void SetOffsetMax(Vec2 v);
    /// Makes the size along `axis` equal `size` with the anchors as they are.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Sets all four anchor-relative corner offsets at once (both anchors, then both offsets).
    void SetAnchorsAndOffsets(Vec2 newAnchorMin, Vec2 newAnchorMax, Vec2 newOffsetMin, Vec2 newOffsetMax);
    /// Stretches the rect over the whole parent (anchors 0 and 1, offsets 0).
    void StretchOverParent() { SetAnchorsAndOffsets({0, 0}, {1, 1}, {0, 0}, {0, 0}); }

    /// The parent's rect size in layout units (the screen in pixels when no canvas is above).
    Vec2 ParentSize() const;
    /// This rect's size in layout units.
    Vec2 Size() const;
    /// This rect in its own space: (−pivot ⊙ size, size).
    UiRect Rect() const;
    /// This rect in its parent's rect space (the parent's pivot at the origin).
    UiRect RectInParent() const;
    /// Where this node sits, computed from the root canvas down.
    UiFrame Frame() const;
    /// The four corners in root-canvas units, in the order lower-left, upper-left, upper-right, lower-right.
    void GetCanvasCorners(Vec2 (&corners)[4]) const;
    /// The bounds of the corners in root-canvas units.
    UiRect CanvasRect() const;
    /// The bounds of the corners in screen pixels (origin at the bottom-left of the screen).
    UiRect ScreenRect() const;
    /// The root canvas above (or on) this node, or null.
    Canvas* RootCanvas() const;

    /// Where the pivot is on screen, in pixels (origin at the bottom-left).
    Vec2 ScreenPosition() const;
    /// Moves the rect (its anchored position) so that its pivot lands on a screen point.
    void SetScreenPosition(Vec2 screenPixels);
    /// Moves the node under another parent keeping its place and size on screen (the anchors stay as
    /// they are; position and size delta are recomputed for the new parent). Null makes it a root.
    void SetParentKeepingPlace(SceneNode* newParent);
    /// A screen point in a node's own space (its pivot at the origin); false when the node's map to
    /// the screen cannot be inverted (a zero scale).
    static bool ScreenToLocal(const SceneNode& node, Vec2 screenPixels, Vec2& local);

    /// The frame of a child placed by `child` inside `parent` (a null `child` takes the parent's rect).
    static UiFrame ChildFrame(const UiFrame& parent, const RectTransform* child, const SceneNode& node);
    /// The frame of any node: its root canvas's when it is one, its parent's rect as placed by its own
    /// RectTransform otherwise; screen pixels when no canvas is above.
    static UiFrame FrameOf(const SceneNode& node);
    /// Layout units to screen pixels for a node (the root canvas's scale factor; 1 outside canvases).
    static float PixelsPerUnit(const SceneNode& node);

    static void DescribeFields(TypeBuilder<RectTransform>& t);
};

}  // namespace Engine
