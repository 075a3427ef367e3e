// Image geometry: horizontal, vertical and radial fills at 0, 0.25, 0.5 and 1 with their origins and
// directions, cropped texture coordinates, the rules for tiny fills and shapes without a sprite, and
// nine-slicing.

#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "platform/reflect/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageGeometry.h"
#include "platform/ui/UiDrawList.h"
#include "support/CaseNames.h"

using namespace Engine;
using UiTest::ExpectVec2;
using Fill = ImageGeometry::FillMethod;

namespace {

// The sides differ on purpose, so swapped axes or a sweep measured in screen angle give wrong
// numbers below. Normalised (0.25, 0.75) is the point (-50, 25).
const UiRect kRect{-100, -50, 200, 100};  // a 2:1 rect, pivot at its centre
// A part of the texture away from its origin, with a different scale on each axis, so a fill that
// returned plain 0 to 1 coordinates would fail.
const UiRect kUv{0.5f, 0.25f, 0.25f, 0.5f};

// Adds each quad in full, so quads that overlap count twice and push the sum above the expected
// area.
float TotalArea(const UiQuad* quads, int count) {
    float area = 0;
    for (int i = 0; i < count; ++i) area += ImageGeometry::Area(quads[i]);
    return area;
}

// Reads quads[0] before the loop, so at least one quad must have been written. The result is the
// outer box only: a gap between quads does not show in it.
UiRect Bounds(const UiQuad* quads, int count) {
    Vec2 lo = quads[0].position[0];
    Vec2 hi = lo;
    for (int i = 0; i < count; ++i) {
        for (const Vec2& p : quads[i].position) {
            lo = Vec2::Min(lo, p);
            hi = Vec2::Max(hi, p);
        }
    }
    return UiRect::MinMax(lo, hi);
}

/// True when the point lies in one of the quads (each is convex: a fan from its first corner).
bool Covers(const UiQuad* quads, int count, Vec2 p) {
    // Each cross product tells on which side of an edge the point lies, and mixed signs mean
    // outside. Either winding is accepted, and a point on an edge counts as inside, so points
    // expected to be hidden must lie clear of the edges.
    const auto inTriangle = [](Vec2 a, Vec2 b, Vec2 c, Vec2 q) {
        const float d1 = Vec2::Cross(b - a, q - a), d2 = Vec2::Cross(c - b, q - b), d3 = Vec2::Cross(a - c, q - c);
        const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
        const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
        return !(negative && positive);
    };
    for (int i = 0; i < count; ++i) {
        const Vec2* v = quads[i].position;
        if (inTriangle(v[0], v[1], v[2], p) || inTriangle(v[0], v[2], v[3], p)) return true;
    }
    return false;
}

struct LinearCase {
    Fill method;
    // In the cases below, 0 is the left or bottom edge and 1 the right or top one.
    int origin;
    float amount;
    UiRect expected;  // the shown part of kRect
};

// From the far edge the shown part ends at that edge: origin 1 at 0.25 shows 200 * 0.25 = 50
// units, so x starts at 100 - 50 = 50. Vertically that is 100 * 0.25 = 25 units, starting at y =
// 50 - 25 = 25.
const LinearCase kLinearCases[] = {
    {Fill::Horizontal, 0, 0.25f, {-100, -50, 50, 100}},
    {Fill::Horizontal, 0, 0.5f, {-100, -50, 100, 100}},
    {Fill::Horizontal, 0, 1.0f, {-100, -50, 200, 100}},
    {Fill::Horizontal, 1, 0.25f, {50, -50, 50, 100}},
    {Fill::Horizontal, 1, 0.5f, {0, -50, 100, 100}},
    {Fill::Horizontal, 1, 1.0f, {-100, -50, 200, 100}},
    {Fill::Vertical, 0, 0.25f, {-100, -50, 200, 25}},
    {Fill::Vertical, 0, 0.5f, {-100, -50, 200, 50}},
    {Fill::Vertical, 0, 1.0f, {-100, -50, 200, 100}},
    {Fill::Vertical, 1, 0.25f, {-100, 25, 200, 25}},
    {Fill::Vertical, 1, 0.5f, {-100, 0, 200, 50}},
    {Fill::Vertical, 1, 1.0f, {-100, -50, 200, 100}},
};

class LinearFill : public ::testing::TestWithParam<LinearCase> {};

TEST_P(LinearFill, ShowsThePartFromTheOriginWithCroppedUvs) {
    const LinearCase& c = GetParam();
    UiQuad quads[4];
    const int count = ImageGeometry::Filled(kRect, kUv, c.method, c.origin, true, c.amount, quads);
    // Stops the test here if no quad came back, since everything after reads quads[0].
    ASSERT_EQ(count, 1);
    UiTest::ExpectRect(Bounds(quads, 1), c.expected);
    // Texture coordinates crop exactly as the positions do.
    for (int i = 0; i < 4; ++i) {
        // The corner's place in the whole rect, not in the shown part. A fill ending at x = -50
        // gives n.x = 0.25, which must map to u = 0.5 + 0.25 * 0.25 = 0.5625.
        const Vec2 n{(quads[0].position[i].x - kRect.x) / kRect.width, (quads[0].position[i].y - kRect.y) / kRect.height};
        ExpectVec2(quads[0].uv[i], kUv.PointAt(n), 1e-6f);
    }
}

INSTANTIATE_TEST_SUITE_P(Amounts, LinearFill, ::testing::ValuesIn(kLinearCases),
                         [](const auto& info) {
                             const LinearCase& c = info.param;
                             // GoogleTest takes only letters, digits and underscores in these
                             // names and needs each to be unique, as in
                             // "HorizontalFromEdge1At25Percent". The amounts are exact in binary,
                             // so the cast to int loses nothing; another amount could round down.
                             return std::string(c.method == Fill::Horizontal ? "Horizontal" : "Vertical") + "FromEdge" +
                                    std::to_string(c.origin) + "At" + std::to_string(int(c.amount * 100)) + "Percent";
                         });

// The values 0.0009 and 0.0011 close in on the limit from both sides, for linear and radial fills
// alike. A negative amount counts as empty.
TEST(ImageFill, NothingBelowTheMinimumAmount) {
    UiQuad quads[4];
    for (const Fill method : {Fill::Horizontal, Fill::Vertical, Fill::Radial360}) {
        EXPECT_EQ(ImageGeometry::Filled(kRect, kUv, method, 0, true, 0.0f, quads), 0);
        EXPECT_EQ(ImageGeometry::Filled(kRect, kUv, method, 0, true, 0.0009f, quads), 0);
        EXPECT_EQ(ImageGeometry::Filled(kRect, kUv, method, 0, true, -1.0f, quads), 0);
        EXPECT_GT(ImageGeometry::Filled(kRect, kUv, method, 0, true, 0.0011f, quads), 0);
    }
}

struct RadialCase {
    const char* name;
    // The sides run counter-clockwise in the cases below: 0 bottom, 1 right, 2 top, 3 left.
    int origin;
    bool clockwise;
    float amount;
    // One quad for each quadrant the sweep enters: a quarter gives 1, a half 2, the full turn 4.
    int quads;
    std::vector<Vec2> inside;   // normalised points that must be shown
    std::vector<Vec2> outside;  // and points that must not
};

// The points keep away from the centre lines, where neighbouring quadrants meet and Covers would
// accept both sides. The point (0.05, 0.45) lies close to the end of its quarter sweep, so a sweep
// that stops early misses it.
const RadialCase kRadialCases[] = {
    // From the bottom, clockwise: a quarter covers the lower-left quadrant, a half the left half.
    {"bottom clockwise quarter", 0, true, 0.25f, 1, {{0.25f, 0.25f}, {0.05f, 0.45f}}, {{0.75f, 0.25f}, {0.25f, 0.75f}}},
    {"bottom clockwise half", 0, true, 0.5f, 2, {{0.25f, 0.25f}, {0.25f, 0.75f}}, {{0.75f, 0.25f}, {0.75f, 0.75f}}},
    {"bottom counter-clockwise quarter", 0, false, 0.25f, 1, {{0.75f, 0.25f}}, {{0.25f, 0.25f}, {0.75f, 0.75f}}},
    {"top clockwise half", 2, true, 0.5f, 2, {{0.75f, 0.75f}, {0.75f, 0.25f}}, {{0.25f, 0.25f}, {0.25f, 0.75f}}},
    {"right clockwise quarter", 1, true, 0.25f, 1, {{0.75f, 0.25f}}, {{0.75f, 0.75f}, {0.25f, 0.25f}}},
    {"left clockwise quarter", 3, true, 0.25f, 1, {{0.25f, 0.75f}}, {{0.25f, 0.25f}, {0.75f, 0.75f}}},
    {"full", 0, true, 1.0f, 4, {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.9f}, {0.1f, 0.9f}}, {}},
};

class RadialFill : public ::testing::TestWithParam<RadialCase> {};

TEST_P(RadialFill, SweepsFromTheOriginDirection) {
    const RadialCase& c = GetParam();
    UiQuad quads[4];
    const int count = ImageGeometry::Filled(kRect, kUv, Fill::Radial360, c.origin, c.clockwise, c.amount, quads);
    ASSERT_EQ(count, c.quads);
    // A quarter must show 200 * 100 * 0.25 = 5000. Area follows the amount only at multiples of an
    // eighth: a sixteenth spans 22.5 degrees in the unit square and covers about 0.207 of a
    // quadrant, not 0.25. A new case with such an amount needs its own expected area.
    EXPECT_NEAR(TotalArea(quads, count), kRect.width * kRect.height * c.amount, 1e-2f);
    for (const Vec2& n : c.inside) EXPECT_TRUE(Covers(quads, count, kRect.PointAt(n))) << n.x << ", " << n.y;
    for (const Vec2& n : c.outside) EXPECT_FALSE(Covers(quads, count, kRect.PointAt(n))) << n.x << ", " << n.y;
    // Every corner's texture coordinate is its position's, in the cropped sprite rect.
    for (int q = 0; q < count; ++q) {
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = quads[q].position[i];
            ExpectVec2(quads[q].uv[i], kUv.PointAt({(p.x - kRect.x) / kRect.width, (p.y - kRect.y) / kRect.height}), 1e-5f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sweeps, RadialFill, ::testing::ValuesIn(kRadialCases),
                         TestSupport::ByName());

TEST(ImageFill, RadialAnglesAreMeasuredInTheUnitSquare) {
    // An eighth from the bottom, clockwise, reaches the lower-left corner of the rect itself, not the
    // screen-space 45° line: the sweep is not uniform in screen angle on a 2:1 rect.
    UiQuad quads[4];
    // An eighth is 45 degrees in the unit square, which points from the centre straight at the
    // corner (0, 0). On this rect the same line runs about 63 degrees away from straight down.
    ASSERT_EQ(ImageGeometry::Filled(kRect, kUv, Fill::Radial360, 0, true, 0.125f, quads), 1);
    // Any of the four corners may be the one that lands there, so the test does not depend on
    // their order.
    bool reachesCorner = false;
    for (const Vec2& p : quads[0].position) reachesCorner = reachesCorner || Vec2::Approximately(p, {-100, -50}, 1e-3f);
    EXPECT_TRUE(reachesCorner);
    // Half of the lower-left quadrant, cut along its diagonal: 2500.
    EXPECT_NEAR(ImageGeometry::Area(quads[0]), 100 * 50 * 0.5f, 1e-2f);
}

TEST(ImageFill, SlicedKeepsBordersAndStretchesTheMiddle) {
    UiQuad quads[9];
    // The order is left, bottom, right, top, as the corner sizes below show.
    const SpriteBorder border{10, 20, 30, 40};
    const int count = ImageGeometry::Sliced({0, 0, 300, 200}, {0, 0, 1, 1}, {100, 100}, border, 1.0f, quads);
    // The quads come row by row from the bottom, so 0 is the lower-left corner, 4 the middle and 8
    // the upper-right one. The middle is 300 - 10 - 30 = 260 wide and 200 - 20 - 40 = 140 high.
    ASSERT_EQ(count, 9);
    UiTest::ExpectRect(Bounds(&quads[0], 1), {0, 0, 10, 20});      // lower-left corner keeps its size
    UiTest::ExpectRect(Bounds(&quads[4], 1), {10, 20, 260, 140});  // the middle stretches
    UiTest::ExpectRect(Bounds(&quads[8], 1), {270, 160, 30, 40});  // upper-right corner
    // Texture borders are measured against the picture's 100 by 100 pixels, not the rect: 10 / 100
    // and 20 / 100 here, then 1 - 30 / 100 and 1 - 40 / 100 at the opposite corner.
    ExpectVec2(quads[4].uv[0], {0.1f, 0.2f});
    ExpectVec2(quads[4].uv[2], {0.7f, 0.6f});
    // Too small for its borders: they shrink in proportion, and the empty middle goes.
    const int small = ImageGeometry::Sliced({0, 0, 20, 30}, {0, 0, 1, 1}, {100, 100}, border, 1.0f, quads);
    // The borders need 40 by 60 and the rect is half of that, so they become 5 and 15 across, 10
    // and 20 up. Nothing is left for the middle row and column, and only the four corners remain.
    EXPECT_EQ(small, 4);
    UiTest::ExpectRect(Bounds(quads, small), {0, 0, 20, 30});
}

// --- the component's rules

using ImageRules = UiTest::UiFixture;

TEST_F(ImageRules, FillAmountIsClampedAndSettingTheMethodResetsTheOrigin) {
    RectTransform& rect = AddBox("Heart", nullptr, {0, 0}, {100, 100});
    Image& image = rect.Node().AddComponent<Image>();
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.GetFillAmount(), 1.0f);
    image.SetFillAmount(-0.5f);
    EXPECT_EQ(image.GetFillAmount(), 0.0f);
    image.SetFillOrigin(3);
    // The origin set just before is lost here, so code that needs both must set the method first
    // and the origin after it.
    image.SetFillMethod(Image::FillMethod::Horizontal);
    EXPECT_EQ(image.GetFillOrigin(), 0);
}

TEST_F(ImageRules, FillShowsOnlyOnFilledImagesWithASprite) {
    RectTransform& rect = AddBox("Heart", nullptr, {0, 0}, {100, 100});
    Image& image = rect.Node().AddComponent<Image>();
    // The fill is set once and left alone, so each later change in area comes from the sprite or
    // the type.
    image.SetFillMethod(Image::FillMethod::Horizontal);
    image.SetFillAmount(0.25f);
    UiQuad quads[9];

    // No sprite: the whole rect, whatever the type and fill.
    image.SetType(Image::Type::Filled);
    ASSERT_EQ(image.BuildQuads(rect.Rect(), quads), 1);
    EXPECT_NEAR(ImageGeometry::Area(quads[0]), 100 * 100, 1e-2f);

    image.SetSprite(runtime.GetResources().Load<Sprite>("Shapes/White"));
    // Without this stop, a sprite that failed to load would look like the no-sprite rule above.
    ASSERT_TRUE(image.GetSprite());
    ASSERT_EQ(image.BuildQuads(rect.Rect(), quads), 1);
    EXPECT_NEAR(ImageGeometry::Area(quads[0]), 25 * 100, 1e-2f);

    // The sprite and the 0.25 amount are still set, but a simple image ignores them and shows its
    // full 10000 again.
    image.SetType(Image::Type::Simple);
    ASSERT_EQ(image.BuildQuads(rect.Rect(), quads), 1);
    EXPECT_NEAR(ImageGeometry::Area(quads[0]), 100 * 100, 1e-2f);
}

TEST_F(ImageRules, AShapeDrawsARoundedRectInPixels) {
    RectTransform& rect = AddBox("Panel", nullptr, {100, 200}, {300, 100});
    Image& image = rect.Node().AddComponent<Image>();
    image.SetCornerRadius(30);
    runtime.GetDevice().SetScreenSize(540, 960);  // half a pixel per unit
    UiDrawList list;
    UiEmitContext context;
    // The right-hand transform acts first: the rect goes to canvas units, then to pixels.
    context.toPixels = UiAffine::Scale({0.5f, 0.5f}) * rect.Frame().toCanvas;
    context.rect = rect.Rect();
    image.Emit(list, context);
    ASSERT_EQ(list.QuadCount(), 1);
    const UiVertex& v = list.Vertices()[0];
    EXPECT_EQ(v.shade, static_cast<float>(UiShade::RoundedRect));
    // Every length is halved with the scale: the radius 30 becomes 15, the half sides 150 and 50
    // become 75 and 25, and the box's position (100, 200) becomes (50, 100).
    EXPECT_NEAR(v.param, 15.0f, 1e-4f);
    EXPECT_NEAR(v.halfWidth, 75.0f, 1e-4f);
    EXPECT_NEAR(v.halfHeight, 25.0f, 1e-4f);
    EXPECT_NEAR(v.x, 50.0f, 1e-4f);
    EXPECT_NEAR(v.y, 100.0f, 1e-4f);
}

}  // namespace
