#pragma once

#include <cstdint>

#include "platform/ui/LayoutGroup.h"

namespace Engine {

/// Children in a grid of equal cells, filled row by row from the upper-left: as many columns as fit the
/// inner width (Flexible), or a fixed number of columns or rows.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible,
                            FixedColumnCount,
                            FixedRowCount };

    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing;
    Constraint constraint = Constraint::Flexible;
    int32_t constraintCount = 2;

    /// Columns and rows for `count` children in an inner width.
    void GridShape(int count, float innerWidth, int& columns, int& rows) const;

    static void DescribeFields(TypeBuilder<GridLayoutGroup>& t);

protected:
    Vec2 BlockSize(const std::vector<RectTransform*>& children, Vec2 inner) const override;
    void PlaceChildren(const std::vector<RectTransform*>& children, Vec2 inner) override;
};

}  // namespace Engine
