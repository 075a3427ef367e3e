// Layout groups: children stacked or in rows with padding, spacing and alignment, cells of a grid, sizes
// controlled or kept, and groups that fit their own rect to their content. Inactive and ignored children
// take no place.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace Engine;
using UiTest::ExpectRect;

namespace {

class LayoutTest : public UiTest::UiFixture {
protected:
    // The panel spans x 100 to 500 and y 100 to 400 with y pointing up, so its top edge, where the
    // stacks below start, is at 400.
    LayoutTest() { panel = &AddBox("Panel", nullptr, {100, 100}, {400, 300}); }
    // A child is anchored to the panel's centre with no offset, so a group that failed to place it
    // would leave it in the middle and not at the expected spot.
    RectTransform& Child(const std::string& name, Vec2 size) {
        return AddRect(name, &panel->Node(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    }
    RectTransform* panel = nullptr;
};

TEST_F(LayoutTest, VerticalStacksFromTheTopWithPaddingAndSpacing) {
    auto& group = panel->Node().AddComponent<VerticalLayoutGroup>();
    group.paddingLeft = 10;
    group.paddingTop = 20;
    group.spacing = 5;
    RectTransform& a = Child("A", {100, 50});
    RectTransform& b = Child("B", {80, 30});
    Frame();
    // Counted down from the top: 400 - 20 - 50 = 330 for the first child, then 330 - 5 - 30 = 295
    // for the second.
    ExpectRect(a.CanvasRect(), {110, 330, 100, 50});
    ExpectRect(b.CanvasRect(), {110, 295, 80, 30});
}

TEST_F(LayoutTest, VerticalAlignsTheBlockAndControlsWidths) {
    auto& group = panel->Node().AddComponent<VerticalLayoutGroup>();
    group.childAlignment = UiAlignment::MiddleCenter;
    RectTransform& a = Child("A", {100, 50});
    RectTransform& b = Child("B", {200, 50});
    Frame();
    // The two children form a block 100 high, centred in 300, so its top is at 300. Each child is
    // also centred on its own across the width: 100 + (400 - 100) / 2 = 250.
    ExpectRect(a.CanvasRect(), {250, 250, 100, 50});
    ExpectRect(b.CanvasRect(), {200, 200, 200, 50});
    group.controlChildWidth = true;
    group.paddingLeft = group.paddingRight = 10;
    Frame();
    // A controlled width replaces the child's 100 with the room between the paddings, 400 - 10 -
    // 10 = 380.
    ExpectRect(a.CanvasRect(), {110, 250, 380, 50});
}

TEST_F(LayoutTest, ForceExpandSharesTheSpareRoom) {
    auto& group = panel->Node().AddComponent<HorizontalLayoutGroup>();
    group.controlChildWidth = true;
    group.childForceExpandWidth = true;
    group.spacing = 10;
    RectTransform& a = Child("A", {100, 50});
    RectTransform& b = Child("B", {90, 50});
    Frame();
    // 400 − 10 − 190 = 200 spare, 100 each.
    ExpectRect(a.CanvasRect(), {100, 350, 200, 50});
    // Starts at 100 + 200 + 10 = 310 and ends at 500, so the children and the gap fill the panel
    // exactly.
    ExpectRect(b.CanvasRect(), {310, 350, 190, 50});
}

TEST_F(LayoutTest, HorizontalRowsRightAlignedSkipInactiveAndIgnoredChildren) {
    auto& group = panel->Node().AddComponent<HorizontalLayoutGroup>();
    group.childAlignment = UiAlignment::LowerRight;
    group.spacing = 10;
    RectTransform& a = Child("A", {50, 40});
    RectTransform& hidden = Child("Hidden", {500, 40});
    hidden.Node().SetActive(false);
    RectTransform& free = Child("Free", {20, 20});
    free.Node().AddComponent<LayoutElement>().ignoreLayout = true;
    free.anchoredPosition = {7, 7};
    RectTransform& b = Child("B", {60, 30});
    Frame();
    // The row is 50 + 10 + 60 = 120 wide with a single gap. A skipped child must not add a spacing
    // either, or this x would shift.
    ExpectRect(a.CanvasRect(), {100 + 400 - 120, 100, 50, 40});
    ExpectRect(b.CanvasRect(), {100 + 400 - 60, 100, 60, 30});
    // An ignored child keeps its own anchoring: the panel's centre plus 7, less half its size of
    // 20.
    ExpectRect(free.CanvasRect(), {100 + 200 + 7 - 10, 100 + 150 + 7 - 10, 20, 20});
}

TEST_F(LayoutTest, LayoutElementSizesOverrideTheChildsOwn) {
    auto& group = panel->Node().AddComponent<VerticalLayoutGroup>();
    RectTransform& a = Child("A", {100, 50});
    a.Node().AddComponent<LayoutElement>().preferredHeight = 80;
    RectTransform& b = Child("B", {100, 50});
    Frame();
    // The preferred height of 80 replaces the child's 50 with no control flag set here, and the
    // next child starts below the larger size. The width has no preference, so it stays 100.
    ExpectRect(a.CanvasRect(), {100, 320, 100, 80});
    ExpectRect(b.CanvasRect(), {100, 270, 100, 50});
    (void)group;
}

TEST_F(LayoutTest, GridFillsRowsOfAsManyCellsAsFit) {
    auto& grid = panel->Node().AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 60};
    grid.spacing = {20, 10};
    std::vector<RectTransform*> cells;
    // The size of 1 x 1 shows that the grid sets the cell size itself and ignores the children's
    // own.
    for (int i = 0; i < 7; ++i) cells.push_back(&Child("Cell" + std::to_string(i), {1, 1}));
    Frame();
    // 400 wide fits 3 cells of 100 with 20 between (340); a fourth would need 460.
    ExpectRect(cells[0]->CanvasRect(), {100, 340, 100, 60});
    // The third column starts at 100 + 2 * (100 + 20) = 340. Rows are 60 + 10 = 70 apart, so the
    // seventh cell sits alone in the third row at 340 - 2 * 70 = 200.
    ExpectRect(cells[2]->CanvasRect(), {340, 340, 100, 60});
    ExpectRect(cells[3]->CanvasRect(), {100, 270, 100, 60});
    ExpectRect(cells[6]->CanvasRect(), {100, 200, 100, 60});

    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 2;
    grid.childAlignment = UiAlignment::UpperCenter;
    Frame();
    // Two columns are 220 wide, centred in 400.
    ExpectRect(cells[1]->CanvasRect(), {100 + 90 + 120, 340, 100, 60});
    // Seven cells in two columns make four rows. The lone last cell keeps to the left column of
    // the centred block and is not centred by itself.
    ExpectRect(cells[6]->CanvasRect(), {100 + 90, 340 - 3 * 70, 100, 60});
}

TEST_F(LayoutTest, AGroupCanFitItsOwnRectToItsContent) {
    panel->anchorMin = panel->anchorMax = {0, 1};
    // With anchors and pivot at the top left, a change of height moves the bottom edge and leaves
    // the top in place.
    panel->pivot = {0, 1};
    auto& group = panel->Node().AddComponent<VerticalLayoutGroup>();
    group.paddingTop = group.paddingBottom = 10;
    group.spacing = 4;
    group.fitHeight = true;
    for (int i = 0; i < 5; ++i) Child("Row" + std::to_string(i), {100, 40});
    Frame();
    EXPECT_NEAR(panel->Size().y, 10 + 5 * 40 + 4 * 4 + 10, 1e-3f);
    // One row less takes its gap along: 236 shrinks by 40 + 4 to 192.
    panel->Node().Child(4)->SetActive(false);
    Frame();
    EXPECT_NEAR(panel->Size().y, 10 + 4 * 40 + 3 * 4 + 10, 1e-3f);
}

TEST_F(LayoutTest, NestedGroupsSizeInnerGroupsFirst) {
    auto& outer = panel->Node().AddComponent<VerticalLayoutGroup>();
    outer.spacing = 0;
    // The inner rect starts with no height and gets 120 only from its own group. If the outer
    // group placed its children first, the one after it would sit at 400 - 0 - 30 = 370 and not at
    // 250.
    RectTransform& inner = Child("Inner", {200, 0});
    auto& innerGroup = inner.Node().AddComponent<HorizontalLayoutGroup>();
    innerGroup.fitHeight = true;
    AddRect("Tall", &inner.Node(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 120});
    RectTransform& after = Child("After", {100, 30});
    Frame();
    EXPECT_NEAR(inner.Size().y, 120, 1e-3f);
    ExpectRect(after.CanvasRect(), {100, 400 - 120 - 30, 100, 30});
    (void)outer;
}

}  // namespace
