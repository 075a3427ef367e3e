#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Engine {

/// The engine's one image decoder (over stb_image), shared by textures and sprites.
class ImageDecoder {
public:
    enum class Formats { Png,
                         PngOrJpeg };
    /// Receives the decoded pixels: RGBA, 8 bits a channel, top row first, valid during the call.
    using PixelsUser = std::function<void(int width, int height, const uint8_t* rgba)>;

    /// Decodes `bytes` (one of `formats`) and hands the pixels to `use`; false with the decoder's
    /// reason ("unknown image type", "bad png sig", ...) in `reason`, and `use` is not called.
    static bool Decode(const uint8_t* bytes, size_t size, Formats formats, const PixelsUser& use, std::string& reason);
};

}  // namespace Engine
