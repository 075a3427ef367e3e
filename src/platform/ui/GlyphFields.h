#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Font;

/// Where a character's distance field sits: its size in raster pixels and its upper-left corner from
/// the pen position on the baseline (y down).
struct GlyphBox {
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
};

/// The distance fields of the characters the game's texts use, rasterised from its text faces once
/// when the game is built (the bakefields tool) instead of the first time each is drawn. Loaded by
/// resource path (kResourcePath, a .bin file). A font takes a field from here only when the file was
/// made from the same font file at the same raster size; any other character it rasterises itself.
class GlyphFields {
public:
    static constexpr const char* kResourcePath = "Baked/GlyphFields";

    struct Field {
        GlyphBox box;
        const unsigned char* pixels = nullptr;  // box.width × box.height, top row first
    };

    /// Rasterises `codepoints` (each once, any order) from every font in `fonts` into the file's
    /// bytes; a character a font has no glyph for is left out of that font's face.
    static bool Bake(const std::vector<const Font*>& fonts, const std::vector<uint32_t>& codepoints,
                     std::string& bytes, std::string& error);
    /// Reads a file made by Bake; null with the reason when it is damaged.
    static std::shared_ptr<GlyphFields> FromBytes(std::string bytes, std::string& error);

    /// The face baked from a font file with `fontHash` at `rasterSize`, or -1 when none was.
    int FaceOf(uint64_t fontHash, int rasterSize) const;
    /// The baked field of `codepoint` in `face`; false when it was not baked. A character with
    /// nothing to draw (a space) is baked as an empty box.
    bool Find(int face, uint32_t codepoint, Field& out) const;

private:
    struct Glyph {
        uint32_t codepoint = 0;
        GlyphBox box;
        size_t offset = 0;  // into pixels_
    };
    struct Face {
        uint64_t fontHash = 0;
        int rasterSize = 0;
        std::vector<Glyph> glyphs;  // by codepoint, ascending
    };

    std::vector<Face> faces_;
    std::string pixels_;
};

}  // namespace Engine
