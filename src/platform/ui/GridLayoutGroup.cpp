/*
 * Lays children out in equal cells, filled row by row. GridShape settles the columns and rows,
 * BlockSize turns them into the size of the occupied block, and PlaceChildren aligns that block
 * and positions each child in it. Both must pass GridShape the same count and width, or the block
 * and the cells would disagree.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

JELLY_COMPONENT(GridLayoutGroup, "GridLayoutGroup");

void GridLayoutGroup::DescribeFields(TypeBuilder<GridLayoutGroup>& t) {
    t.Inherit<LayoutGroup>();
    t.Field("cellSize", &GridLayoutGroup::cellSize);
    t.Field("spacing", &GridLayoutGroup::spacing);
    t.Enum("constraint", &GridLayoutGroup::constraint,
           {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}});
    t.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

// Leaves `columns` at 1 or more in each case, which the divisions by it here and in PlaceChildren
// need.
void GridLayoutGroup::GridShape(int count, float innerWidth, int& columns, int& rows) const {
    const int fixed = std::max(1, static_cast<int>(constraintCount));
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = fixed;
            break;
        case Constraint::FixedRowCount:
            // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
            columns = std::max(1, (count + fixed - 1) / fixed);
            break;
        case Constraint::Flexible: {
            // The last cell has no spacing after it, so one spacing is added to the width: cells
            // of 100 with spacing 10 in 320 give 330 / 110 = 3.
            const float step = cellSize.x + spacing.x;
            // A small tolerance: a width of exactly n cells fits n cells despite rounding.
            columns = step > 0.0f ? static_cast<int>(std::floor((innerWidth + spacing.x + 0.001f) / step)) : count;
            columns = std::max(1, columns);
            break;
        }
    }
    rows = count > 0 ? (count + columns - 1) / columns : 0;
    if (constraint == Constraint::FixedRowCount) rows = std::min(rows, fixed);
}

Vec2 GridLayoutGroup::BlockSize(const std::vector<RectTransform*>& children, Vec2 inner) const {
    const int count = static_cast<int>(children.size());
    if (count == 0) return {};
    int columns = 0, rows = 0;
    GridShape(count, inner.x, columns, rows);
    // Counts only occupied columns, so a short single row is aligned by its real width.
    columns = std::min(columns, count);
    return {columns * cellSize.x + (columns - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
}

void GridLayoutGroup::PlaceChildren(const std::vector<RectTransform*>& children, Vec2 inner) {
    const int count = static_cast<int>(children.size());
    int columns = 0, rows = 0;
    GridShape(count, inner.x, columns, rows);
    const Vec2 block = BlockSize(children, inner);
    const Vec2 align = AlignmentFraction(childAlignment);
    const float left = paddingLeft + (inner.x - block.x) * align.x;
    // The vertical fraction runs upwards while `top` runs down, so it is inverted: 1 puts the
    // block right at the top padding.
    const float top = paddingTop + (inner.y - block.y) * (1.0f - align.y);
    for (int i = 0; i < count; ++i) {
        const int column = i % columns;
        const int row = i / columns;
        PlaceChild(*children[static_cast<size_t>(i)], left + column * (cellSize.x + spacing.x),
                   top + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

}  // namespace Engine
