#include "platform/render/Texture.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <typeinfo>

#include "platform/reflect/Resources.h"

// Private copy of the decoder: its functions stay inside this file, so another module may use
// stb_image too without clashing.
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
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Engine {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {}

std::shared_ptr<Texture> Texture::Decode(const uint8_t* bytes, size_t size, std::string& error) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 4);
    if (!decoded) {
        error = std::string("not a readable image (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    // stb_image gives the top row first; GL wants the bottom row first.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(pixels.data() + static_cast<size_t>(height - 1 - y) * rowBytes,
                    decoded + static_cast<size_t>(y) * rowBytes, rowBytes);
    }
    stbi_image_free(decoded);
    return std::make_shared<Texture>(width, height, std::move(pixels));
}

namespace {

std::shared_ptr<const void> LoadTexture(Resources& resources, const std::string& path, std::string& error) {
    std::string file = resources.FilePath(path, ".png");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file;
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string reason;
    auto texture = Texture::Decode(bytes.data(), bytes.size(), reason);
    if (!texture) error = file + ": " + reason;
    return texture;
}

const bool kTextureLoaderRegistered = [] {
    Resources::RegisterLoader(typeid(Texture), LoadTexture);
    return true;
}();

}  // namespace
}  // namespace Engine
