// Layout rectangles: anchors, pivot, anchored position and size delta place a rect in its parent; the
// corner-offset setters move one corner only; the canvas scaler turns screen pixels into layout units; the
// safe area panel follows the device.

#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "platform/math/Quat.h"
#include "platform/ui/SafeArea.h"
#include "support/CaseNames.h"

using namespace Engine;
using UiTest::ExpectRect;
using UiTest::ExpectVec2;

namespace {

// Builds small layouts on a test canvas, reads the resulting rects back and compares them with
// numbers worked out by hand. Placement and scaler cases come from tables and run as parameterised
// tests; the others are single scenarios on the shared fixture, which supplies the scene, the
// device, the canvas and its scaler. Under an unscaled parent, a value goes to canvas units by
// adding the parent's corner, then to screen pixels by multiplying by the canvas scale. After a
// change of screen size the rects are read at once, while the safe area test runs a frame first.
struct Placement {
    const char* name;
    // The size is a delta added to the span between the anchors, so it equals the final size only
    // where the two anchors coincide. The position is the offset of the pivot from the matching
    // point between the anchors.
    Vec2 anchorMin, anchorMax, pivot, position, size;
    UiRect expectedInParent;  // the parent is a 400 x 200 box
};

// The "top band" row, worked through: the anchors span 400 x 0, so the size is 400 - 40 by 0 + 60,
// or 360 x 60. The pivot sits at (200, 200) + (0, -10) = (200, 190), and the lower-left corner is
// (200 - 180, 190 - 60) = (20, 130).
const Placement kPlacements[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {160, 95, 100, 50}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {10, 5, 380, 190}},
    {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 30}, {345, 165, 50, 30}},
    {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 60}, {20, 130, 360, 60}},
    {"lower-left pivot on a quarter anchor", {0.25f, 0.5f}, {0.25f, 0.5f}, {0, 0}, {0, 0}, {40, 40}, {100, 100, 40, 40}},
    {"anchors spanning part of the parent", {0.25f, 0.25f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {5, 0}, {10, 20}, {100, 40, 210, 70}},
};

// UiFixture already brings the gtest base class, so only the parameter interface is mixed in here.
class RectPlacement : public UiTest::UiFixture, public ::testing::WithParamInterface<Placement> {};

TEST_P(RectPlacement, PlacesTheRectInsideItsParent) {
    const Placement& p = GetParam();
    // The parent is kept away from the canvas origin so that a rect in parent space and the same
    // rect in canvas units have different numbers and cannot be confused.
    RectTransform& parent = AddBox("Parent", nullptr, {100, 100}, {400, 200});
    RectTransform& child = AddRect("Child", &parent.Node(), p.anchorMin, p.anchorMax, p.pivot, p.position, p.size);

    ExpectRect(child.RectInParent(), p.expectedInParent);
    ExpectVec2(child.Size(), p.expectedInParent.Size());
    // The own rect has the pivot at its origin.
    ExpectRect(child.Rect(), {-p.pivot.x * p.expectedInParent.width, -p.pivot.y * p.expectedInParent.height,
                              p.expectedInParent.width, p.expectedInParent.height});
    // In canvas units the parent's lower-left corner (100, 100) is added.
    ExpectRect(child.CanvasRect(), {p.expectedInParent.x + 100, p.expectedInParent.y + 100, p.expectedInParent.width,
                                    p.expectedInParent.height});
}

INSTANTIATE_TEST_SUITE_P(Placements, RectPlacement, ::testing::ValuesIn(kPlacements),
                         TestSupport::ByName());

using RectMaths = UiTest::UiFixture;

TEST_F(RectMaths, OffsetsFollowTheFormulasOfPositionAndSize) {
    RectTransform& rect = AddRect("R", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {10, 20}, {100, 40});
    // offsetMin is position - size ⊙ pivot, here (-15, -10), and offsetMax is position + size ⊙ (1
    // - pivot), here (85, 30). The uneven pivot gives the two corners different shares of the
    // size.
    ExpectVec2(rect.OffsetMin(), {10 - 25, 20 - 30});
    ExpectVec2(rect.OffsetMax(), {10 + 75, 20 + 10});
}

TEST_F(RectMaths, SettingOneCornerOffsetMovesThatCornerOnly) {
    // At 0.5 the factors pivot and 1 - pivot are equal, so a setter that swapped them would still
    // pass; the uneven pivots are there to tell them apart.
    const Vec2 pivots[] = {{0, 0}, {0.5f, 0.5f}, {1, 0.25f}, {0.3f, 1}};
    for (const Vec2 pivot : pivots) {
        SCOPED_TRACE(::testing::Message() << "pivot " << pivot.x << ", " << pivot.y);
        // Each pass builds a fresh parent and rect, so the offsets moved for one pivot do not
        // carry over to the next.
        RectTransform& parent = AddBox("Parent", nullptr, {0, 0}, {400, 200});
        // The anchors span 160 x 160 of the parent, so the rect starts at 190 x 170. A span above
        // zero shows that the setters work on the delta and not on the full size.
        RectTransform& rect = AddRect("R", &parent.Node(), {0.2f, 0.1f}, {0.6f, 0.9f}, pivot, {7, -3}, {30, 10});
        const UiRect before = rect.RectInParent();

        rect.SetOffsetMin(rect.OffsetMin() + Vec2{-10, 5});
        UiRect after = rect.RectInParent();
        ExpectVec2(after.Min(), before.Min() + Vec2{-10, 5});
        ExpectVec2(after.Max(), before.Max());

        rect.SetOffsetMax(rect.OffsetMax() + Vec2{4, -6});
        after = rect.RectInParent();
        // The min corner must still hold the first move, which shows that the second setter left
        // it alone.
        ExpectVec2(after.Min(), before.Min() + Vec2{-10, 5});
        ExpectVec2(after.Max(), before.Max() + Vec2{4, -6});
    }
}

TEST_F(RectMaths, OffsetSettersChangeSizeAndPositionByTheDelta) {
    RectTransform& rect = AddRect("R", nullptr, {0, 0}, {1, 1}, {0.25f, 0.5f}, {0, 0}, {0, 0});
    // offsetMin = v: δ = v − offsetMin; sizeDelta −= δ; anchoredPosition += δ ⊙ (1 − pivot).
    rect.SetOffsetMin({0, 120});
    // Before the call offsetMin is (0, 0), so δ is (0, 120). The size delta drops by 120 in y, and
    // the position rises by 120 · (1 - 0.5) = 60.
    ExpectVec2(rect.sizeDelta, {0, -120});
    ExpectVec2(rect.anchoredPosition, {0, 60});
    // offsetMax = v: δ = v − offsetMax; sizeDelta += δ; anchoredPosition += δ ⊙ pivot.
    rect.SetOffsetMax({-40, 0});
    // offsetMax is still (0, 0) at this point, since 60 - 120 · 0.5 = 0. δ is therefore (-40, 0),
    // and the position moves by -40 · 0.25 = -10 in x only.
    ExpectVec2(rect.sizeDelta, {-40, -120});
    ExpectVec2(rect.anchoredPosition, {-10, 60});
    ExpectVec2(rect.OffsetMin(), {0, 120});
    ExpectVec2(rect.OffsetMax(), {-40, 0});
}

TEST_F(RectMaths, SizeWithCurrentAnchorsAccountsForTheAnchorSpan) {
    RectTransform& parent = AddBox("Parent", nullptr, {0, 0}, {400, 200});
    RectTransform& rect = AddRect("R", &parent.Node(), {0.25f, 0}, {0.75f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
    // The anchors span 200 x 200 of the parent. The setter has to take that span off the wanted
    // size, so a height of 50 needs a negative delta of -150.
    ExpectVec2(rect.sizeDelta, {300 - 200, 50 - 200});
    ExpectVec2(rect.Size(), {300, 50});
}

TEST_F(RectMaths, ScaleAndTurnApplyAboutThePivot) {
    RectTransform& parent = AddBox("Parent", nullptr, {100, 100}, {400, 200});
    RectTransform& rect = AddRect("R", &parent.Node(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50});
    rect.Node().SetLocalScale({2, 2, 1});
    // The pivot lies at (100, 100) + (200, 100) + (10, 20) = (310, 220) in canvas units and stays
    // there. The doubled 200 x 100 box is centred on it, which puts the corner at (210, 170).
    ExpectRect(rect.CanvasRect(), {210, 170, 200, 100});
    // The scale goes back to 1 so that the next check measures the turn alone.
    rect.Node().SetLocalScale({1, 1, 1});
    rect.Node().SetLocalRotation(Quat::Euler(0, 0, 90));
    // A quarter turn swaps width and height around the same pivot: (310 - 25, 220 - 50) = (285,
    // 170). The tolerance is wider to absorb the rounding of the rotation.
    ExpectRect(rect.CanvasRect(), {285, 170, 50, 100}, 1e-2f);
}

TEST_F(RectMaths, NodesWithoutARectTakeTheirParentsRect) {
    RectTransform& parent = AddBox("Parent", nullptr, {100, 100}, {400, 200});
    // This node gets no RectTransform. The stretched child below it must look past it and fill the
    // box of the node above.
    SceneNode& group = scene.CreateNode("Group", &parent.Node());
    RectTransform& child = AddRect("Child", &group, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectRect(child.CanvasRect(), {100, 100, 400, 200});
}

TEST_F(RectMaths, ScreenPositionsFollowTheScaledCanvas) {
    runtime.GetDevice().SetScreenSize(540, 960);  // half a pixel per unit
    RectTransform& parent = AddBox("Parent", nullptr, {100, 100}, {400, 200});
    RectTransform& knob = AddRect("Knob", &parent.Node(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    // The knob's centre is at (300, 200) in canvas units, and the scale of 0.5 halves it.
    UiTest::ExpectVec2(knob.ScreenPosition(), {150, 100});
    knob.SetScreenPosition({200, 120});
    // Screen (200, 120) is canvas (400, 240). The setter stores the distance from the anchor point
    // at (300, 200), hence (100, 40).
    UiTest::ExpectVec2(knob.anchoredPosition, {100, 40});
    UiTest::ExpectVec2(knob.ScreenPosition(), {200, 120});
    Vec2 local;
    ASSERT_TRUE(RectTransform::ScreenToLocal(parent.Node(), {60, 60}, local));
    // Screen (60, 60) is canvas (120, 120), which is 20 units in from the parent's corner at (100,
    // 100).
    UiTest::ExpectVec2(local, {20, 20});
}

TEST_F(RectMaths, MovingUnderAnotherParentKeepsThePlaceOnScreen) {
    RectTransform& from = AddBox("From", nullptr, {100, 100}, {400, 200});
    RectTransform& to = AddBox("To", nullptr, {600, 900}, {300, 300});
    // The new parent differs in place, size and scale, so keeping the old position and size delta
    // would visibly move and enlarge the row.
    to.Node().SetLocalScale({2, 2, 1});
    RectTransform& row = AddRect("Row", &from.Node(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-40, 60});
    const UiRect before = row.ScreenRect();
    row.SetParentKeepingPlace(&to.Node());
    EXPECT_EQ(row.Node().Parent(), &to.Node());
    ExpectRect(row.ScreenRect(), before, 1e-2f);
    // The anchors survive the move; the place on screen has to be kept through the other layout
    // values.
    ExpectVec2(row.anchorMin, {0, 1});
}

// --- the scaler

struct ScalerCase {
    const char* name;
    Vec2 screen;
    CanvasScaler::MatchMode mode;
    // 0 follows the width ratio and 1 the height ratio, with a blend in log space between them.
    // Values outside that range are clamped.
    float match;
    float expectedScale;
};

// On a 1080 x 2400 screen the ratios to the 1080 x 1920 reference are 1 and 1.25. Expand takes the
// smaller and Shrink the larger. Half way in log space is the geometric mean, √(1 · 1.25) ≈ 1.118,
// not the average 1.125.
const ScalerCase kScalerCases[] = {
    {"half size screen matching width", {540, 960}, CanvasScaler::MatchMode::MatchWidthOrHeight, 0, 0.5f},
    {"tall screen matching width", {1080, 2400}, CanvasScaler::MatchMode::MatchWidthOrHeight, 0, 1.0f},
    {"tall screen matching height", {1080, 2400}, CanvasScaler::MatchMode::MatchWidthOrHeight, 1, 1.25f},
    {"tall screen half way in log space", {1080, 2400}, CanvasScaler::MatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(1.25f)},
    {"match beyond 1 is clamped", {1080, 2400}, CanvasScaler::MatchMode::MatchWidthOrHeight, 3, 1.25f},
    {"tall screen expand", {1080, 2400}, CanvasScaler::MatchMode::Expand, 0, 1.0f},
    {"tall screen shrink", {1080, 2400}, CanvasScaler::MatchMode::Shrink, 0, 1.25f},
    {"landscape tablet matching width", {2048, 1536}, CanvasScaler::MatchMode::MatchWidthOrHeight, 0, 2048.0f / 1080.0f},
};

class ScalerFormula : public UiTest::UiFixture, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(ScalerFormula, ScalesTheRootCanvas) {
    const ScalerCase& c = GetParam();
    runtime.GetDevice().SetScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    scaler->matchMode = c.mode;
    scaler->match = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(), c.expectedScale, 1e-4f);
    // The canvas measures the screen in layout units: 1080 x 2400 at a scale of 1.25 is 864 x
    // 1920.
    ExpectVec2(canvas->Size(), c.screen / c.expectedScale, 1e-2f);
    // (W/Rw)^(1−m) · (H/Rh)^m, the same number written the other way.
    if (c.mode == CanvasScaler::MatchMode::MatchWidthOrHeight) {
        const float m = Mathf::Clamp01(c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), std::pow(c.screen.x / 1080.0f, 1 - m) * std::pow(c.screen.y / 1920.0f, m), 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScalerFormula, ::testing::ValuesIn(kScalerCases),
                         TestSupport::ByName());

using Scaler = UiTest::UiFixture;

TEST_F(Scaler, AnElementKeepsItsPlaceInLayoutUnitsOnTwoScreens) {
    RectTransform& button = AddRect("Button", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 250}, {600, 170});
    // The reference-sized screen has scale 1. The centre (540, 960) plus (0, 250) less half the
    // size gives (240, 1125); on the half-size screen below, all four numbers halve.
    ExpectRect(button.ScreenRect(), {240, 1125, 600, 170});
    runtime.GetDevice().SetScreenSize(540, 960);
    ExpectRect(button.ScreenRect(), {120, 562.5f, 300, 85});
}

TEST_F(Scaler, DefaultsAreConstantPixelSizeOn800By600) {
    const CanvasScaler defaults;
    EXPECT_EQ(defaults.mode, CanvasScaler::Mode::ConstantPixelSize);
    ExpectVec2(defaults.referenceResolution, {800, 600});
    EXPECT_EQ(defaults.match, 0.0f);
    // An odd screen size shows that this mode does not look at the screen at all.
    EXPECT_EQ(defaults.ScaleFactorFor({1234, 567}), 1.0f);
}

TEST_F(Scaler, ConstantPixelSizeUsesItsFactor) {
    scaler->mode = CanvasScaler::Mode::ConstantPixelSize;
    scaler->scaleFactor = 2;
    ExpectVec2(canvas->Size(), {540, 960});
}

TEST_F(Scaler, AZeroReferenceStaysFinite) {
    // The zero width makes the width ratio a division by zero, and in a log blend an infinite term
    // times a weight of 0 would be NaN. With match 1 the height alone must decide: 1920 / 1920 =
    // 1.
    const float s = CanvasScaler::ScaleWithScreenSize({1080, 1920}, {0, 1920}, CanvasScaler::MatchMode::MatchWidthOrHeight, 1);
    EXPECT_TRUE(std::isfinite(s));
    EXPECT_NEAR(s, 1.0f, 1e-4f);
}

TEST_F(Scaler, OnlyTheRootCanvasScales) {
    SceneNode& inner = scene.CreateNode("Inner", canvasNode);
    Canvas& nested = inner.AddComponent<Canvas>();
    CanvasScaler& ignored = inner.AddComponent<CanvasScaler>();
    ignored.mode = CanvasScaler::Mode::ConstantPixelSize;
    ignored.scaleFactor = 7;
    runtime.GetDevice().SetScreenSize(540, 960);
    EXPECT_FALSE(nested.IsRootCanvas());
    // The nested canvas reports the root's 0.5, taken from the 540 x 960 screen, and not the
    // factor 7 of its own scaler.
    EXPECT_NEAR(nested.ScaleFactor(), 0.5f, 1e-6f);
}

// --- the safe area

TEST_F(RectMaths, SafeAreaPanelAnchorsToTheDevicesSafeArea) {
    RectTransform& panel = AddRect("Panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel.Node().AddComponent<SafeArea>();
    runtime.GetDevice().SetSafeArea({0, 100, 1080, 1700});
    // The panel is checked only after a frame has run, which gives the component its chance to
    // react to the device.
    Frame();
    // The safe area is given in pixels as corner and size, and the anchors are its edges as
    // fractions of the screen. The top edge is 100 + 1700 = 1800 out of 1920.
    ExpectVec2(panel.anchorMin, {0, 100.0f / 1920.0f}, 1e-6f);
    ExpectVec2(panel.anchorMax, {1, 1800.0f / 1920.0f}, 1e-6f);
    ExpectRect(panel.ScreenRect(), {0, 100, 1080, 1700}, 1e-2f);

    // Screen and safe area both change on a panel that has already been placed, so anchors
    // computed just once would fail here.
    runtime.GetDevice().SetScreenSize(540, 960);
    runtime.GetDevice().SetSafeArea({20, 0, 500, 900});
    Frame();
    ExpectRect(panel.ScreenRect(), {20, 0, 500, 900}, 1e-2f);
}

}  // namespace
