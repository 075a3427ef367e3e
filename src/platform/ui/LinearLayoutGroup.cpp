/*
 * Lays children in a row or a column with one piece of code by indexing vectors with a main axis
 * and a cross axis. BlockSize measures the line for fitting and PlaceChildren walks it with a
 * running position; both take child sizes from ChildSize, so preferred sizes count in each.
 */
#include "platform/ui/LinearLayoutGroup.h"

#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

void LinearLayoutGroup::DescribeFields(TypeBuilder<LinearLayoutGroup>& t) {
    t.Inherit<LayoutGroup>();
    t.Field("spacing", &LinearLayoutGroup::spacing);
    t.Field("controlChildWidth", &LinearLayoutGroup::controlChildWidth);
    t.Field("controlChildHeight", &LinearLayoutGroup::controlChildHeight);
    t.Field("childForceExpandWidth", &LinearLayoutGroup::childForceExpandWidth);
    t.Field("childForceExpandHeight", &LinearLayoutGroup::childForceExpandHeight);
}

Vec2 LinearLayoutGroup::BlockSize(const std::vector<RectTransform*>& children, Vec2 inner) const {
    const int main = MainAxis();
    const int cross = 1 - main;
    float length = 0.0f;
    float thickness = 0.0f;
    for (const RectTransform* child : children) {
        const Vec2 size = ChildSize(*child);
        length += size[main];
        // A controlled child reports the room the group already has, so fitting this axis keeps
        // the current size instead of shrinking to the content.
        thickness = Mathf::Max(thickness, Controls(cross) ? inner[cross] : size[cross]);
    }
    if (children.size() > 1) length += spacing * static_cast<float>(children.size() - 1);
    Vec2 block;
    block[main] = length;
    block[cross] = thickness;
    return block;
}

void LinearLayoutGroup::PlaceChildren(const std::vector<RectTransform*>& children, Vec2 inner) {
    const int main = MainAxis();
    const int cross = 1 - main;
    const float count = static_cast<float>(children.size());

    float used = spacing * (count - 1.0f);
    for (const RectTransform* child : children) used += ChildSize(*child)[main];
    const float spare = inner[main] - used;
    // With inner 320, three children of 80 and spacing 10, used is 260 and spare 60, so each child
    // grows by 20. Overfull lines are never shrunk.
    const float share = (Controls(main) && Expands(main) && spare > 0.0f) ? spare / count : 0.0f;
    const float length = used + share * count;

    // Alignment measured from the padded upper-left corner, x to the right and y downwards.
    const Vec2 align = AlignmentFraction(childAlignment);
    const Vec2 fromCorner{align.x, 1.0f - align.y};
    // An overfull line gives a negative start: inner 200, length 260 and a fraction of 0.5 begin
    // at -30, sticking out equally at both ends.
    float position = (inner[main] - length) * fromCorner[main];
    for (RectTransform* child : children) {
        Vec2 size = ChildSize(*child);
        size[main] += share;
        if (Controls(cross)) size[cross] = inner[cross];
        Vec2 at;
        at[main] = position;
        at[cross] = (inner[cross] - size[cross]) * fromCorner[cross];
        PlaceChild(*child, paddingLeft + at.x, paddingTop + at.y, size.x, size.y);
        position += size[main] + spacing;
    }
}

}  // namespace Engine
