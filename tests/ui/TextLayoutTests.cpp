// Text layout with the body font's metrics: lines break at spaces (or inside a word too long for the
// width), each line is aligned, the block is aligned vertically, and the layout is rebuilt only when
// something it depends on changes.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/reflect/Resources.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "support/CaseNames.h"

using namespace Engine;

namespace {

// Most tests call Build on the shared layout with a text, settings and a rect, then read back
// lines, glyphs, size or caret. Expected widths and heights are measured from the same font at the
// same size, not written as numbers, with a small slack for rounding. Heights count upwards, so a
// later line has a smaller baseline. The alignment cases reuse the fixture with a table of
// parameters, and the last test goes through a Text component to see when it rebuilds.
class TextLayoutTest : public UiTest::UiFixture {
protected:
    // Loading is done here and not in a constructor because ASSERT needs a function it can return
    // from; when it fails, the test body is not run and the font is not dereferenced.
    void SetUp() override {
        font = runtime.GetResources().Load<Font>("Fonts/Body");
        ASSERT_TRUE(font) << "the body font (fonts-dejavu-core) is missing";
    }
    float Width(const std::string& text) const { return TextLayout::MeasureWidth(*font, text, kSize); }

    TextLayoutSettings Settings(UiAlignment alignment = UiAlignment::UpperLeft, bool wrap = true) const {
        TextLayoutSettings s;
        s.fontSize = kSize;
        s.alignment = alignment;
        s.wrap = wrap;
        return s;
    }

    static constexpr float kSize = 40.0f;
    Asset<Font> font;
    TextLayout layout;
};

TEST_F(TextLayoutTest, FontMetricsScaleWithSize) {
    EXPECT_GT(font->Ascent(kSize), 0.0f);
    EXPECT_GT(font->Descent(kSize), 0.0f);
    // Lines set one line height apart therefore do not overlap.
    EXPECT_GE(font->LineHeight(kSize), font->Ascent(kSize) + font->Descent(kSize) - 1e-3f);
    EXPECT_NEAR(font->Advance('m', 2 * kSize), 2 * font->Advance('m', kSize), 1e-4f);
    // Holds only for a proportional face; a fixed-width one would fail here.
    EXPECT_GT(font->Advance('m', kSize), font->Advance('i', kSize));
    EXPECT_TRUE(font->HasGlyph('A'));
}

TEST_F(TextLayoutTest, WrapsAtTheLastSpaceThatFits) {
    // One unit of slack keeps rounding from pushing "beta" down, yet leaves far too little room
    // for "gamma".
    const float width = Width("alpha beta") + 1.0f;
    layout.Build(*font, "alpha beta gamma", Settings(), {0, 0, width, 500});
    ASSERT_EQ(layout.Lines().size(), 2u);
    EXPECT_EQ(layout.LineText(0), "alpha beta ");
    EXPECT_EQ(layout.LineText(1), "gamma");
    // A trailing space does not count towards the line's width.
    EXPECT_NEAR(layout.Lines()[0].width, Width("alpha beta"), 0.5f);
    EXPECT_NEAR(layout.Lines()[1].width, Width("gamma"), 0.5f);
    EXPECT_LE(layout.Size().x, width);
}

// There is no space to go back to, so the line ends before the first letter that does not fit:
// five letters and half a unit leave no room for "f".
TEST_F(TextLayoutTest, BreaksInsideAWordLongerThanTheWidth) {
    layout.Build(*font, "abcdefghij", Settings(), {0, 0, Width("abcde") + 0.5f, 500});
    ASSERT_EQ(layout.Lines().size(), 2u);
    EXPECT_EQ(layout.LineText(0), "abcde");
    EXPECT_EQ(layout.LineText(1), "fghij");
}

TEST_F(TextLayoutTest, WithoutWrappingTextRunsPastTheWidth) {
    layout.Build(*font, "alpha beta gamma", Settings(UiAlignment::UpperLeft, false), {0, 0, 50, 500});
    ASSERT_EQ(layout.Lines().size(), 1u);
    EXPECT_NEAR(layout.Size().x, Width("alpha beta gamma"), 0.5f);
}

TEST_F(TextLayoutTest, NewLinesStartLinesOneLineHeightApart) {
    TextLayoutSettings settings = Settings();
    settings.lineSpacing = 1.5f;
    layout.Build(*font, "one\ntwo\n\nfour", settings, {0, 0, 1000, 1000});
    ASSERT_EQ(layout.Lines().size(), 4u);
    EXPECT_EQ(layout.LineText(2), "");
    // The empty third line still takes its full height, so the first and fourth baselines are
    // three steps, or 4.5 line heights, apart. The first is the higher one, which makes the
    // difference positive.
    EXPECT_NEAR(layout.Lines()[0].baseline - layout.Lines()[3].baseline, 3 * 1.5f * font->LineHeight(kSize), 1e-3f);
}

// Both numbers are shares of the free space: column is the part left of a line, row the part below
// the block. Row 1 is therefore the top.
struct AlignmentCase {
    UiAlignment alignment;
    float column;  // 0 left, 0.5 centre, 1 right
    float row;     // 1 upper, 0.5 middle, 0 lower
};

class TextAlignment : public TextLayoutTest, public ::testing::WithParamInterface<AlignmentCase> {};

// Two lines of different width show that each is placed by its own width. For a centred line of
// width w the left edge is -200 + (400 - w) * 0.5, which is -w / 2.
TEST_P(TextAlignment, PlacesEachLineAndTheBlock) {
    const AlignmentCase& c = GetParam();
    const UiRect rect{-200, -100, 400, 200};
    layout.Build(*font, "wide line here\nshort", Settings(c.alignment), rect);
    ASSERT_EQ(layout.Lines().size(), 2u);
    for (const TextLine& line : layout.Lines()) {
        EXPECT_NEAR(line.left, rect.x + (rect.width - line.width) * c.column, 1e-3f);
    }
    // The block runs from the first line's ascent to the last line's descent, without any extra
    // gap above or below. If it were 90 high, the room would be 110 and a middle block would start
    // at -100 + 55 = -45.
    const float blockTop = layout.Lines()[0].baseline + font->Ascent(kSize);
    const float blockBottom = layout.Lines()[1].baseline - font->Descent(kSize);
    EXPECT_NEAR(blockTop - blockBottom, layout.Size().y, 1e-3f);
    const float room = rect.height - layout.Size().y;
    EXPECT_NEAR(blockBottom, rect.y + room * c.row, 1e-3f);
    // Glyphs start at their line's left edge.
    EXPECT_NEAR(layout.Glyphs()[0].x, layout.Lines()[0].left, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignment,
                         ::testing::Values(AlignmentCase{UiAlignment::UpperLeft, 0, 1},
                                           AlignmentCase{UiAlignment::UpperRight, 1, 1},
                                           AlignmentCase{UiAlignment::MiddleCenter, 0.5f, 0.5f},
                                           AlignmentCase{UiAlignment::MiddleLeft, 0, 0.5f},
                                           AlignmentCase{UiAlignment::LowerCenter, 0.5f, 0},
                                           AlignmentCase{UiAlignment::LowerRight, 1, 0}),
                         [](const auto& info) {
                             const AlignmentCase& c = info.param;
                             // Exact comparison works because 0, 0.5 and 1 have exact float
                             // values.
                             return std::string(c.row == 1 ? "Upper" : c.row == 0 ? "Lower"
                                                                                  : "Middle") +
                                    (c.column == 0 ? "Left" : c.column == 1 ? "Right"
                                                                            : "Center");
                         });

TEST_F(TextLayoutTest, TruncatingDropsLinesThatDoNotFit) {
    TextLayoutSettings settings = Settings();
    settings.truncate = true;
    // The last line needs only its ascent and descent, not a full line height, so two lines take
    // one step plus that. A third would need another whole step, and the spare unit is not enough.
    const float twoLines = font->LineHeight(kSize) + font->Ascent(kSize) + font->Descent(kSize) + 1.0f;
    layout.Build(*font, "one\ntwo\nthree", settings, {0, 0, 1000, twoLines});
    ASSERT_EQ(layout.Lines().size(), 2u);
    EXPECT_EQ(layout.LineText(1), "two");
    // Three letters from each kept line: neither the line breaks nor the dropped line leave glyphs
    // behind.
    EXPECT_EQ(layout.Glyphs().size(), 6u);
}

TEST_F(TextLayoutTest, CaretStandsAfterTheLastCharacter) {
    layout.Build(*font, "abc", Settings(), {10, 0, 1000, 100});
    EXPECT_NEAR(layout.CaretPosition().x, 10 + Width("abc"), 0.5f);
    // An empty text still has a caret, placed by the alignment: the middle of a 1000 wide rect is
    // 500.
    layout.Build(*font, "", Settings(UiAlignment::MiddleCenter), {0, 0, 1000, 100});
    EXPECT_NEAR(layout.CaretPosition().x, 500, 1e-3f);
}

TEST_F(TextLayoutTest, DecodesUtf8AndReplacesBrokenBytes) {
    layout.Build(*font, "\xC3\xA9t\xC3\xA9", Settings(), {0, 0, 1000, 100});
    ASSERT_EQ(layout.Glyphs().size(), 3u);
    EXPECT_EQ(layout.Glyphs()[0].codepoint, 0xE9u);
    EXPECT_EQ(layout.LineText(0), "\xC3\xA9t\xC3\xA9");
    // The literal is split after \xFF because a hex escape takes in all hex digits that follow,
    // and "b" is one.
    layout.Build(*font,
                 "a\xFF"
                 "b\xE2\x82",
                 Settings(), {0, 0, 1000, 100});
    // One replacement for each broken byte: a, \xFF, b, then \xE2 and \x82 separately, as the
    // three-byte character they begin is never finished.
    ASSERT_EQ(layout.Glyphs().size(), 5u);
    EXPECT_EQ(layout.Glyphs()[1].codepoint, 0xFFFDu);
    EXPECT_EQ(layout.Glyphs()[3].codepoint, 0xFFFDu);
}

TEST_F(TextLayoutTest, TheLabelRebuildsItsLayoutOnlyWhenSomethingChanged) {
    // The label is given no font, so the widths measured here match only if its default font has
    // the body font's metrics.
    RectTransform& rect = AddBox("Label", nullptr, {0, 0}, {Width("alpha beta") + 1.0f, 300});
    Text& label = rect.Node().AddComponent<Text>();
    label.SetFontSize(kSize);
    label.SetText("alpha beta gamma");
    EXPECT_EQ(label.Layout().Lines().size(), 2u);
    // Kept only to compare addresses; a later rebuild may move the glyphs, so it must not be read
    // through after a change.
    const TextGlyph* first = label.Layout().Glyphs().data();
    EXPECT_EQ(label.Layout().Glyphs().data(), first);
    // The size is written straight into the field, with no call to the label, so Layout() has to
    // notice the new width by itself.
    rect.sizeDelta.x = 2000;
    EXPECT_EQ(label.Layout().Lines().size(), 1u);
    label.SetText("alpha");
    EXPECT_EQ(label.Layout().Glyphs().size(), 5u);
    // The preferred width follows the text, not the 2000 wide box.
    EXPECT_NEAR(label.PreferredSize().x, Width("alpha"), 0.5f);
    EXPECT_FALSE(label.IsRaycastTarget());
}

}  // namespace
