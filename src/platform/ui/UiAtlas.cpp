/*
 * Packs pictures into CPU-side pixel pages and hands out regions that point at them. Allocate
 * comes first: it finds room on a shared page, growing or adding pages as needed, or gives a big
 * picture its own page. The Write methods then fill the region and raise the page's version. Pixel
 * positions never change, but growth changes the texture coordinates, so Uv has to be asked again
 * after it.
 */
#include "platform/ui/UiAtlas.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/reflect/Resources.h"

namespace Engine {

namespace {

// Shared by all atlases, so page ids do not repeat between them. It starts at 1, leaving 0 as the
// id of a page not yet set up.
std::atomic<uint64_t> nextPageId{1};

}  // namespace

UiRect UiAtlasRegion::Uv() const {
    if (!page || page->Width() == 0 || page->Height() == 0) return {};
    const float w = static_cast<float>(page->Width());
    const float h = static_cast<float>(page->Height());
    return {static_cast<float>(x) / w, static_cast<float>(y) / h, static_cast<float>(width) / w,
            static_cast<float>(height) / h};
}

UiAtlas::UiAtlas() = default;

// Pages are held by pointer, so the returned reference and the page pointers in regions stay valid
// when `pages_` reallocates. Pixels start as zeros, which is what leaves the padding transparent.
UiAtlasPage& UiAtlas::NewPage(int width, int height, bool dedicated) {
    auto page = std::make_unique<UiAtlasPage>();
    page->width_ = width;
    page->height_ = height;
    page->pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    page->id_ = nextPageId++;
    page->dedicated_ = dedicated;
    pages_.push_back(std::move(page));
    return *pages_.back();
}

bool UiAtlas::TryPlace(UiAtlasPage& page, int width, int height, int& x, int& y) {
    // Shelf packing: the lowest shelf that is tall enough without wasting much, else a new shelf on top.
    UiAtlasPage::Shelf* best = nullptr;
    for (auto& shelf : page.shelves_) {
        // Limits the height lost above a picture: one 20 high accepts shelves from 20 to 34.
        if (shelf.height < height || shelf.height > height + height / 2 + 4) continue;
        if (shelf.usedWidth + width > page.width_) continue;
        if (!best || shelf.height < best->height) best = &shelf;
    }
    if (!best) {
        // Shelves are stacked without gaps, so the last one's top edge is where free space begins.
        // A new shelf takes exactly the height of the picture that opens it.
        const int top = page.shelves_.empty() ? 0 : page.shelves_.back().y + page.shelves_.back().height;
        if (top + height > page.height_ || width > page.width_) return false;
        page.shelves_.push_back({top, height, 0});
        best = &page.shelves_.back();
    }
    x = best->usedWidth;
    y = best->y;
    best->usedWidth += width;
    return true;
}

// Shelves keep their place and used width, so after growth each has new room on its right, and
// there is new space above them all.
void UiAtlas::Grow(UiAtlasPage& page) {
    // Doubling keeps every region at its pixel position: rows are re-laid with the new stride.
    const int newWidth = page.width_ * 2;
    const int newHeight = page.height_ * 2;
    std::vector<uint8_t> grown(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight) * 4, 0);
    for (int row = 0; row < page.height_; ++row) {
        std::memcpy(&grown[static_cast<size_t>(row) * static_cast<size_t>(newWidth) * 4],
                    &page.pixels_[static_cast<size_t>(row) * static_cast<size_t>(page.width_) * 4],
                    static_cast<size_t>(page.width_) * 4);
    }
    page.pixels_.swap(grown);
    page.width_ = newWidth;
    page.height_ = newHeight;
    ++page.version_;
}

bool UiAtlas::Allocate(int width, int height, UiAtlasRegion& out, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "an empty picture (" + std::to_string(width) + "x" + std::to_string(height) + ")";
        return false;
    }
    if (width > kMaxPictureSize || height > kMaxPictureSize) {
        error = "the picture is " + std::to_string(width) + "x" + std::to_string(height) + ", larger than " +
                std::to_string(kMaxPictureSize) + " pixels on a side";
        return false;
    }
    // The padding is part of the space reserved, on all four sides; the region returned at the end
    // is moved inwards by it.
    const int paddedWidth = width + 2 * kPadding;
    const int paddedHeight = height + 2 * kPadding;
    int x = 0;
    int y = 0;
    UiAtlasPage* placed = nullptr;
    // With a page limit of 2048, a padded side above 1024 takes this path: a side of 1022 pixels
    // can still share, one of 1023 cannot. The page is exactly the padded size, so x and y stay 0.
    if (paddedWidth > kMaxPageSize / 2 || paddedHeight > kMaxPageSize / 2) {
        // A big picture (a background) gets a page of its own rather than crowding out the small ones.
        placed = &NewPage(paddedWidth, paddedHeight, true);
    } else {
        for (auto& page : pages_) {
            if (page->dedicated_) continue;
            bool fits = TryPlace(*page, paddedWidth, paddedHeight, x, y);
            // A shared page is grown to its limit before the next page is tried, which keeps the
            // number of pages, and so of batches, low.
            while (!fits && page->width_ < kMaxPageSize) {
                Grow(*page);
                fits = TryPlace(*page, paddedWidth, paddedHeight, x, y);
            }
            if (fits) {
                placed = page.get();
                break;
            }
        }
        if (!placed) {
            // The start size is doubled until the picture fits: a padded side of 300 gives a page
            // of 512.
            int size = kStartPageSize;
            while (size < paddedWidth || size < paddedHeight) size *= 2;
            placed = &NewPage(size, size, false);
            while (!TryPlace(*placed, paddedWidth, paddedHeight, x, y)) Grow(*placed);
        }
    }
    out.page = placed;
    out.x = x + kPadding;
    out.y = y + kPadding;
    out.width = width;
    out.height = height;
    return true;
}

// Regions hold a const page pointer; looking it up here yields the writable page and proves it
// belongs to this atlas. A region without a page also ends in the abort.
UiAtlasPage& UiAtlas::Writable(const UiAtlasRegion& region) {
    for (auto& page : pages_) {
        if (page.get() == region.page) return *page;
    }
    // A region of another atlas is a programming error.
    std::abort();
}

void UiAtlas::WriteRgbaTopDown(const UiAtlasRegion& region, const uint8_t* rgba, int strideBytes) {
    UiAtlasPage& page = Writable(region);
    for (int row = 0; row < region.height; ++row) {
        // The source has its top row first and the page its bottom row first, so rows are flipped:
        // for a region at y = 1 with height 3, source row 0 goes to page row 3 and row 2 to page
        // row 1.
        const int pageRow = region.y + region.height - 1 - row;
        uint8_t* dst = &page.pixels_[(static_cast<size_t>(pageRow) * static_cast<size_t>(page.width_) +
                                      static_cast<size_t>(region.x)) *
                                     4];
        std::memcpy(dst, rgba + static_cast<size_t>(row) * static_cast<size_t>(strideBytes),
                    static_cast<size_t>(region.width) * 4);
    }
    ++page.version_;
}

void UiAtlas::WriteAlphaTopDown(const UiAtlasRegion& region, const uint8_t* alpha, int strideBytes) {
    UiAtlasPage& page = Writable(region);
    for (int row = 0; row < region.height; ++row) {
        const int pageRow = region.y + region.height - 1 - row;
        uint8_t* dst = &page.pixels_[(static_cast<size_t>(pageRow) * static_cast<size_t>(page.width_) +
                                      static_cast<size_t>(region.x)) *
                                     4];
        const uint8_t* src = alpha + static_cast<size_t>(row) * static_cast<size_t>(strideBytes);
        for (int col = 0; col < region.width; ++col) {
            // White leaves the colour to whatever tints the mask when it is drawn.
            dst[col * 4 + 0] = 255;
            dst[col * 4 + 1] = 255;
            dst[col * 4 + 2] = 255;
            dst[col * 4 + 3] = src[col];
        }
    }
    ++page.version_;
}

// Every sprite and font of one resource cache shares one atlas, found at this fixed path.
static const bool kUiAtlasLoaderRegistered = [] {
    // The loader ignores the path and makes an empty atlas, so there is no file to read and no
    // error to report.
    Resources::RegisterLoader(typeid(UiAtlas), [](Resources&, const std::string&, std::string&) {
        return std::static_pointer_cast<const void>(std::make_shared<UiAtlas>());
    });
    return true;
}();

}  // namespace Engine
