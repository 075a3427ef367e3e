#pragma once

#include "platform/ui/LayoutGroup.h"

namespace Engine {

/// Children in one line along an axis with `spacing` between them: left to right, or top to bottom.
/// Along the line a child keeps its size unless the group controls it and force-expands (the spare room
/// is shared equally); across the line a controlled child spans the whole inner rect.
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    static void DescribeFields(TypeBuilder<LinearLayoutGroup>& t);

protected:
    /// 0 lays children left to right, 1 top to bottom.
    virtual int MainAxis() const = 0;

    Vec2 BlockSize(const std::vector<RectTransform*>& children, Vec2 inner) const override;
    void PlaceChildren(const std::vector<RectTransform*>& children, Vec2 inner) override;

private:
    bool Controls(int axis) const { return axis == 0 ? controlChildWidth : controlChildHeight; }
    bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
};

}  // namespace Engine
