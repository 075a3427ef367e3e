/*
 * Compiles stb_image_write privately into this unit and wraps its PNG writer in one call that
 * reports failure as text.
 */
#include "platform/render/ImageEncoder.h"

// The only unit that compiles the PNG writer.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Engine {

bool ImageEncoder::WritePng(const std::string& path, int width, int height, const uint8_t* rgb, std::string& error) {
    // Tests run left to right, so empty sizes and null pixels never reach the writer. Rows are
    // tightly packed: width 100 means 300 bytes a row.
    if (width <= 0 || height <= 0 || !rgb || !stbi_write_png(path.c_str(), width, height, 3, rgb, width * 3)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace Engine
