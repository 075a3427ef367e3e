// Bakes the icon font's distance fields for every named icon into the content folder, so the game
// does not rasterise them at every launch:
//
//   iconfields --assets DIR      writes DIR/Baked/IconFields.bin

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/reflect/Resources.h"
#include "platform/ui/Font.h"
#include "platform/ui/IconFields.h"

int main(int argc, char** argv) {
    std::string assets;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--assets" && i + 1 < argc) assets = argv[++i];
    }
    if (assets.empty()) {
        std::fprintf(stderr, "usage: iconfields --assets DIR\n");
        return 2;
    }
    Engine::Resources resources(assets);
    std::string error;
    Engine::Asset<Engine::Font> font = resources.Load<Engine::Font>("Fonts/Icons", &error);
    if (!font) {
        std::fprintf(stderr, "iconfields: the icon font: %s\n", error.c_str());
        return 1;
    }
    std::string bytes;
    if (!Engine::IconFields::Bake(*font, Engine::IconFields::kIconPixels, bytes, error)) {
        std::fprintf(stderr, "iconfields: %s\n", error.c_str());
        return 1;
    }
    const std::filesystem::path out = std::filesystem::path(resources.FilePath(Engine::IconFields::kResourcePath, ".bin"));
    std::error_code ec;
    std::filesystem::create_directories(out.parent_path(), ec);
    const std::string temporary = out.string() + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
        std::fprintf(stderr, "iconfields: %s cannot be written\n", temporary.c_str());
        return 1;
    }
    std::filesystem::rename(temporary, out, ec);
    if (ec) {
        std::fprintf(stderr, "iconfields: %s: %s\n", out.string().c_str(), ec.message().c_str());
        return 1;
    }
    std::printf("iconfields: %zu bytes in %s\n", bytes.size(), out.string().c_str());
    return 0;
}
