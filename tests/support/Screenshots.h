#pragma once

// What the window tests share to read what the game showed: a node of the UI dump (--dump-ui), its
// rectangle in X window pixels, and the pixels of a screenshot (--screenshot) read from the top-left,
// as xdotool counts them.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/render/Texture.h"
#include "support/ProcessTools.h"

namespace TestSupport {

using Json = nlohmann::json;

/// The UI dump's entry for a node path, or null.
inline Json NodeAt(const Json& dump, const std::string& path) {
    for (const Json& canvas : dump.value("canvases", Json::array())) {
        for (const Json& node : canvas.value("nodes", Json::array())) {
            if (node.value("path", "") == path) return node;
        }
    }
    return nullptr;
}

/// A rectangle in window pixels, origin top-left.
struct Box {
    double x = 0, y = 0, width = 0, height = 0;
    int CentreX() const { return static_cast<int>(std::lround(x + width / 2)); }
    int CentreY() const { return static_cast<int>(std::lround(y + height / 2)); }
};

struct Rgb {
    int r, g, b;
};
inline int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

/// A screenshot's pixels (the engine's picture keeps the bottom row first).
struct Screenshot {
    std::shared_ptr<Engine::Texture> picture;

    /// Reads a PNG; a null picture with the reason in `why` when it cannot.
    static Screenshot Load(const std::filesystem::path& file, std::string& why) {
        const std::string bytes = ReadFile(file);
        return {Engine::Texture::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), why)};
    }
    Rgb At(int x, int yFromTop) const {
        const int y = picture->Height() - 1 - yFromTop;
        const uint8_t* p = &picture->Pixels()[(static_cast<size_t>(y) * picture->Width() + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
};

}  // namespace TestSupport
