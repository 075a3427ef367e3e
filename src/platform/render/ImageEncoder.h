#pragma once

#include <cstdint>
#include <string>

namespace Engine {

/// The engine's one PNG writer (over stb_image_write), shared by screenshots and the tools' pictures.
class ImageEncoder {
public:
    /// Writes `rgb` (three bytes a pixel, top row first) as a PNG file; false with the reason.
    static bool WritePng(const std::string& path, int width, int height, const uint8_t* rgb, std::string& error);
};

}  // namespace Engine
