/*
 * Turns image files into RGBA textures and teaches Resources how to load them. A lookup reaches
 * LoadTexture, which reads the file and hands its bytes to Decode, and Decode flips the rows while
 * ImageDecoder delivers them. Failure at either step gives null and a reason that names the file.
 */
#include "platform/render/Texture.h"

#include <cstring>
#include <typeinfo>

#include "platform/reflect/Resources.h"
#include "platform/render/ImageDecoder.h"

namespace Engine {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {}

std::shared_ptr<Texture> Texture::Decode(const uint8_t* bytes, size_t size, std::string& error) {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::string reason;
    // Runs inside ImageDecoder::Decode and fills the locals that the Texture is built from
    // afterwards.
    const auto flip = [&](int decodedWidth, int decodedHeight, const uint8_t* decoded) {
        width = decodedWidth;
        height = decodedHeight;
        // The decoder gives the top row first; GL wants the bottom row first.
        pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        // For a 2 × 3 image a row is 8 bytes, so decoded row 0 lands at byte 16 and row 2 at byte
        // 0.
        size_t rowBytes = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y) {
            std::memcpy(pixels.data() + static_cast<size_t>(height - 1 - y) * rowBytes,
                        decoded + static_cast<size_t>(y) * rowBytes, rowBytes);
        }
    };
    if (!ImageDecoder::Decode(bytes, size, ImageDecoder::Formats::PngOrJpeg, flip, reason)) {
        error = "not a readable image (" + reason + ")";
        return nullptr;
    }
    return std::make_shared<Texture>(width, height, std::move(pixels));
}

namespace {

std::shared_ptr<const void> LoadTexture(Resources& resources, const std::string& path, std::string& error) {
    std::string file = resources.FilePath(path, ".png");
    std::vector<uint8_t> bytes;
    if (!ReadBinaryFile(file, bytes)) {
        error = "cannot read " + file;
        return nullptr;
    }
    std::string reason;
    auto texture = Texture::Decode(bytes.data(), bytes.size(), reason);
    if (!texture) error = file + ": " + reason;
    return texture;
}

// The initializer runs during static initialization, so the loader is registered without any
// explicit call.
const bool kTextureLoaderRegistered = [] {
    Resources::RegisterLoader(typeid(Texture), LoadTexture);
    return true;
}();

}  // namespace
}  // namespace Engine
