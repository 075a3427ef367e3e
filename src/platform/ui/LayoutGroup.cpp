/*
 * Gathers a node's layout children, measures the padded room and hands both to a subclass, which
 * decides the block's size and the placing. Arrange goes from collecting to placing, while
 * FitToContent goes through PreferredSize and writes the group's own rect. Both paths refill the
 * same children_ vector, so a collected list holds only until the next collection.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/scene/SceneNode.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

void LayoutGroup::DescribeFields(TypeBuilder<LayoutGroup>& t) {
    t.Field("paddingLeft", &LayoutGroup::paddingLeft);
    t.Field("paddingRight", &LayoutGroup::paddingRight);
    t.Field("paddingTop", &LayoutGroup::paddingTop);
    t.Field("paddingBottom", &LayoutGroup::paddingBottom);
    t.Enum("childAlignment", &LayoutGroup::childAlignment,
           {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}});
    t.Field("fitWidth", &LayoutGroup::fitWidth);
    t.Field("fitHeight", &LayoutGroup::fitHeight);
}

const std::vector<RectTransform*>& LayoutGroup::CollectChildren() {
    children_.clear();
    for (SceneNode* child : Node().Children()) {
        if (!child->IsAlive() || !child->ActiveSelf()) continue;
        RectTransform* rect = child->GetComponent<RectTransform>();
        if (!rect) continue;
        const LayoutElement* element = child->GetComponent<LayoutElement>();
        // A disabled LayoutElement has no say, so its node still takes part.
        if (element && element->Enabled() && element->ignoreLayout) continue;
        children_.push_back(rect);
    }
    return children_;
}

Vec2 LayoutGroup::InnerSize() const {
    const RectTransform* rect = Node().GetComponent<RectTransform>();
    const Vec2 size = rect ? rect->Size() : Vec2{};
    // Padding wider than the rect gives a negative size, which is passed on unclamped.
    return {size.x - paddingLeft - paddingRight, size.y - paddingTop - paddingBottom};
}

Vec2 LayoutGroup::ChildSize(const RectTransform& child) {
    Vec2 size = child.Size();
    if (const LayoutElement* element = child.Node().GetComponent<LayoutElement>(); element && element->Enabled()) {
        // Zero is a real preferred size here and collapses the child on that axis.
        if (element->preferredWidth >= 0.0f) size.x = element->preferredWidth;
        if (element->preferredHeight >= 0.0f) size.y = element->preferredHeight;
    }
    return size;
}

void LayoutGroup::PlaceChild(RectTransform& child, float left, float top, float width, float height) {
    child.anchorMin = {0.0f, 1.0f};
    child.anchorMax = {0.0f, 1.0f};
    child.sizeDelta = {width, height};
    // The anchor is the upper-left corner while y grows upwards, hence the minus. With top 10,
    // height 40 and pivot.y 0.5 the pivot lands at -(10 + 20) = -30.
    child.anchoredPosition = {left + width * child.pivot.x, -(top + height * (1.0f - child.pivot.y))};
}

void LayoutGroup::Arrange() {
    const auto& children = CollectChildren();
    // PlaceChildren can count on at least one child; the linear group divides by the count.
    if (children.empty()) return;
    PlaceChildren(children, InnerSize());
}

Vec2 LayoutGroup::PreferredSize() {
    const auto& children = CollectChildren();
    const Vec2 block = BlockSize(children, InnerSize());
    return {block.x + paddingLeft + paddingRight, block.y + paddingTop + paddingBottom};
}

void LayoutGroup::FitToContent() {
    if (!fitWidth && !fitHeight) return;
    RectTransform* rect = Node().GetComponent<RectTransform>();
    if (!rect) return;
    // Measured once, before either axis is written, so a new width cannot alter the height within
    // this call.
    const Vec2 preferred = PreferredSize();
    if (fitWidth) rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferred.x);
    if (fitHeight) rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferred.y);
}

}  // namespace Engine
