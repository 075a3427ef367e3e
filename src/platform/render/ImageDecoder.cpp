#include "platform/render/ImageDecoder.h"

#include <cstring>

// The decoder's functions stay private to this file: every picture the engine reads comes here.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wshadow=local"
#endif
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Engine {

namespace {

bool IsPng(const uint8_t* bytes, size_t size) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return size >= sizeof(kSignature) && std::memcmp(bytes, kSignature, sizeof(kSignature)) == 0;
}

}  // namespace

bool ImageDecoder::Decode(const uint8_t* bytes, size_t size, Formats formats, const PixelsUser& use,
                          std::string& reason) {
    // A PNG-only reader turns anything else away as the decoder would if it knew PNG alone.
    if (formats == Formats::Png && !IsPng(bytes, size)) {
        reason = "unknown image type";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 4);
    if (!pixels) {
        reason = stbi_failure_reason();
        return false;
    }
    use(width, height, pixels);
    stbi_image_free(pixels);
    return true;
}

}  // namespace Engine
