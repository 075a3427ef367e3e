// Pictures: the atlas packs regions without overlap and grows its pages; every named icon comes from the
// icon font as a square distance-field picture; country flags load by name from the flag package; PNG
// sprites load by resource path; fonts rasterise glyphs only when they are first drawn, or take them from
// the fields the build baked.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "UiTestSupport.h"
#include "platform/device/LogCapture.h"
#include "platform/reflect/Resources.h"
#include "platform/ui/CountryFlags.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlyphFields.h"
#include "platform/ui/IconFields.h"
#include "platform/ui/IconGlyphs.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiAtlas.h"
#include "support/CaseNames.h"
#include "support/ProcessTools.h"

using namespace Engine;

namespace {

TEST(UiAtlasTest, RegionsNeverOverlapAndSurviveGrowth) {
    UiAtlas atlas;
    std::vector<UiAtlasRegion> regions;
    std::string error;
    for (int i = 0; i < 300; ++i) {
        UiAtlasRegion r;
        // Widths run from 10 to 69 and heights from 12 to 61 in a fixed order, so a failure
        // repeats. The width repeats every 60 steps and the height every 50, so no two of the 300
        // regions have the same pair of sizes.
        ASSERT_TRUE(atlas.Allocate(10 + (i * 7) % 60, 12 + (i * 13) % 50, r, error)) << error;
        regions.push_back(r);
    }
    // The checks wait until every region is placed, because a later allocation may have grown the
    // page that an earlier region lies on.
    for (size_t a = 0; a < regions.size(); ++a) {
        const UiAtlasRegion& r = regions[a];
        EXPECT_LE(r.x + r.width, r.page->Width());
        EXPECT_LE(r.y + r.height, r.page->Height());
        for (size_t b = a + 1; b < regions.size(); ++b) {
            const UiAtlasRegion& s = regions[b];
            // Regions on different pages may share coordinates.
            if (s.page != r.page) continue;
            // The padding must separate the two on at least one axis, in either direction.
            // Touching edges are not enough.
            const bool apart = r.x + r.width + UiAtlas::kPadding <= s.x || s.x + s.width + UiAtlas::kPadding <= r.x ||
                               r.y + r.height + UiAtlas::kPadding <= s.y || s.y + s.height + UiAtlas::kPadding <= r.y;
            // Stops at the first overlap, since 300 regions make 44850 pairs that could each
            // report a failure.
            ASSERT_TRUE(apart) << "regions " << a << " and " << b << " overlap";
        }
    }
    // Without growth the checks above would prove nothing about surviving it.
    EXPECT_GT(atlas.Pages()[0]->Width(), UiAtlas::kStartPageSize);
}

TEST(UiAtlasTest, WritesLandBottomRowFirstAndKeepTheirPixelsWhenThePageGrows) {
    UiAtlas atlas;
    std::string error;
    UiAtlasRegion first;
    ASSERT_TRUE(atlas.Allocate(2, 2, first, error));
    // Top row red, bottom row blue, given top row first.
    const uint8_t pixels[16] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    // The 8 is the length of a source row in bytes: two pixels of four bytes.
    atlas.WriteRgbaTopDown(first, pixels, 8);
    // Taken after the write, so only the growth that follows can account for a higher number.
    const uint64_t version = first.page->Version();
    UiAtlasRegion big;
    ASSERT_TRUE(atlas.Allocate(300, 300, big, error));  // forces the first page to grow
    // The page grows in place rather than being replaced, which is why the first region can still
    // be used through its own page pointer.
    ASSERT_EQ(big.page, first.page);
    EXPECT_GT(first.page->Version(), version);
    const auto& p = first.page->Pixels();
    // Indexes with the width after growth. The rows must have been moved one by one to the wider
    // page, as a straight copy of the bytes would leave the second row in the wrong place.
    const auto at = [&](int x, int y) { return &p[(static_cast<size_t>(y) * first.page->Width() + x) * 4]; };
    EXPECT_EQ(at(first.x, first.y)[2], 255);      // bottom row: blue
    EXPECT_EQ(at(first.x, first.y + 1)[0], 255);  // top row: red
}

TEST(UiAtlasTest, RefusesEmptyAndHugePictures) {
    UiAtlas atlas;
    UiAtlasRegion r;
    std::string error;
    EXPECT_FALSE(atlas.Allocate(0, 10, r, error));
    // Too large for any page. The reason must say so, which the next check reads.
    EXPECT_FALSE(atlas.Allocate(5000, 10, r, error));
    EXPECT_NE(error.find("larger"), std::string::npos);
    ASSERT_TRUE(atlas.Allocate(1500, 1200, r, error));  // big pictures get a page of their own
    // Such a page is cut to fit the picture, with padding on both sides, instead of starting at
    // the usual size.
    EXPECT_EQ(r.page->Width(), 1500 + 2 * UiAtlas::kPadding);
}

using Pictures = UiTest::UiFixture;

TEST_F(Pictures, EveryIconLoadsAsASquareDistanceField) {
    // Going by index covers icons added later without a change here.
    for (int i = 0; i < IconGlyphs::Count(); ++i) {
        const std::string path = std::string("Icons/") + IconGlyphs::NameAt(i);
        std::string error;
        Asset<Sprite> icon = runtime.GetResources().Load<Sprite>(path, &error);
        ASSERT_TRUE(icon) << path << ": " << error;
        EXPECT_EQ(icon->Shading(), SpriteShading::Distance);
        EXPECT_EQ(icon->Width(), icon->Height());
    }
    // The loop above sees only names that the table still holds, so a removed icon would pass
    // unnoticed. This list pins fourteen names that must stay.
    for (const char* name : {"heart", "star", "coin", "mine", "lock", "check", "gear", "trophy", "shop", "music",
                             "sound", "vibration", "play", "back"}) {
        EXPECT_NE(IconGlyphs::Codepoint(name), 0u) << name;
    }
    std::string error;
    // An unknown icon gives a null asset and a reason that names it.
    EXPECT_FALSE(runtime.GetResources().Load<Sprite>("Icons/unicorn", &error));
    EXPECT_NE(error.find("unicorn"), std::string::npos);
}

TEST_F(Pictures, IconsAndFontsShareOneAtlas) {
    Asset<Sprite> heart = runtime.GetResources().Load<Sprite>("Icons/heart");
    Asset<Sprite> white = runtime.GetResources().Load<Sprite>("Shapes/White");
    Asset<Font> body = runtime.GetResources().Load<Font>("Fonts/Body");
    ASSERT_TRUE(heart && white && body);
    // A shared page means icons, plain shapes and text can be drawn from one texture.
    EXPECT_EQ(heart->Page(), white->Page());
    const Font::GlyphPicture* a = body->Picture('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->region.page, heart->Page());
    // A space has nothing to draw and gives null, so code that draws text must check each picture
    // before using it.
    EXPECT_EQ(body->Picture(' '), nullptr);
    // The same pointer comes back, even after another character was asked for in between.
    EXPECT_EQ(body->Picture('A'), a);  // rasterised once
}

TEST_F(Pictures, FlagsLoadByCountryName) {
    // The build's content folder, where the flag pictures are copied.
    Resources built(JELLY_ASSETS_DIR);
    // A machine without the flag package skips this test instead of failing it.
    if (CountryFlags::PictureFolder(built.Root()).empty()) {
        GTEST_SKIP() << "the flag pictures are not installed: run scripts/install-deps.sh";
    }
    for (const char* country : {"United States", "Germany", "Japan", "Brazil", "Ivory Coast", "Russia"}) {
        std::string error;
        Asset<Sprite> flag = built.Load<Sprite>(std::string("Flags/") + country, &error);
        ASSERT_TRUE(flag) << country << ": " << error;
        // Flags carry real colours, unlike the icons, whose pixels hold distances.
        EXPECT_EQ(flag->Shading(), SpriteShading::Colour);
        EXPECT_GT(flag->Width(), flag->Height());
    }
    std::string error;
    EXPECT_FALSE(built.Load<Sprite>("Flags/Atlantis", &error));
    EXPECT_NE(error.find("Atlantis"), std::string::npos);
}

// Paths that name no picture file, each refused with a reason: a NUL would end the name the system
// sees early (the content folder itself), and a folder is no file however it is named.
TEST_F(Pictures, APathThatNamesNoPictureFileIsRefusedWithAReason) {
    // The process number keeps test runs at the same time out of each other's folder.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("jelly-pictures-" + std::to_string(::getpid()));
    // A folder with a picture's name, so the path "Pictures/Folder" leads to something that exists
    // but cannot be read as a file.
    std::filesystem::create_directories(root / "Pictures" / "Folder.png");
    Resources resources(root.string());
    // The length 11 keeps the NUL at the end of "Icons/gear", which without it is a known icon.
    // The path with \x1b holds a control character, and "Flags/" names no country.
    const std::string cases[] = {std::string(1, '\0'), std::string("Pictures/\0Folder"), std::string("Icons/gear\0", 11),
                                 "Pictures/\x1b[2J", "Flags/", "Pictures/Folder"};
    for (const std::string& path : cases) {
        std::string error;
        EXPECT_FALSE(resources.Load<Sprite>(path, &error));
        // Prints the length and not the path, which may hold bytes that cannot be shown.
        EXPECT_FALSE(error.empty()) << "no reason for a path of " << path.size() << " bytes";
    }
    std::string error;
    EXPECT_FALSE(resources.Load<Sprite>(std::string(1, '\0'), &error));
    // The reason quotes the path with its control characters escaped, so the NUL appears as
    // readable text and does not cut the message short.
    EXPECT_NE(error.find("\"\\u0000\" is not a resource path"), std::string::npos) << error;
    std::filesystem::remove_all(root);
}

TEST(CountryFlagsTest, NamesAndCodesMapToThePackagesFiles) {
    EXPECT_EQ(CountryFlags::CodeOf("United States"), "us");
    EXPECT_EQ(CountryFlags::CodeOf("United Kingdom"), "gb");
    EXPECT_EQ(CountryFlags::CodeOf("South Korea"), "kr");
    // Several spellings may lead to one code.
    EXPECT_EQ(CountryFlags::CodeOf("Korea, Republic of"), "kr");
    // Codes are taken in either case, but full names must match exactly, as the lower-case "united
    // states" below shows. An empty result means no country.
    EXPECT_EQ(CountryFlags::CodeOf("FR"), "fr");
    EXPECT_EQ(CountryFlags::CodeOf("de"), "de");
    EXPECT_EQ(CountryFlags::CodeOf("united states"), "");
    EXPECT_EQ(CountryFlags::CodeOf(""), "");
    EXPECT_EQ(CountryFlags::CodeOf("ZZ"), "");
    // Names must stand in strict byte order, so a new one goes in its sorted place and a duplicate
    // fails. The conversion to std::string compares the text instead of the pointers.
    for (int i = 1; i < CountryFlags::NameCount(); ++i) {
        EXPECT_LT(std::string(CountryFlags::NameAt(i - 1)), std::string(CountryFlags::NameAt(i)));
    }
}

TEST(CountryNames, RegionCodesGiveTheNamesTheFlagsGoBy) {
    EXPECT_EQ(CountryFlags::NameOfCode("US"), "United States");
    EXPECT_EQ(CountryFlags::NameOfCode("de"), "Germany");
    EXPECT_EQ(CountryFlags::NameOfCode("GB"), "United Kingdom");
    EXPECT_EQ(CountryFlags::NameOfCode("RU"), "Russia") << "the game's name, not the package's spelling";
    EXPECT_EQ(CountryFlags::NameOfCode("ZW"), "Zimbabwe");
    EXPECT_EQ(CountryFlags::NameOfCode("AD"), "Andorra");
    // A three-digit region code, an unassigned code and an empty one all give an empty name, not a
    // guess.
    EXPECT_EQ(CountryFlags::NameOfCode("419"), "");
    EXPECT_EQ(CountryFlags::NameOfCode("QQ"), "");
    EXPECT_EQ(CountryFlags::NameOfCode(""), "");
}

TEST(CountryNames, EveryNameTheGameShowsFindsItsFlag) {
    int shown = 0;
    for (int i = 0; i < CountryFlags::NameCount(); ++i) {
        const std::string code = CountryFlags::CodeOf(CountryFlags::NameAt(i));
        // Skips spare spellings. "South Korea" and "Korea, Republic of" both give kr, but kr gives
        // back only one name, so at most one of them counts as shown.
        if (code.size() != 2 || CountryFlags::NameOfCode(code) != CountryFlags::NameAt(i)) continue;
        ++shown;
        EXPECT_EQ(CountryFlags::CodeOf(CountryFlags::NameOfCode(code)), code);
    }
    // Guards the loop itself: if nearly every name were skipped, it would otherwise pass without
    // checking much.
    EXPECT_GT(shown, 200) << "one shown name a country";
}

/// A content folder of its own for pictures written by the test.
class PngPictures : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("jelly-ui-pictures-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Sprites");
    }
    // Runs after a failed assertion too, so no test leaves its folder behind.
    void TearDown() override { std::filesystem::remove_all(root); }
    // Binary mode keeps the bytes as given. The stream is a temporary, closed at the end of the
    // statement, so the file is complete before a test loads it. The subfolder must already exist.
    void Write(const std::string& relative, const std::string& bytes) {
        std::ofstream(root / relative, std::ios::binary) << bytes;
    }
    std::filesystem::path root;
};

// A 2 x 1 PNG: one red and one green pixel.
const unsigned char kTinyPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xF4, 0x22, 0x7F, 0x8A, 0x00, 0x00, 0x00,
    0x0E, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x04, 0x01, 0x10, 0xF8, 0x03,
    0xFD, 0x4E, 0x95, 0xC1, 0x6F, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

TEST_F(PngPictures, LoadsAPngWithItsBorderSettings) {
    // The length is passed because a PNG holds zero bytes, at which a plain C string would end.
    Write("Sprites/Dot.png", std::string(reinterpret_cast<const char*>(kTinyPng), sizeof(kTinyPng)));
    // Settings lie beside the picture under the same name. A border may be a fraction of a pixel.
    Write("Sprites/Dot.json", R"({"type": "SpriteSettings", "borderLeft": 1, "borderRight": 0.5})");
    Resources resources(root.string());
    std::string error;
    Asset<Sprite> dot = resources.Load<Sprite>("Sprites/Dot", &error);
    ASSERT_TRUE(dot) << error;
    EXPECT_EQ(dot->Width(), 2);
    EXPECT_EQ(dot->Height(), 1);
    EXPECT_EQ(dot->Border().left, 1.0f);
    EXPECT_EQ(dot->Border().right, 0.5f);
    const UiAtlasRegion& r = dot->Region();
    // Finds the picture's first pixel inside the shared page, so the row step is the page's width,
    // not the picture's 2.
    const uint8_t* left = &r.page->Pixels()[(static_cast<size_t>(r.y) * r.page->Width() + r.x) * 4];
    EXPECT_EQ(left[0], 255);
    // Four bytes on is the second pixel, and one more is its green channel.
    EXPECT_EQ(left[4 + 1], 255);
}

TEST_F(PngPictures, ABrokenOrMissingPictureIsRefusedWithItsFileNamed) {
    Write("Sprites/Broken.png", "not a picture");
    Resources resources(root.string());
    std::string error;
    EXPECT_FALSE(resources.Load<Sprite>("Sprites/Broken", &error));
    EXPECT_NE(error.find("Broken.png"), std::string::npos);
    // The error string is reused, but each check looks for a different name, so a reason left from
    // the load before cannot pass.
    EXPECT_FALSE(resources.Load<Sprite>("Sprites/Missing", &error));
    EXPECT_NE(error.find("Missing.png"), std::string::npos);
    EXPECT_FALSE(resources.Load<Font>("Fonts/Nothing", &error));
    EXPECT_NE(error.find("Nothing"), std::string::npos);
}

TEST_F(PngPictures, AFontFaceFileNamesItsTrueTypeFile) {
    std::filesystem::create_directories(root / "Fonts");
    // Needs this font installed on the machine; without it the first load fails.
    Write("Fonts/Rounded.json", R"({"type": "FontFace", "file": "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", "rasterSize": 32})");
    // The description itself is valid, but the font it points to does not exist, so the reason
    // must name the font file.
    Write("Fonts/Gone.json", R"({"type": "FontFace", "file": "/no/such/font.ttf"})");
    Resources resources(root.string());
    std::string error;
    Asset<Font> rounded = resources.Load<Font>("Fonts/Rounded", &error);
    ASSERT_TRUE(rounded) << error;
    EXPECT_EQ(rounded->RasterSize(), 32);
    EXPECT_FALSE(resources.Load<Font>("Fonts/Gone", &error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
}

}  // namespace

namespace {

// The build bakes the icons' fields; the loader takes them only when they came from the same font
// at the same size, and a damaged file is refused with a reason.
TEST(IconFieldsTest, BakedFieldsMatchTheFontsOwnAndAreUsedOnlyForThatFont) {
    Engine::Resources resources(JELLY_SOURCE_DIR "/assets");
    std::string error;
    Engine::Asset<Engine::Font> font = resources.Load<Engine::Font>("Fonts/Icons", &error);
    ASSERT_TRUE(font) << error;
    std::string bytes;
    // The size in pixels is part of what identifies a field: the lookups below must ask for the
    // same 32 to find it.
    ASSERT_TRUE(Engine::IconFields::Bake(*font, 32, bytes, error)) << error;
    auto fields = Engine::IconFields::FromBytes(bytes, error);
    ASSERT_TRUE(fields) << error;

    const uint32_t heart = Engine::IconGlyphs::Codepoint("heart");
    std::vector<unsigned char> own;
    ASSERT_TRUE(font->SquareField(heart, 32, own, error)) << error;
    // Codepoint, font hash and size must all match. The checks further down change one at a time,
    // and each gives null.
    const unsigned char* baked = fields->Field(heart, font->FileHash(), 32);
    ASSERT_NE(baked, nullptr);
    // Field returns a bare pointer, so the length has to come from the field the font makes
    // itself.
    EXPECT_EQ(std::vector<unsigned char>(baked, baked + own.size()), own);
    EXPECT_EQ(fields->Field(heart, font->FileHash() + 1, 32), nullptr) << "another font's fields are not used";
    EXPECT_EQ(fields->Field(heart, font->FileHash(), 64), nullptr) << "nor fields of another size";
    EXPECT_EQ(fields->Field(0x41, font->FileHash(), 32), nullptr) << "nor a codepoint that was never baked";

    // One missing byte is enough for the whole file to be refused.
    EXPECT_FALSE(Engine::IconFields::FromBytes(bytes.substr(0, bytes.size() - 1), error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_FALSE(Engine::IconFields::FromBytes("PNG", error));
}

}  // namespace

namespace {

// Both faces must be installed on the machine, as the tests below open them by path.
constexpr const char* kBodyFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr uint32_t kMiddle = 0x4E2D;  // a CJK character, not in DejaVu Sans

// Without an atlas each font gets a new one of its own. The raster size is always 40, which the
// FaceOf lookups below rely on. A failed open is reported but does not stop the test, so callers
// assert on the result.
std::shared_ptr<Font> OpenFont(const char* file, std::shared_ptr<UiAtlas> atlas = nullptr) {
    std::string error;
    auto font = Font::FromFile(file, atlas ? atlas : std::make_shared<UiAtlas>(), 40, error);
    EXPECT_TRUE(font) << error;
    return font;
}

// Reports a failed bake and still returns, so the caller's own check on loading the bytes has to
// stop the test.
std::string Baked(const std::vector<const Font*>& fonts, const std::vector<uint32_t>& codepoints) {
    std::string bytes, error;
    EXPECT_TRUE(GlyphFields::Bake(fonts, codepoints, bytes, error)) << error;
    return bytes;
}

/// The alpha of a region's pixels, top row first.
std::vector<unsigned char> AlphaOf(const UiAtlasRegion& region) {
    std::vector<unsigned char> alpha;
    const auto& pixels = region.page->Pixels();
    // Pages store the bottom row first, so counting down gives the top row first, the order in
    // which RasterizeGlyph returns its pixels.
    for (int row = region.height - 1; row >= 0; --row) {
        for (int col = 0; col < region.width; ++col) {
            // Four bytes a pixel, alpha last. With a region at (5, 7) on a page 256 wide, row 1
            // and column 0 give (8 * 256 + 5) * 4 + 3 = 8215.
            const size_t at = (static_cast<size_t>(region.y + row) * static_cast<size_t>(region.page->Width()) +
                               static_cast<size_t>(region.x + col)) *
                                  4 +
                              3;
            alpha.push_back(pixels[at]);
        }
    }
    return alpha;
}

// The build bakes each text face's characters as the font would rasterise them; a face is found by
// its font file and raster size, a space is baked as nothing to draw and a character the font lacks
// is left out (its fallback draws it).
TEST(GlyphFieldsTest, BakedGlyphsAreTheFontsOwnFoundByFontAndSize) {
    auto body = OpenFont(kBodyFile), bold = OpenFont(kBoldFile);
    ASSERT_TRUE(body && bold);
    std::string error;
    // The list is out of order and names 'A' twice on purpose. The loader refuses a table whose
    // codepoints do not rise, so baking has to sort them and drop the repeat.
    auto fields = GlyphFields::FromBytes(Baked({body.get(), bold.get()}, {'A', 0xE9, 0x20AC, ' ', 'A', kMiddle}), error);
    ASSERT_TRUE(fields) << error;
    const int bodyFace = fields->FaceOf(body->FileHash(), 40), boldFace = fields->FaceOf(bold->FileHash(), 40);
    ASSERT_GE(bodyFace, 0);
    ASSERT_GE(boldFace, 0);
    EXPECT_NE(bodyFace, boldFace);
    // A lookup that finds no face gives -1, so the result must be checked before it is used as an
    // index.
    EXPECT_EQ(fields->FaceOf(body->FileHash(), 32), -1) << "another raster size is another face";
    EXPECT_EQ(fields->FaceOf(body->FileHash() + 1, 40), -1) << "another font file is another face";

    for (const auto& [face, font] : {std::pair{bodyFace, body}, std::pair{boldFace, bold}}) {
        for (uint32_t c : {uint32_t{'A'}, uint32_t{0xE9}, uint32_t{0x20AC}}) {
            std::vector<unsigned char> own;
            GlyphBox box;
            ASSERT_TRUE(font->RasterizeGlyph(c, own, box));
            GlyphFields::Field field;
            ASSERT_TRUE(fields->Find(face, c, field)) << "U+" << c;
            EXPECT_EQ(field.box.width, box.width);
            EXPECT_EQ(field.box.height, box.height);
            EXPECT_EQ(field.box.offsetX, box.offsetX);
            EXPECT_EQ(field.box.offsetY, box.offsetY);
            EXPECT_EQ(std::vector<unsigned char>(field.pixels, field.pixels + own.size()), own) << "U+" << c;
        }
        GlyphFields::Field space;
        // Found with an empty box is not the same as not found: the first means there is nothing
        // to draw, the second that the glyph must come from elsewhere.
        ASSERT_TRUE(fields->Find(face, ' ', space));
        EXPECT_EQ(space.box.width * space.box.height, 0);
        GlyphFields::Field none;
        EXPECT_FALSE(fields->Find(face, kMiddle, none));
        EXPECT_FALSE(fields->Find(face, 'B', none)) << "never baked";
    }
}

// A font draws what was baked for it, and rasterises what was not, and a font of another file
// takes nothing from the same fields. The baked 'A' is doctored to tell the two apart.
TEST(GlyphFieldsTest, AFontDrawsTheGlyphsBakedForItAndRasterisesTheRest) {
    auto body = OpenFont(kBodyFile);
    ASSERT_TRUE(body);
    std::string bytes = Baked({body.get()}, {'A'});
    std::vector<unsigned char> own;
    GlyphBox box;
    // Gives the size of the pixel area to overwrite, and the offsets that the baked picture must
    // still have.
    ASSERT_TRUE(body->RasterizeGlyph('A', own, box));
    // The pixel area ends the file, and holds only the 'A'.
    std::fill(bytes.end() - static_cast<std::ptrdiff_t>(own.size()), bytes.end(), '\x7f');
    std::string error;
    // The doctored file still loads, because only pixel values changed and its tables are intact.
    std::shared_ptr<const GlyphFields> fields = GlyphFields::FromBytes(bytes, error);
    ASSERT_TRUE(fields) << error;

    auto atlas = std::make_shared<UiAtlas>();
    // The reader is a second font opened from the file that was baked, so its hash matches. The
    // bold one comes from another file and must find no face, though both hold the same fields and
    // share an atlas.
    auto reader = OpenFont(kBodyFile, atlas), other = OpenFont(kBoldFile, atlas);
    ASSERT_TRUE(reader && other);
    reader->UseBakedGlyphs(fields);
    other->UseBakedGlyphs(fields);
    const Font::GlyphPicture* baked = reader->Picture('A');
    ASSERT_NE(baked, nullptr);
    // No rasterised 'A' has the same value in every pixel, so this can only be the baked field.
    EXPECT_EQ(AlphaOf(baked->region), std::vector<unsigned char>(own.size(), 0x7f)) << "the baked field is drawn";
    // Must come before the box is filled again for 'B' below.
    EXPECT_EQ(baked->offsetX, static_cast<float>(box.offsetX));
    EXPECT_EQ(baked->offsetY, static_cast<float>(box.offsetY));

    const Font::GlyphPicture* rasterised = reader->Picture('B');
    ASSERT_NE(rasterised, nullptr);
    std::vector<unsigned char> ownB;
    ASSERT_TRUE(reader->RasterizeGlyph('B', ownB, box));
    EXPECT_EQ(AlphaOf(rasterised->region), ownB) << "a character not baked is rasterised";

    const Font::GlyphPicture* bold = other->Picture('A');
    ASSERT_NE(bold, nullptr);
    std::vector<unsigned char> ownBold;
    ASSERT_TRUE(other->RasterizeGlyph('A', ownBold, box));
    EXPECT_EQ(AlphaOf(bold->region), ownBold) << "another font takes nothing baked for this one";
}

// The name becomes part of the test's name, and the function changes the intact bytes in place.
struct DamagedFields {
    const char* name;
    std::function<void(std::string&)> damage;
};

class DamagedGlyphFields : public ::testing::TestWithParam<DamagedFields> {};

// Header: magic (4), face count (4); a face: hash (8), raster size (4), glyph count (4); a glyph:
// codepoint (4), width and height (2 each), offsets (2 each), pixel offset (4).
constexpr size_t kFacesAt = 8, kGlyphsAt = kFacesAt + 16;

// Copies the bytes because the position need not be aligned for a 32-bit write. All four must lie
// inside the string, and they go in the machine's own byte order.
void PutU32(std::string& bytes, size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }

TEST_P(DamagedGlyphFields, IsRefusedWithTheReason) {
    auto body = OpenFont(kBodyFile);
    ASSERT_TRUE(body);
    // Two glyphs, since some cases damage the second record, which starts 16 bytes after the
    // first.
    std::string bytes = Baked({body.get()}, {'A', 'B'});
    std::string error;
    // The file must load before it is damaged, so that the refusal can only come from the damage.
    ASSERT_TRUE(GlyphFields::FromBytes(bytes, error)) << error;
    GetParam().damage(bytes);
    EXPECT_FALSE(GlyphFields::FromBytes(bytes, error));
    // Every reason shares these words, so this does not tell which check refused the file.
    EXPECT_NE(error.find("glyph field file"), std::string::npos) << error;
}

// Offsets follow the layout above: kFacesAt + 12 is the face's glyph count, and kGlyphsAt + 20
// cuts inside the second glyph record. kGlyphsAt + 16 + 12 is the second glyph's pixel offset.
// Writing 'A' over the second codepoint makes it equal to the first, so the order must rise
// strictly and a repeat is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedGlyphFields,
    ::testing::Values(DamagedFields{"Empty", [](std::string& b) { b.clear(); }},
                      DamagedFields{"AnotherKindOfFile", [](std::string& b) { b.replace(0, 4, "JIF1"); }},
                      DamagedFields{"CutInTheFaces", [](std::string& b) { b.resize(kFacesAt + 10); }},
                      DamagedFields{"CountsTooManyFaces", [](std::string& b) { PutU32(b, 4, 1000000); }},
                      DamagedFields{"CountsTooManyGlyphs", [](std::string& b) { PutU32(b, kFacesAt + 12, 0x7fffffff); }},
                      DamagedFields{"CutInTheGlyphTable", [](std::string& b) { b.resize(kGlyphsAt + 20); }},
                      DamagedFields{"CutInThePixels", [](std::string& b) { b.resize(b.size() - 1); }},
                      DamagedFields{"PixelsPastTheEnd", [](std::string& b) { PutU32(b, kGlyphsAt + 16 + 12, 1u << 30); }},
                      DamagedFields{"GlyphsOutOfOrder", [](std::string& b) { PutU32(b, kGlyphsAt + 16, 'A'); }}),
    TestSupport::ByName());

// A damaged file in the content folder costs only speed: the faces load, say why in the log and
// rasterise their glyphs themselves.
TEST(GlyphFieldsTest, ADamagedBakedFileLeavesTheFontsRasterisingTheirOwn) {
    const std::filesystem::path folder = TestSupport::MakeTempFolder("glyph-fields");
    ASSERT_FALSE(folder.empty());
    // Only this subfolder is made, so "Fonts/Body" has to load without a description of its own in
    // the content folder.
    std::filesystem::create_directories(folder / "Baked");
    std::ofstream(folder / "Baked/GlyphFields.bin", std::ios::binary) << "JGF1 and then nothing sensible";
    Resources resources(folder.string());
    // Created before the load, which is when the warning is written.
    LogCapture log;
    std::string error;
    Asset<Font> body = resources.Load<Font>("Fonts/Body", &error);
    ASSERT_TRUE(body) << error;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "GlyphFields.bin")) << "the log names the file";
    const Font::GlyphPicture* a = body->Picture('A');
    ASSERT_NE(a, nullptr);
    std::vector<unsigned char> own;
    GlyphBox box;
    ASSERT_TRUE(body->RasterizeGlyph('A', own, box));
    // The picture must match the font's own rasterising exactly, so nothing from the damaged file
    // reached it.
    EXPECT_EQ(AlphaOf(a->region), own);
    std::filesystem::remove_all(folder);
}

}  // namespace
