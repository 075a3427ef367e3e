#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/reflect/Reflect.h"
#include "platform/ui/GlyphFields.h"
#include "platform/ui/UiAtlas.h"

namespace Engine {

class Resources;

/// Where a font resource comes from: a config file ("type": "FontFace") naming a TrueType file, either
/// an absolute path (a font installed by a system package) or a path inside the content folder.
struct FontFace {
    std::string file;
    /// The em size, in atlas pixels, at which glyphs are rasterised as distance fields.
    int32_t rasterSize = 40;

    static void DescribeFields(TypeBuilder<FontFace>& t);
};

/// A TrueType font: metrics for laying out text at any size, and glyph pictures as signed-distance
/// fields in the shared UI atlas, so text stays crisp when scaled. Metrics are read when the font loads;
/// a glyph's picture goes into the atlas the first time it is drawn, so headless runs never pay for
/// pictures: taken from the fields the build baked (Baked/GlyphFields) when they were made from this
/// font file at this raster size, else rasterised then.
///
/// Loaded by resource path ("Fonts/Body"): <content>/Fonts/Body.json (a FontFace), else
/// <content>/Fonts/Body.ttf, else, for the game's faces Body, BodyBold, Title, Icons and Symbols, the
/// fonts that the install script brings (DejaVu Sans, DejaVu Sans Bold, Comfortaa Bold, Font Awesome,
/// Symbola). Every text face but Icons and Symbols draws the characters it lacks (emoji, symbols) from
/// the Symbols face, so a name typed with emoji never shows empty boxes. Joiners and variation
/// selectors, which only steer how emoji combine, take no room and draw nothing.
class Font {
public:
    /// Glyph outlines are padded by this many atlas pixels of distance field.
    static constexpr int kSdfPadding = 5;
    /// The distance field's value on the outline (of 255).
    static constexpr int kSdfEdge = 128;

    struct GlyphPicture {
        UiAtlasRegion region;
        /// The region's upper-left corner from the pen position on the baseline, in raster pixels, y down.
        float offsetX = 0.0f;
        float offsetY = 0.0f;
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Reads a TrueType file; null with the reason when it is missing or not a font.
    static std::shared_ptr<Font> FromFile(const std::string& file, std::shared_ptr<UiAtlas> atlas, int rasterSize,
                                          std::string& error);
    /// The loader behind Resources::Load<Font>.
    static std::shared_ptr<const Font> Load(Resources& resources, const std::string& path, std::string& error);

    const std::string& File() const { return file_; }
    int RasterSize() const { return rasterSize_; }

    /// Distance from the baseline up to the top of the tallest glyphs, at `size` (the em size in layout units).
    float Ascent(float size) const;
    /// Distance from the baseline down to the bottom of the deepest glyphs (a positive number).
    float Descent(float size) const;
    /// Baseline to baseline.
    float LineHeight(float size) const;
    /// Horizontal advance of a character.
    float Advance(uint32_t codepoint, float size) const;
    /// Extra advance between two characters (usually negative or zero).
    float Kerning(uint32_t left, uint32_t right, float size) const;
    /// This font or its fallback draws the character (invisible joiners count as drawn).
    bool HasGlyph(uint32_t codepoint) const;
    /// The font that draws characters this one lacks; it must share the raster size. Null for none.
    void SetFallback(std::shared_ptr<const Font> fallback);
    /// What a fallback source gives: the font (null for none), or nothing while the font is still on
    /// its way (the page fetches the symbols font the first time a character needs it): then the
    /// source is asked again later.
    using FallbackSource = std::function<std::optional<std::shared_ptr<const Font>>()>;
    /// The same, loaded by `source` the first time a character this font lacks is asked for, so a
    /// game whose texts need no fallback never reads it.
    void SetFallbackSource(FallbackSource source);
    /// The fallback (loaded now if it was waiting), or null.
    const Font* Fallback() const;
    /// Changes when a fallback that was on its way arrives: texts laid out before it drew boxes for
    /// the characters it has, and are laid out again.
    uint32_t GlyphsVersion() const;

    /// The distance-field picture of a character, put into the atlas on first use; null for a
    /// character with nothing to draw (a space) or when the atlas is full.
    const GlyphPicture* Picture(uint32_t codepoint) const;
    /// This font itself has a glyph for the character (its fallback's do not count).
    bool DrawsItself(uint32_t codepoint) const;
    /// A character's distance field as Picture rasterises it: `pixels` (box.width × box.height, top row
    /// first) and its box; false for a character with nothing to draw.
    bool RasterizeGlyph(uint32_t codepoint, std::vector<unsigned char>& pixels, GlyphBox& box) const;
    /// Takes glyph pictures from `fields` when they hold a face baked from this font file at this raster
    /// size; otherwise (or for a character they lack) the font rasterises its own.
    void UseBakedGlyphs(std::shared_ptr<const GlyphFields> fields);
    /// Rasterises one character as a square distance-field picture of `pixels` per side, the glyph centred
    /// in it (icons from an icon font). False with the reason when the font has no such glyph.
    bool RasterizeSquare(uint32_t codepoint, int pixels, UiAtlasRegion& out, std::string& error) const;
    /// The same square as bytes (`pixels` rows of `pixels`, top down), without touching the atlas.
    bool SquareField(uint32_t codepoint, int pixels, std::vector<unsigned char>& square, std::string& error) const;
    /// Puts a square distance field made earlier (by SquareField, perhaps at build time) into the atlas.
    bool PlaceSquare(const unsigned char* square, int pixels, UiAtlasRegion& out, std::string& error) const;
    /// A hash of the font file's bytes: tells whether fields baked from it still match it.
    uint64_t FileHash() const { return fileHash_; }

    const std::shared_ptr<UiAtlas>& Atlas() const { return atlas_; }

private:
    struct Impl;
    Font();

    /// The fallback, when it draws `codepoint` and this font does not.
    const Font* FallbackFor(uint32_t codepoint) const;

    std::unique_ptr<Impl> impl_;
    mutable std::shared_ptr<const Font> fallback_;
    mutable FallbackSource fallbackSource_;
    mutable bool fallbackOnItsWay_ = false;
    mutable uint32_t glyphsVersion_ = 0;
    std::shared_ptr<UiAtlas> atlas_;
    std::shared_ptr<const GlyphFields> baked_;
    int bakedFace_ = -1;
    std::string file_;
    uint64_t fileHash_ = 0;
    int rasterSize_ = 40;
};

}  // namespace Engine
