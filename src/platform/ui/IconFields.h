#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Font;
class Resources;

/// Every named icon's square distance field, rasterised once when the game is built (the iconfields
/// tool) instead of at every launch. Loaded by resource path (kResourcePath, a .bin file); the icon
/// loader takes a field from here when the file was made from the same icon font at the same size,
/// and rasterises it itself otherwise.
class IconFields {
public:
    static constexpr const char* kResourcePath = "Baked/IconFields";
    /// The side of an icon's square field.
    static constexpr int kIconPixels = 64;

    /// Rasterises every icon of IconGlyphs from `font` at `pixels` a side into the file's bytes.
    static bool Bake(const Font& font, int pixels, std::string& bytes, std::string& error);
    /// Reads a file made by Bake; null with the reason when it is damaged.
    static std::shared_ptr<IconFields> FromBytes(const std::string& bytes, std::string& error);

    /// The field of `codepoint` when it was baked from a font with `fontHash` at `pixels`; else null.
    const unsigned char* Field(uint32_t codepoint, uint64_t fontHash, int pixels) const;

private:
    uint64_t fontHash_ = 0;
    int pixels_ = 0;
    std::vector<uint32_t> codepoints_;
    std::string fields_;  // pixels² bytes per codepoint, in the same order
};

}  // namespace Engine
