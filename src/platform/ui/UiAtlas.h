#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UiRect.h"

namespace Engine {

class UiAtlas;

/// One texture page of the UI atlas: RGBA pixels with the bottom row first (as GL samples them). Pages
/// start small and double in size as pictures are added; a region keeps its pixel position when they grow.
class UiAtlasPage {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    /// Changes on every write and every growth, so a GPU copy knows when it is stale.
    uint64_t Version() const { return version_; }
    /// Differs between pages of one atlas (and between atlases); the renderer's key for this page.
    uint64_t Id() const { return id_; }

private:
    friend class UiAtlas;
    struct Shelf {
        int y = 0;
        int height = 0;
        int usedWidth = 0;
    };

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::vector<Shelf> shelves_;
    uint64_t version_ = 1;
    uint64_t id_ = 0;
    bool dedicated_ = false;  // holds one picture bigger than a shared page
};

/// A rectangle of an atlas page, in pixels from the page's lower-left corner.
struct UiAtlasRegion {
    const UiAtlasPage* page = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    /// The region in texture coordinates of its page as the page is now.
    UiRect Uv() const;
    bool IsValid() const { return page != nullptr; }
};

/// Packs the UI's pictures (sprites, icons, flags, glyphs) into a few texture pages so that a whole screen
/// draws in a handful of batches. CPU only: the renderer copies pages to the GPU when their version
/// changes. Regions are never freed; the atlas lives as long as a sprite or font uses it.
class UiAtlas {
public:
    static constexpr int kStartPageSize = 256;
    static constexpr int kMaxPageSize = 2048;
    static constexpr int kMaxPictureSize = 4096;
    /// Empty pixels kept around every region so that filtering never bleeds a neighbour in.
    static constexpr int kPadding = 1;
    /// The resource path under which every sprite and font of one resource cache finds their shared atlas.
    static constexpr const char* kResourcePath = "Ui/Atlas";

    UiAtlas();

    /// Reserves a width × height region; false (with the reason) when the picture is empty or too big.
    bool Allocate(int width, int height, UiAtlasRegion& out, std::string& error);
    /// Copies RGBA pixels given top row first into the region.
    void WriteRgbaTopDown(const UiAtlasRegion& region, const uint8_t* rgba, int strideBytes);
    /// Writes a one-channel mask given top row first as white with that alpha.
    void WriteAlphaTopDown(const UiAtlasRegion& region, const uint8_t* alpha, int strideBytes);

    const std::vector<std::unique_ptr<UiAtlasPage>>& Pages() const { return pages_; }

private:
    UiAtlasPage& NewPage(int width, int height, bool dedicated);
    static bool TryPlace(UiAtlasPage& page, int width, int height, int& x, int& y);
    static void Grow(UiAtlasPage& page);
    UiAtlasPage& Writable(const UiAtlasRegion& region);

    std::vector<std::unique_ptr<UiAtlasPage>> pages_;
};

}  // namespace Engine
