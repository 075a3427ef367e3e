// Scrolling lists: the content is laid out and clipped to the viewport (nothing drawn or hit outside it),
// a drag moves it and cancels the press of the item under the finger, a release glides on and slows
// down, and the content is held in bounds by a rubber band or a hard clamp.

#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace Engine;

namespace {

class ScrollTest : public UiTest::UiFixture {
protected:
    static constexpr int kItems = 10;
    static constexpr float kItemHeight = 100;

    ScrollTest() {
        RectTransform& listRect = AddBox("List", nullptr, {100, 100}, {400, 300});
        listRect.Node().AddComponent<Image>();
        list = &listRect.Node().AddComponent<ScrollRect>();
        content = &AddRect("Content", &listRect.Node(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        auto& layout = content->Node().AddComponent<VerticalLayoutGroup>();
        layout.controlChildWidth = true;
        layout.fitHeight = true;
        list->content = Ref<RectTransform>(content);
        for (int i = 0; i < kItems; ++i) {
            RectTransform& item = AddRect("Item" + std::to_string(i), &content->Node(), {0, 1}, {0, 1}, {0.5f, 0.5f},
                                          {0, 0}, {100, kItemHeight});
            item.Node().AddComponent<Image>();
            Button& button = item.Node().AddComponent<Button>();
            button.OnClick().Subscribe([this, i] { clicked.push_back(i); });
            items.push_back(&item);
        }
        Frame();
    }

    /// Drags from `from` by `by` in `steps` frames, then releases (or not).
    void Drag(Vec2 from, Vec2 by, int steps, bool release = true) {
        Press(from);
        for (int s = 1; s <= steps; ++s) MoveTo(from + by * (static_cast<float>(s) / steps));
        if (release) Release(from + by);
    }

    ScrollRect* list = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> items;
    std::vector<int> clicked;
};

TEST_F(ScrollTest, TheContentIsLaidOutFromTheTop) {
    EXPECT_NEAR(content->Size().y, kItems * kItemHeight, 1e-3f);
    UiTest::ExpectRect(items[0]->CanvasRect(), {100, 300, 400, 100});
    UiTest::ExpectRect(items[3]->CanvasRect(), {100, 0, 400, 100});
    UiTest::ExpectRect(list->ContentBounds(), {0, -700, 400, 1000});
    UiTest::ExpectVec2(list->OffsetToBounds(), {0, 0});
}

TEST_F(ScrollTest, OnlyWhatIsInsideTheViewportIsDrawn) {
    UiDrawList drawList;
    UiPainter::Paint(scene, {1080, 1920}, drawList);
    // The list's own picture and the three items that fit; the other seven are dropped.
    EXPECT_EQ(drawList.QuadCount(), 4);
    EXPECT_EQ(drawList.CulledCount(), 7);
    for (size_t v = 4; v < drawList.Vertices().size(); ++v) {
        const UiVertex& vertex = drawList.Vertices()[v];
        EXPECT_EQ(vertex.clip[0], 100.0f);
        EXPECT_EQ(vertex.clip[1], 100.0f);
        EXPECT_EQ(vertex.clip[2], 500.0f);
        EXPECT_EQ(vertex.clip[3], 400.0f);
    }
    // Half an item further, a fourth one shows, cut by the clip rect.
    content->anchoredPosition.y = 50;
    UiPainter::Paint(scene, {1080, 1920}, drawList);
    EXPECT_EQ(drawList.QuadCount(), 5);
}

TEST_F(ScrollTest, ItemsOutsideTheViewportCannotBeHit) {
    EXPECT_EQ(Events().Raycast({300, 50}), nullptr);  // item 3 is there, but clipped
    EXPECT_EQ(Events().Raycast({300, 150}), &items[2]->Node());
    Tap({300, 50});
    EXPECT_TRUE(clicked.empty());
}

TEST_F(ScrollTest, ATapOnAnItemClicksIt) {
    Tap({300, 250});
    EXPECT_EQ(clicked, (std::vector<int>{1}));
}

TEST_F(ScrollTest, ADragScrollsAndTheItemUnderTheFingerIsNotClicked) {
    Drag({300, 350}, {0, 200}, 10, false);
    EXPECT_TRUE(list->IsDragging());
    EXPECT_NEAR(content->anchoredPosition.y, 200, 1e-3f);
    EXPECT_EQ(Events().PressedNode(), nullptr);  // the button let go when the drag began
    Release({300, 550});
    EXPECT_TRUE(clicked.empty());
    EXPECT_FALSE(list->IsDragging());
}

TEST_F(ScrollTest, ASmallMoveIsStillATap) {
    Press({300, 350});
    MoveTo({303, 355});
    Release({303, 355});
    EXPECT_EQ(clicked, (std::vector<int>{0}));
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
}

TEST_F(ScrollTest, AFlickGlidesOnAndSlowsDown) {
    Drag({300, 150}, {0, 200}, 4);
    const float released = content->anchoredPosition.y;
    const float speed = list->Velocity().y;
    EXPECT_GT(speed, 100.0f);
    Frame(5);
    EXPECT_GT(content->anchoredPosition.y, released);
    EXPECT_LT(list->Velocity().y, speed);
    Frame(600);
    EXPECT_EQ(list->Velocity().y, 0.0f);
    // It ends inside the bounds: at most the content's height less the viewport's.
    EXPECT_LE(content->anchoredPosition.y, kItems * kItemHeight - 300 + 0.5f);
    UiTest::ExpectVec2(list->OffsetToBounds(), {0, 0}, 0.5f);
}

TEST_F(ScrollTest, PullingPastTheTopStretchesLessThanTheFingerAndSpringsBack) {
    Drag({300, 350}, {0, -200}, 10, false);
    const float pulled = content->anchoredPosition.y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -200.0f);
    Release({300, 150});
    Frame(90);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f);
}

TEST_F(ScrollTest, ClampedContentNeverLeavesItsBounds) {
    list->movementType = ScrollRect::Movement::Clamped;
    Drag({300, 350}, {0, -200}, 5);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
    Drag({300, 110}, {0, 1500}, 5, false);
    EXPECT_NEAR(content->anchoredPosition.y, kItems * kItemHeight - 300, 1e-3f);
    Release({300, 1610});
}

TEST_F(ScrollTest, NormalisedPositionRunsFromBottomToTop) {
    EXPECT_NEAR(list->VerticalNormalizedPosition(), 1, 1e-5f);
    list->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->anchoredPosition.y, 700, 1e-3f);
    list->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition.y, 350, 1e-3f);
}

TEST_F(ScrollTest, AListThatDoesNotScrollThatWayIgnoresTheDrag) {
    Drag({300, 350}, {150, 0}, 5);
    EXPECT_NEAR(content->anchoredPosition.x, 0, 1e-3f);
    EXPECT_TRUE(clicked.empty());  // the drag still belonged to the list
}

}  // namespace
