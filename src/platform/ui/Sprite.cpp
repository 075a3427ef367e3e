/*
 * Turns a resource path into a sprite: a region of a shared texture atlas plus the way to shade it
 * and its nine-slice border. Sprite::Load chooses a source by the path's prefix, and each source
 * obtains pixels or a distance field, places them in the atlas and wraps the region. Colour
 * pictures pass through FromPixels, while icons and the circle are stored as distance fields and
 * marked for distance shading. A source that fails returns null, with the reason passed back
 * through the error string. The loader registered at the end lets Resources reach all this by
 * type.
 */
#include "platform/ui/Sprite.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/reflect/Resources.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/ImageDecoder.h"
#include "platform/ui/CountryFlags.h"
#include "platform/ui/Font.h"
#include "platform/ui/IconFields.h"
#include "platform/ui/IconGlyphs.h"

namespace Engine {

void SpriteSettings::DescribeFields(TypeBuilder<SpriteSettings>& t) {
    t.Field("borderLeft", &SpriteSettings::borderLeft);
    t.Field("borderBottom", &SpriteSettings::borderBottom);
    t.Field("borderRight", &SpriteSettings::borderRight);
    t.Field("borderTop", &SpriteSettings::borderTop);
}
JELLY_CONFIG(SpriteSettings, "SpriteSettings");

namespace {

/// Icons are rasterised this many atlas pixels on a side; as distance fields they scale well beyond it.
constexpr int kIconPixels = IconFields::kIconPixels;
constexpr int kCirclePixels = 64;

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// never scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Resources hands out assets as const, but placing a sprite writes into the atlas, so the const is
// cast away here. The returned pointer shares ownership with the loaded asset.
std::shared_ptr<UiAtlas> AtlasOf(Resources& resources) {
    return std::const_pointer_cast<UiAtlas>(resources.Load<UiAtlas>(UiAtlas::kResourcePath).Shared());
}

std::shared_ptr<const Sprite> LoadIcon(Resources& resources, const std::string& path, std::string& error) {
    const std::string name = path.substr(std::string("Icons/").size());
    const uint32_t codepoint = IconGlyphs::Codepoint(name);
    // Codepoint 0 stands for an unknown name, so it is rejected before the font is loaded.
    if (codepoint == 0) {
        error = "no icon named \"" + name + "\"";
        return nullptr;
    }
    std::string reason;
    Asset<Font> font = resources.Load<Font>("Fonts/Icons", &reason);
    if (!font) {
        error = "the icon font is missing: " + reason;
        return nullptr;
    }
    UiAtlasRegion region;
    // The build bakes every icon's field; a font other than the one it was baked from is rasterised here.
    const unsigned char* baked = nullptr;
    if (resources.Exists(IconFields::kResourcePath, ".bin")) {
        if (Asset<IconFields> fields = resources.Load<IconFields>(IconFields::kResourcePath)) {
            baked = fields->Field(codepoint, font->FileHash(), kIconPixels);
        }
    }
    // Both branches fill the same region with a field of the same size, so the sprite built below
    // does not depend on which one ran. A null baked pointer, from a missing file or a field that
    // was not found, leads to rasterising.
    if (baked) {
        if (!font->PlaceSquare(baked, kIconPixels, region, error)) return nullptr;
    } else if (!font->RasterizeSquare(codepoint, kIconPixels, region, error)) {
        return nullptr;
    }
    return std::make_shared<Sprite>(font->Atlas(), region, SpriteShading::Distance, SpriteBorder{});
}

/// Halves a picture with a 2×2 box filter: the flag renders are larger than the rows that show them.
std::vector<uint8_t> HalveRgba(const uint8_t* rgba, int width, int height, int& outWidth, int& outHeight) {
    // An odd size rounds down: a width of 5 gives 2 columns averaged from source columns 0 to 3,
    // and column 4 is not used. The lower bound of 1 keeps a one-pixel side from vanishing.
    outWidth = std::max(1, width / 2);
    outHeight = std::max(1, height / 2);
    std::vector<uint8_t> out(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight) * 4);
    for (int y = 0; y < outHeight; ++y) {
        for (int x = 0; x < outWidth; ++x) {
            for (int channel = 0; channel < 4; ++channel) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        // The clamp matters only for a side one pixel long, where x * 2 + 1 would
                        // lie past the end; that pixel is then counted twice.
                        const int sx = std::min(width - 1, x * 2 + dx);
                        const int sy = std::min(height - 1, y * 2 + dy);
                        sum += rgba[(static_cast<size_t>(sy) * static_cast<size_t>(width) + static_cast<size_t>(sx)) * 4 +
                                    static_cast<size_t>(channel)];
                    }
                }
                // Adding 2 rounds the average to nearest instead of down: a sum of 10 gives 3. The
                // largest sum, 1020, gives 255, so the result fits a byte.
                out[(static_cast<size_t>(y) * static_cast<size_t>(outWidth) + static_cast<size_t>(x)) * 4 +
                    static_cast<size_t>(channel)] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

std::shared_ptr<const Sprite> LoadFlag(Resources& resources, const std::string& path, std::string& error) {
    const std::string country = path.substr(std::string("Flags/").size());
    const std::string code = CountryFlags::CodeOf(country);
    if (code.empty()) {
        error = "no flag for a country named \"" + country + "\"";
        return nullptr;
    }
    const std::string folder = CountryFlags::PictureFolder(resources.Root());
    if (folder.empty()) {
        error =
            "the flag pictures are not in the content folder's Flags/ (run scripts/install-deps.sh, which installs "
            "svg-country-flags, then build again)";
        return nullptr;
    }
    const std::string file = folder + "/" + code + ".png";
    std::vector<uint8_t> bytes;
    if (!ReadBinaryFile(file, bytes)) {
#ifdef __EMSCRIPTEN__
        // The page carries no flags: it fetches each from the served folder the first time one is
        // asked for (the browser caches it), and a later load finds it here.
        EM_ASM({ if (Module.jellyFetchFlag) Module.jellyFetchFlag(UTF8ToString($0)); }, code.c_str());
        error = file + ": not fetched yet";
#else
        error = file + ": no such flag picture";
#endif
        return nullptr;
    }
    int halfWidth = 0, halfHeight = 0;
    std::vector<uint8_t> half;
    // The decoder hands its pixels to this callback. The halved copy lives outside it because the
    // sprite is built only after decoding has succeeded.
    const auto halve = [&](int width, int height, const uint8_t* pixels) {
        half = HalveRgba(pixels, width, height, halfWidth, halfHeight);
    };
    std::string reason;
    if (!ImageDecoder::Decode(bytes.data(), bytes.size(), ImageDecoder::Formats::Png, halve, reason)) {
        error = file + ": not a readable picture (" + reason + ")";
        return nullptr;
    }
    return Sprite::FromPixels(AtlasOf(resources), halfWidth, halfHeight, half.data(), {}, error);
}

std::shared_ptr<const Sprite> LoadShape(Resources& resources, const std::string& path, std::string& error) {
    if (path == "Shapes/White") {
        // 16 opaque white pixels of 4 bytes each.
        std::vector<uint8_t> white(4 * 4 * 4, 255);
        return Sprite::FromPixels(AtlasOf(resources), 4, 4, white.data(), {}, error);
    }
    if (path == "Shapes/Circle") {
        std::vector<uint8_t> mask(static_cast<size_t>(kCirclePixels) * kCirclePixels);
        const float centre = kCirclePixels * 0.5f;
        // The circle is inset by the padding so that the field has room to fall off before the
        // square ends. With a centre of 32, a point 32 pixels away has an inside distance of
        // -kSdfPadding, which maps to a value of 0.
        const float radius = centre - Font::kSdfPadding;
        const float perPixel = static_cast<float>(Font::kSdfEdge) / Font::kSdfPadding;
        for (int y = 0; y < kCirclePixels; ++y) {
            for (int x = 0; x < kCirclePixels; ++x) {
                // Distance to the outline in pixels, positive inside the circle and negative
                // outside. The half pixel measures from the pixel's centre, which keeps the shape
                // symmetric.
                const float inside = radius - std::hypot(x + 0.5f - centre, y + 0.5f - centre);
                const float value = static_cast<float>(Font::kSdfEdge) + inside * perPixel;
                // The outline itself maps to kSdfEdge. The square's corners lie beyond the padding
                // and would go negative, so the value is clamped before it is narrowed to a byte.
                mask[static_cast<size_t>(y) * kCirclePixels + static_cast<size_t>(x)] =
                    static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
            }
        }
        auto atlas = AtlasOf(resources);
        UiAtlasRegion region;
        if (!atlas->Allocate(kCirclePixels, kCirclePixels, region, error)) return nullptr;
        // The mask has one byte per pixel, so its row stride equals its width.
        atlas->WriteAlphaTopDown(region, mask.data(), kCirclePixels);
        return std::make_shared<Sprite>(atlas, region, SpriteShading::Distance, SpriteBorder{});
    }
    error = "no built-in shape \"" + path + "\" (Shapes/White, Shapes/Circle)";
    return nullptr;
}

std::shared_ptr<const Sprite> LoadPicture(Resources& resources, const std::string& path, std::string& error) {
    const std::string file = resources.FilePath(path, ".png");
    std::vector<uint8_t> bytes;
    if (!ReadBinaryFile(file, bytes)) {
        error = file + ": no such picture";
        return nullptr;
    }
    SpriteBorder border;
    // The settings file is optional, and without it the border keeps its defaults. One that exists
    // but cannot be loaded fails the whole picture, so a broken border does not go unnoticed.
    if (resources.Exists(path, ".json")) {
        std::string reason;
        Asset<SpriteSettings> settings = resources.Load<SpriteSettings>(path, &reason);
        if (!settings) {
            error = reason;
            return nullptr;
        }
        // The values are passed by position, so this order has to match SpriteBorder's.
        border = {settings->borderLeft, settings->borderBottom, settings->borderRight, settings->borderTop};
    }
    auto sprite = Sprite::FromEncoded(AtlasOf(resources), bytes.data(), bytes.size(), border, error);
    // FromEncoded knows only bytes, so the file's name is added to its message here.
    if (!sprite) error = file + ": " + error;
    return sprite;
}

}  // namespace

Sprite::Sprite(std::shared_ptr<UiAtlas> atlas, const UiAtlasRegion& region, SpriteShading shading, SpriteBorder border)
    : atlas_(std::move(atlas)), region_(region), shading_(shading), border_(border) {}

std::shared_ptr<Sprite> Sprite::FromPixels(std::shared_ptr<UiAtlas> atlas, int width, int height, const uint8_t* rgba,
                                           SpriteBorder border, std::string& error) {
    UiAtlasRegion region;
    if (!atlas || !atlas->Allocate(width, height, region, error)) return nullptr;
    // The rows must be tightly packed RGBA, top row first, hence a stride of 4 bytes times the
    // width.
    atlas->WriteRgbaTopDown(region, rgba, width * 4);
    return std::make_shared<Sprite>(std::move(atlas), region, SpriteShading::Colour, border);
}

std::shared_ptr<Sprite> Sprite::FromEncoded(std::shared_ptr<UiAtlas> atlas, const uint8_t* bytes, size_t size,
                                            SpriteBorder border, std::string& error) {
    std::shared_ptr<Sprite> sprite;
    const auto place = [&](int width, int height, const uint8_t* pixels) {
        // The callback gives away the atlas pointer, so it can do its work only once. If the atlas
        // has no room, sprite stays null although decoding succeeds, and the final return passes
        // that null on.
        sprite = FromPixels(std::move(atlas), width, height, pixels, border, error);
    };
    std::string reason;
    if (!ImageDecoder::Decode(bytes, size, ImageDecoder::Formats::Png, place, reason)) {
        error = "not a readable picture (" + reason + ")";
        return nullptr;
    }
    return sprite;
}

// The three prefixes are reserved: a PNG stored under one of those folders is not reached as an
// ordinary picture through this function. Every other path is treated as a picture file.
std::shared_ptr<const Sprite> Sprite::Load(Resources& resources, const std::string& path, std::string& error) {
    if (StartsWith(path, "Icons/")) return LoadIcon(resources, path, error);
    if (StartsWith(path, "Flags/")) return LoadFlag(resources, path, error);
    if (StartsWith(path, "Shapes/")) return LoadShape(resources, path, error);
    return LoadPicture(resources, path, error);
}

// The variable exists for its initialiser, which registers the loader during static
// initialisation. The cast to a void pointer keeps the shared ownership, so the sprite is still
// destroyed as a Sprite when the last reference goes.
static const bool kSpriteLoaderRegistered = [] {
    Resources::RegisterLoader(typeid(Sprite), [](Resources& resources, const std::string& path, std::string& error) {
        return std::static_pointer_cast<const void>(Sprite::Load(resources, path, error));
    });
    return true;
}();

}  // namespace Engine
