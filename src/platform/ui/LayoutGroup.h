#pragma once

#include <vector>

#include "platform/math/Vec2.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiAlignment.h"
#include "platform/ui/UiRect.h"

namespace Engine {

class RectTransform;

/// Arranges the node's active children (those with a RectTransform and no LayoutElement that ignores
/// layout) inside its rect less the padding. Children are pinned to the upper-left corner and given their
/// place and size. With fitWidth / fitHeight the group also resizes its own rect to its content (a scroll
/// list's content). The UI's layout pass runs every group each frame, children's groups first for sizes
/// and parents first for placement.
class LayoutGroup : public Component {
public:
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    UiAlignment childAlignment = UiAlignment::UpperLeft;
    bool fitWidth = false;
    bool fitHeight = false;

    /// Places and sizes the children now.
    void Arrange();
    /// The size the group wants: its padding around the block of its children.
    Vec2 PreferredSize();
    /// Resizes the group's own rect to PreferredSize on the fitted axes.
    void FitToContent();

    /// A child's size as a layout sees it: its LayoutElement's preferred sizes, else its current size.
    static Vec2 ChildSize(const RectTransform& child);
    /// Pins a child to the parent's upper-left corner with its rect at (left, top) from that corner
    /// (measured right and down) and the given size.
    static void PlaceChild(RectTransform& child, float left, float top, float width, float height);

    static void DescribeFields(TypeBuilder<LayoutGroup>& t);

protected:
    /// The children's block size for an inner (padded) size.
    virtual Vec2 BlockSize(const std::vector<RectTransform*>& children, Vec2 inner) const = 0;
    /// Places the children inside the inner rect, given as its size (the origin is the padded corner).
    virtual void PlaceChildren(const std::vector<RectTransform*>& children, Vec2 inner) = 0;

    const std::vector<RectTransform*>& CollectChildren();
    Vec2 InnerSize() const;

private:
    std::vector<RectTransform*> children_;  // reused every pass
};

}  // namespace Engine
