/*
 * Turns TrueType files into text metrics and distance-field glyph pictures, using stb_truetype.
 * Load resolves a resource path to a font file, has FromFile parse it, then attaches the baked
 * glyph fields and, for text faces, a source for a fallback font. Metrics are kept in font units
 * and scaled to the asked size on each call. Picture fills the atlas on demand: it looks in the
 * font's own caches, then in the baked fields, and rasterises last. Characters the font lacks are
 * passed to the fallback, which is fetched when the first of them turns up.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/device/Log.h"
#include "platform/reflect/Resources.h"
#include "platform/reflect/TypeRegistry.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

// The font rasteriser's functions stay private to this file.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wshadow=local"
#endif
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Engine {

void FontFace::DescribeFields(TypeBuilder<FontFace>& t) {
    t.Field("file", &FontFace::file);
    t.Field("rasterSize", &FontFace::rasterSize);
}
JELLY_CONFIG(FontFace, "FontFace");

namespace {

// How much the field changes per pixel of distance. Starting from kSdfEdge on the outline, it has
// fallen to exactly 0 at kSdfPadding pixels outside, so the padding holds the whole outer slope.
constexpr float kSdfDistanceScale = static_cast<float>(Font::kSdfEdge) / static_cast<float>(Font::kSdfPadding);

// A face known by name alone. Load compares the name with the last segment of the path, so
// "Fonts/Title" and "Title" both find the same file.
struct BuiltinFace {
    const char* name;
    const char* file;
};

// The faces every screen may name without a config file of its own.
constexpr BuiltinFace kBuiltinFaces[] = {
    {"Body", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"BodyBold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"Title", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"},
    {"Icons", "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"},
    {"Symbols", "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf"},
};

constexpr const char* kSymbolsPath = "Fonts/Symbols";

// Faces that are not text: no fallback for them.
bool IsSymbolFace(const std::string& name) { return name == "Icons" || name == "Symbols"; }

// Characters that steer how emoji combine (zero-width joiner, variation selectors): nothing to draw.
bool IsInvisibleJoiner(uint32_t c) { return c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F); }

// The glyph fields the build baked, or null without them. A damaged file is refused with its reason
// in the log, and the fonts then rasterise every glyph themselves, as a build without the file does.
std::shared_ptr<const GlyphFields> BakedGlyphs(Resources& resources) {
    // Asked first so that a build without the file stays quiet; the warning below is for a file
    // that exists and fails to load.
    if (!resources.Exists(GlyphFields::kResourcePath, ".bin")) return nullptr;
    std::string reason;
    Asset<GlyphFields> fields = resources.Load<GlyphFields>(GlyphFields::kResourcePath, &reason);
    if (!fields && !reason.empty()) Log::Warningf("fonts: %s; glyphs are rasterised as they are first drawn", reason.c_str());
    return fields.Shared();
}

std::string LastSegment(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The parsed font and its glyph caches. stbtt_fontinfo keeps a pointer into data and copies
// nothing, so data must stay unchanged for as long as info is used. The caches are filled from
// const calls, without a lock.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitsPerEm = 1.0f;  // font units in one em
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;

    // Advances in font units: a table for ASCII, a map for the rest.
    int asciiAdvance[128] = {};
    // Index 0 is TrueType's missing glyph, and the code here reads it as "this font lacks the
    // character".
    int asciiGlyph[128] = {};
    mutable std::unordered_map<uint32_t, int> glyphIndex;
    // Entries are never erased, and an unordered_map keeps its elements in place when it grows, so
    // the pointers Picture hands out last as long as the font.
    mutable std::unordered_map<uint32_t, GlyphPicture> pictures;
    // Characters found to have no picture, such as a space, kept so that they are not rasterised
    // again at each request.
    mutable std::unordered_map<uint32_t, bool> blank;

    int GlyphIndex(uint32_t codepoint) const {
        if (codepoint < 128) return asciiGlyph[codepoint];
        auto it = glyphIndex.find(codepoint);
        if (it != glyphIndex.end()) return it->second;
        // A result of 0 is stored too, so a character the font lacks is searched for once.
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
        glyphIndex.emplace(codepoint, index);
        return index;
    }
    int AdvanceUnits(uint32_t codepoint) const {
        if (codepoint < 128) return asciiAdvance[codepoint];
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&info, GlyphIndex(codepoint), &advance, &bearing);
        return advance;
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
// Defaulted here and not in the class, because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

// Parses the file and fills what later calls only read: the vertical metrics, the ASCII tables,
// the hash and the raster size. On failure it returns null with the reason in error. A null atlas
// is accepted: metrics still work, and Picture then returns null.
std::shared_ptr<Font> Font::FromFile(const std::string& file, std::shared_ptr<UiAtlas> atlas, int rasterSize,
                                     std::string& error) {
    std::shared_ptr<Font> font(new Font());
    Impl& impl = *font->impl_;
    if (!ReadBinaryFile(file, impl.data) || impl.data.empty()) {
        error = file + ": no such font file (is the font package installed? see scripts/install-deps.sh)";
        return nullptr;
    }
    // Font number 0 of the file: offset 0 for a plain font, the first member for a collection, and
    // negative when the data is neither.
    const int offset = stbtt_GetFontOffsetForIndex(impl.data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl.info, impl.data.data(), offset)) {
        error = file + ": not a TrueType font";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl.info, &impl.ascent, &impl.descent, &impl.lineGap);
    // The scale that maps one em to one pixel is 1 / unitsPerEm, so its reciprocal gives the units
    // back: 1/2048 becomes 2048.
    impl.unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&impl.info, 1.0f);
    for (uint32_t c = 0; c < 128; ++c) {
        impl.asciiGlyph[c] = stbtt_FindGlyphIndex(&impl.info, static_cast<int>(c));
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&impl.info, impl.asciiGlyph[c], &impl.asciiAdvance[c], &bearing);
    }
    font->atlas_ = std::move(atlas);
    font->file_ = file;
    // FNV-1a over the file: cheap next to parsing it, and enough to tell two font versions apart.
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char byte : impl.data) hash = (hash ^ byte) * 1099511628211ull;
    font->fileHash_ = hash;
    // Out-of-range sizes are pulled in, 4 to 8 and 1000 to 256. The baked-glyph lookup and the
    // fallback's size check both use the clamped value.
    font->rasterSize_ = std::clamp(rasterSize, 8, 256);
    return font;
}

// Tries a FontFace config first, then a .ttf at the path, then the built-in names, so a project
// file overrides a built-in face of the same name. Without a config the raster size is FontFace's
// default.
std::shared_ptr<const Font> Font::Load(Resources& resources, const std::string& path, std::string& error) {
    std::string file;
    int rasterSize = FontFace{}.rasterSize;
    if (resources.Exists(path, ".json")) {
        std::string reason;
        Asset<FontFace> face = resources.Load<FontFace>(path, &reason);
        if (!face) {
            error = reason;
            return nullptr;
        }
        file = face->file;
        if (!file.empty() && file[0] != '/') file = resources.Root() + "/" + file;
        rasterSize = face->rasterSize;
    } else if (resources.Exists(path, ".ttf")) {
        file = resources.FilePath(path, ".ttf");
    } else {
        const std::string name = LastSegment(path);
        for (const BuiltinFace& face : kBuiltinFaces) {
            if (name == face.name) file = face.file;
        }
        if (file.empty()) {
            error = resources.FilePath(path, ".json") + ": no such font (neither a FontFace file nor a .ttf)";
            return nullptr;
        }
    }
    // Resources hands out const assets, but a font writes its glyphs into the atlas, hence the
    // cast.
    Asset<UiAtlas> atlas = resources.Load<UiAtlas>(UiAtlas::kResourcePath);
    std::shared_ptr<Font> font = FromFile(file, std::const_pointer_cast<UiAtlas>(atlas.Shared()), rasterSize, error);
    if (font) font->UseBakedGlyphs(BakedGlyphs(resources));
    // Symbol faces get no fallback. Otherwise a character missing from the symbols font would make
    // it load itself.
    if (font && !IsSymbolFace(LastSegment(path))) {
        const int wanted = font->RasterSize();
        // Runs at the first missing character, not now, so resources must still exist then. An
        // empty optional means "not yet, ask again"; a null font means "there is none" and is
        // final.
        font->SetFallbackSource([&resources, wanted]() -> std::optional<std::shared_ptr<const Font>> {
#ifdef __EMSCRIPTEN__
            // The page carries no symbols font: the first character that needs it has the page fetch
            // it from beside the page, and until it has come that character draws as a box.
            if (EM_ASM_INT({ return Module.jellyFetchSymbols ? Module.jellyFetchSymbols() : 1; }) == 0) {
                return std::nullopt;
            }
#endif
            // Without the symbols font (package missing) text still draws; emoji then show as boxes.
            std::string why;
            Asset<Font> symbols = resources.Load<Font>(kSymbolsPath, &why);
            // Picture passes on the fallback's pictures with offsets in raster pixels, so a
            // symbols font of another raster size is treated as missing.
            return symbols && symbols->RasterSize() == wanted ? symbols.Shared() : nullptr;
        });
    }
    return font;
}

void Font::SetFallback(std::shared_ptr<const Font> fallback) {
    fallback_ = std::move(fallback);
    fallbackSource_ = nullptr;
}

void Font::SetFallbackSource(FallbackSource source) {
    fallback_.reset();
    fallbackSource_ = std::move(source);
    fallbackOnItsWay_ = false;
}

// Asks the source until it gives a final answer, then drops it and keeps the result, null
// included.
const Font* Font::Fallback() const {
    if (fallbackSource_) {
        std::optional<std::shared_ptr<const Font>> found = fallbackSource_();
        if (!found) {
            fallbackOnItsWay_ = true;
            return nullptr;
        }
        // Asked for once: a missing symbols font is not looked for again at every character.
        fallbackSource_ = nullptr;
        fallback_ = std::move(*found);
        // Raised only if an earlier request was told to wait, since text may have been drawn with
        // boxes meanwhile. A fallback found at the first request leaves the version alone.
        if (fallbackOnItsWay_ && fallback_) ++glyphsVersion_;
        fallbackOnItsWay_ = false;
    }
    return fallback_.get();
}

// Polls a pending fallback itself, so a caller watching the version sees it change even when no
// new text asks for a glyph.
uint32_t Font::GlyphsVersion() const {
    if (fallbackOnItsWay_) Fallback();
    return glyphsVersion_;
}

// Null when this font has the character, and also when neither font has it; the caller then goes
// on with this font's own glyph 0.
const Font* Font::FallbackFor(uint32_t codepoint) const {
    if (impl_->GlyphIndex(codepoint) != 0) return nullptr;
    const Font* fallback = Fallback();
    return fallback && fallback->impl_->GlyphIndex(codepoint) != 0 ? fallback : nullptr;
}

float Font::Ascent(float size) const { return static_cast<float>(impl_->ascent) * size / impl_->unitsPerEm; }

// Font files store the descent as a negative number below the baseline; the sign is turned so the
// result is a positive distance.
float Font::Descent(float size) const { return static_cast<float>(-impl_->descent) * size / impl_->unitsPerEm; }

// With an ascent of 1500, a descent of -500 and a gap of 48 in a 2048-unit em, the sum is 2048 and
// the line height equals size.
float Font::LineHeight(float size) const {
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) * size / impl_->unitsPerEm;
}

float Font::Advance(uint32_t codepoint, float size) const {
    if (IsInvisibleJoiner(codepoint)) return 0.0f;
    // Goes one font deep: the fallback was chosen because it has the glyph, so its own FallbackFor
    // returns null at once.
    if (const Font* other = FallbackFor(codepoint)) return other->Advance(codepoint, size);
    return static_cast<float>(impl_->AdvanceUnits(codepoint)) * size / impl_->unitsPerEm;
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    // No kerning across the two fonts.
    if (FallbackFor(left) || FallbackFor(right)) return 0.0f;
    const int kern = stbtt_GetGlyphKernAdvance(&impl_->info, impl_->GlyphIndex(left), impl_->GlyphIndex(right));
    return static_cast<float>(kern) * size / impl_->unitsPerEm;
}

bool Font::HasGlyph(uint32_t codepoint) const {
    return IsInvisibleJoiner(codepoint) || impl_->GlyphIndex(codepoint) != 0 || FallbackFor(codepoint) != nullptr;
}

// Null means there is nothing to draw. The first request for a character does the work and takes
// atlas space; later ones are answered from pictures or blank.
const Font::GlyphPicture* Font::Picture(uint32_t codepoint) const {
    if (IsInvisibleJoiner(codepoint)) return nullptr;
    if (const Font* other = FallbackFor(codepoint)) return other->Picture(codepoint);
    Impl& impl = *impl_;
    if (auto it = impl.pictures.find(codepoint); it != impl.pictures.end()) return &it->second;
    if (impl.blank.count(codepoint)) return nullptr;
    GlyphFields::Field field;
    std::vector<unsigned char> rasterised;
    if (!baked_ || !baked_->Find(bakedFace_, codepoint, field)) {
        // field.pixels then points into the local buffer, which has to live until the atlas write
        // below.
        if (RasterizeGlyph(codepoint, rasterised, field.box)) field.pixels = rasterised.data();
    }
    GlyphPicture picture;
    std::string reason;
    const bool placed = field.pixels && field.box.width > 0 && field.box.height > 0 && atlas_ &&
                        atlas_->Allocate(field.box.width, field.box.height, picture.region, reason);
    if (!placed) {
        // Covers an empty outline and a refused atlas allocation alike; neither is tried again by
        // this font.
        impl.blank.emplace(codepoint, true);
        return nullptr;
    }
    atlas_->WriteAlphaTopDown(picture.region, field.pixels, field.box.width);
    picture.offsetX = static_cast<float>(field.box.offsetX);
    picture.offsetY = static_cast<float>(field.box.offsetY);
    return &impl.pictures.emplace(codepoint, picture).first->second;
}

// Leaves the fallback out, and so does not set off its loading as HasGlyph can.
bool Font::DrawsItself(uint32_t codepoint) const { return impl_->GlyphIndex(codepoint) != 0; }

// Renders at rasterSize_ pixels per em; the box includes the padding on each side. False for a
// glyph without an outline, such as a space.
bool Font::RasterizeGlyph(uint32_t codepoint, std::vector<unsigned char>& pixels, GlyphBox& box) const {
    const Impl& impl = *impl_;
    const float scale = stbtt_ScaleForMappingEmToPixels(&impl.info, static_cast<float>(rasterSize_));
    box = {};
    unsigned char* sdf = stbtt_GetGlyphSDF(&impl.info, scale, impl.GlyphIndex(codepoint), kSdfPadding,
                                           static_cast<unsigned char>(kSdfEdge), kSdfDistanceScale, &box.width,
                                           &box.height, &box.offsetX, &box.offsetY);
    if (!sdf) {
        box = {};
        return false;
    }
    pixels.assign(sdf, sdf + static_cast<size_t>(box.width) * static_cast<size_t>(box.height));
    stbtt_FreeSDF(sdf, nullptr);
    return true;
}

// Keeps the fields only if they hold a face for this file's hash and raster size; otherwise baked_
// is null and glyphs are rasterised here. Call it before the first Picture, as cached pictures are
// not replaced.
void Font::UseBakedGlyphs(std::shared_ptr<const GlyphFields> fields) {
    bakedFace_ = fields ? fields->FaceOf(fileHash_, rasterSize_) : -1;
    baked_ = bakedFace_ >= 0 ? std::move(fields) : nullptr;
}

bool Font::RasterizeSquare(uint32_t codepoint, int pixels, UiAtlasRegion& out, std::string& error) const {
    std::vector<unsigned char> square;
    return SquareField(codepoint, pixels, square, error) && PlaceSquare(square.data(), pixels, out, error);
}

bool Font::PlaceSquare(const unsigned char* square, int pixels, UiAtlasRegion& out, std::string& error) const {
    if (!atlas_ || !atlas_->Allocate(pixels, pixels, out, error)) return false;
    atlas_->WriteAlphaTopDown(out, square, pixels);
    return true;
}

// Draws one glyph centred in a square of pixels × pixels bytes, top row first. The fallback is not
// consulted: a character this font lacks is an error.
bool Font::SquareField(uint32_t codepoint, int pixels, std::vector<unsigned char>& square, std::string& error) const {
    Impl& impl = *impl_;
    const int glyph = impl.GlyphIndex(codepoint);
    if (glyph == 0) {
        error = file_ + ": no glyph for U+" + std::to_string(codepoint);
        return false;
    }
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Refusing an empty box also keeps the division for the scale below away from zero.
    if (!stbtt_GetGlyphBox(&impl.info, glyph, &x0, &y0, &x1, &y1) || x1 <= x0 || y1 <= y0) {
        error = file_ + ": the glyph for U+" + std::to_string(codepoint) + " is empty";
        return false;
    }
    // Scale so the glyph's larger side fills the square inside the distance-field padding.
    const int inner = std::max(1, pixels - 2 * kSdfPadding);
    // With a padding of 4, say, and a 64-pixel square, inner is 56; a glyph of 1400 × 700 units
    // gets scale 0.04 and covers about 56 × 28 pixels.
    const float scale = static_cast<float>(inner) / static_cast<float>(std::max(x1 - x0, y1 - y0));
    int width = 0, height = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&impl.info, scale, glyph, kSdfPadding, static_cast<unsigned char>(kSdfEdge),
                                           kSdfDistanceScale, &width, &height, &xoff, &yoff);
    if (!sdf) {
        error = file_ + ": the glyph for U+" + std::to_string(codepoint) + " could not be rasterised";
        return false;
    }
    // Zero is the field's value for "far outside", so the margins around the glyph read as empty.
    square.assign(static_cast<size_t>(pixels) * static_cast<size_t>(pixels), 0);
    const int left = (pixels - width) / 2;
    const int top = (pixels - height) / 2;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const int x = left + col;
            const int y = top + row;
            // Rounding can make the field larger than the square: a width of 66 in 64 gives left =
            // -1, and the first and last columns are dropped.
            if (x < 0 || y < 0 || x >= pixels || y >= pixels) continue;
            square[static_cast<size_t>(y) * static_cast<size_t>(pixels) + static_cast<size_t>(x)] =
                sdf[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)];
        }
    }
    stbtt_FreeSDF(sdf, nullptr);
    return true;
}

// The flag exists to run this registration during static initialisation, so that Load<Font> on a
// Resources reaches Font::Load. The cast to const void shares ownership, so the Font is still
// destroyed properly.
static const bool kFontLoaderRegistered = [] {
    Resources::RegisterLoader(typeid(Font), [](Resources& resources, const std::string& path, std::string& error) {
        return std::static_pointer_cast<const void>(Font::Load(resources, path, error));
    });
    return true;
}();

}  // namespace Engine
