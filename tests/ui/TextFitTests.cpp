// Names that fit their box: a one-line text wider than its rect shrinks to its smallest size and then
// ends in an ellipsis, keeping its own text whole; and emoji and symbols, which the text faces lack,
// come from the symbols font instead of showing as empty boxes.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "UiTestSupport.h"
#include "platform/reflect/Resources.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

using namespace Engine;

namespace {

// Builds Text labels of size 58 on the fixture's canvas and checks what they report back: shown
// text, shown size, laid-out glyphs and advances. The parameterised cases set a smallest size and
// the ellipsis switch on one fixed box and compare the outcome with flags in a table. A plain test
// then decodes a cut text again to look for split characters. The last tests turn to the font
// behind the label: first with its fallback loaded, then with a fallback source that the test
// itself holds back and releases.
const std::string kEllipsis = "\xE2\x80\xA6";

// One row of the table. A minFontSize of 0 turns shrinking off, so such a row expects the full
// size and can only be cut. The name becomes part of the test's name, so it has to be unique and
// made of letters, digits or underscores.
struct FitCase {
    const char* name;
    const char* text;
    float minFontSize;
    bool ellipsis;
    bool shrinks;  // drawn smaller than asked
    bool cut;      // drawn with an ellipsis
};

// UiFixture is already a testing::Test, so only WithParamInterface is added; TestWithParam would
// bring in a second Test base.
class TextFitTest : public UiTest::UiFixture, public ::testing::WithParamInterface<FitCase> {
protected:
    static constexpr float kWidth = 520.0f;  // the settings panel's name box
    static constexpr float kSize = 58.0f;
};

TEST_P(TextFitTest, ALongNameShrinksThenEndsInAnEllipsisWithinItsBox) {
    const FitCase& c = GetParam();
    RectTransform& rect = AddBox("Name", nullptr, {0, 0}, {kWidth, 140});
    Text& label = rect.Node().AddComponent<Text>();
    label.SetFont(runtime.GetResources().Load<Font>("Fonts/Body"));
    label.SetFontSize(kSize);
    // Without this a long name could go on to a second line instead of having to shrink or be cut.
    label.SetWrap(false);
    label.SetMinFontSize(c.minFontSize);
    label.SetEllipsis(c.ellipsis);
    label.SetText(c.text);
    const TextLayout& layout = label.Layout();
    EXPECT_EQ(label.GetText(), c.text) << "the name itself is kept whole";
    EXPECT_EQ(label.ShownFontSize() < kSize, c.shrinks) << label.ShownFontSize();
    // The floor is the row's smallest size, or the full 58 when that is 0.
    EXPECT_GE(label.ShownFontSize(), c.minFontSize > 0 ? c.minFontSize : kSize);
    const std::string& shown = label.ShownText();
    // The length is checked first because the subtraction is unsigned: a shown text under three
    // bytes would wrap to a huge position and compare would throw. For "Jelly" the last three
    // bytes are "lly", so it does not count as cut.
    const bool endsCut = shown.size() >= kEllipsis.size() && shown.compare(shown.size() - kEllipsis.size(), kEllipsis.size(), kEllipsis) == 0;
    EXPECT_EQ(endsCut, c.cut) << shown;
    EXPECT_LE(layout.Size().x, kWidth + 0.5f) << shown;
    EXPECT_LE(label.PreferredSize().x, kWidth + 0.5f) << "layout checks see what is drawn";
}

// The same sixteen letters appear with a smallest size of 30 and of 0: the first has to fit by
// shrinking alone, the second has to be cut at full size. Thirty letters leave about 17 units each
// in the 520 box, too little even at size 30, so that row expects both.
INSTANTIATE_TEST_SUITE_P(
    Names, TextFitTest,
    ::testing::Values(FitCase{"ShortNameUntouched", "Jelly", 30, true, false, false},
                      FitCase{"SixteenWideLettersShrink", "WWWWWWWWWWWWWWWW", 30, true, true, false},
                      FitCase{"LongerStillIsCut", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 30, true, true, true},
                      FitCase{"CutWithoutShrinking", "WWWWWWWWWWWWWWWW", 0, true, false, true},
                      FitCase{"EmojiAreCutWhole",
                              "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
                              "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
                              "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
                              0, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

class TextCutTest : public UiTest::UiFixture {};

// Each é is two bytes, so a cut made by bytes could leave a lone \xC3 in front of the ellipsis.
// Decoding the shown text would then give 0xFFFD, the mark for broken bytes.
TEST_F(TextCutTest, AnEllipsisNeverSplitsACharacter) {
    RectTransform& rect = AddBox("Name", nullptr, {0, 0}, {200, 100});
    Text& label = rect.Node().AddComponent<Text>();
    label.SetFontSize(58);
    label.SetWrap(false);
    label.SetEllipsis(true);
    label.SetText("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");  // é × 10
    const std::string& shown = label.ShownText();
    // NextCodepoint moves i past the character it reads, which is what ends the loop.
    size_t i = 0;
    while (i < shown.size()) EXPECT_NE(TextLayout::NextCodepoint(shown, i), 0xFFFDu) << shown;
}

// --- emoji

class EmojiTest : public UiTest::UiFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(EmojiTest, ANameWithEmojiDrawsEveryCharacterAndNoMissingGlyphBox) {
    Asset<Font> font = runtime.GetResources().Load<Font>(GetParam());
    ASSERT_TRUE(font);
    // Checked before the label is built, since the symbols below can only come from the fallback.
    ASSERT_NE(font->Fallback(), nullptr) << "the symbols font (fonts-symbola) is missing";
    // Grinning face, sparkles, heart with its emoji selector, party popper, octopus, a star symbol.
    const std::string name = "Jo\xF0\x9F\x98\x80\xE2\x9C\xA8\xE2\x9D\xA4\xEF\xB8\x8F\xF0\x9F\x8E\x89\xF0\x9F\x90\x99\xE2\x98\x85";
    RectTransform& rect = AddBox("Name", nullptr, {0, 0}, {900, 140});
    Text& label = rect.Node().AddComponent<Text>();
    label.SetFont(font);
    label.SetFontSize(58);
    label.SetWrap(false);
    label.SetText(name);
    int drawn = 0;
    for (const TextGlyph& glyph : label.Layout().Glyphs()) {
        EXPECT_TRUE(font->HasGlyph(glyph.codepoint)) << "U+" << std::hex << glyph.codepoint << " would be a missing-glyph box";
        // The selector has a glyph entry in the layout but no width, so it is skipped before the
        // checks for a positive advance and a picture.
        if (glyph.codepoint == 0xFE0F) {
            EXPECT_EQ(glyph.advance, 0.0f) << "the emoji selector takes no room";
            continue;
        }
        EXPECT_GT(glyph.advance, 0.0f) << std::hex << glyph.codepoint;
        if (font->Picture(glyph.codepoint)) ++drawn;
    }
    // J, o and six symbols make 8; the selector is the ninth glyph and is not counted.
    EXPECT_EQ(drawn, 8) << "every visible character has a picture";
    // Guards against HasGlyph saying yes to everything once a fallback is set.
    EXPECT_FALSE(font->HasGlyph(0x10FFFD)) << "a character no font has is still told apart";
}

// The first six characters, "Fonts/", are taken off because a test name may not contain a slash:
// "Fonts/BodyBold" becomes "BodyBold".
INSTANTIATE_TEST_SUITE_P(Faces, EmojiTest, ::testing::Values("Fonts/Body", "Fonts/BodyBold", "Fonts/Title"),
                         [](const auto& info) { return std::string(info.param).substr(6); });

// The page fetches the symbols font the first time a character needs it: until it has come that
// character is a box, and the texts laid out meanwhile are laid out again once it is there.
class SymbolsOnTheirWayTest : public UiTest::UiFixture {};

TEST_F(SymbolsOnTheirWayTest, ASymbolsFontOnItsWayIsAskedForAgainAndTheTextsGetTheirEmojiWhenItComes) {
    Resources& resources = runtime.GetResources();
    Asset<Font> body = resources.Load<Font>("Fonts/Body");
    Asset<Font> symbols = resources.Load<Font>("Fonts/Symbols");
    ASSERT_TRUE(body && symbols) << "the text or symbols font is missing";
    std::string error;
    // The test installs its own fallback source, so it makes a separate face from the body font's
    // file, atlas and raster size.
    std::shared_ptr<Font> face = Font::FromFile(body->File(), body->Atlas(), body->RasterSize(), error);
    ASSERT_TRUE(face) << error;
    bool arrived = false;
    int asked = 0;
    // An empty optional means "not yet, ask again", while a font ends the asking. The captures are
    // by reference, so setting arrived later changes the answer of the source already installed.
    face->SetFallbackSource([&]() -> std::optional<std::shared_ptr<const Font>> {
        ++asked;
        if (!arrived) return std::nullopt;
        return symbols.Shared();
    });
    const uint32_t octopus = 0x1F419;
    RectTransform& rect = AddBox("Name", nullptr, {0, 0}, {900, 140});
    Text& label = rect.Node().AddComponent<Text>();
    label.SetFont(Asset<Font>(face, "Fonts/BodyOnItsWay"));
    label.SetFontSize(58);
    label.SetWrap(false);
    label.SetText("Jo\xF0\x9F\x90\x99");

    // Asks the label for its layout anew on each call, so it sees a rebuild. The -1 for a missing
    // octopus cannot be taken for a real advance.
    const auto octopusAdvance = [&]() {
        for (const TextGlyph& glyph : label.Layout().Glyphs()) {
            if (glyph.codepoint == octopus) return glyph.advance;
        }
        return -1.0f;
    };
    // Has to run before the font arrives, so that there is an old layout to replace.
    const float boxAdvance = octopusAdvance();
    EXPECT_FALSE(face->HasGlyph(octopus)) << "no symbols yet";
    const uint32_t before = face->GlyphsVersion();
    EXPECT_EQ(face->GlyphsVersion(), before) << "nothing changes while the font is on its way";
    EXPECT_GT(asked, 1) << "a font on its way is asked for again";

    arrived = true;
    // Nothing else touches the face after arrived is set, so GlyphsVersion itself has to ask the
    // source and notice the font.
    EXPECT_NE(face->GlyphsVersion(), before);
    EXPECT_TRUE(face->HasGlyph(octopus));
    // No setter was called on the label in between: the changed glyph version alone has to make it
    // lay out again.
    EXPECT_EQ(octopusAdvance(), symbols->Advance(octopus, 58)) << "the text is laid out again with the emoji (a box was " << boxAdvance << ")";
    const int askedWhenItCame = asked;
    // A character neither font has is the one most likely to send the face back to its source, so
    // it is the one tried here.
    EXPECT_FALSE(face->HasGlyph(0x10FFFD));
    face->GlyphsVersion();
    EXPECT_EQ(asked, askedWhenItCame) << "once it has come, it is not asked for again";
}

}  // namespace
