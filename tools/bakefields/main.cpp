// Bakes distance fields into the content folder when the game is built, so the game does not
// rasterise them at every launch:
//
//   bakefields --assets DIR      writes DIR/Baked/IconFields.bin (every named icon of the icon font)
//                                and DIR/Baked/GlyphFields.bin (the text faces' characters)
//
// The characters baked are those a phone's Latin keyboard types and every character in the content
// folder's files; any other the game rasterises when it first draws it.

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/device/Utf8.h"
#include "platform/reflect/Resources.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlyphFields.h"
#include "platform/ui/IconFields.h"

namespace {

namespace fs = std::filesystem;

// The faces the screens' texts name.
constexpr const char* kTextFaces[] = {"Fonts/Body", "Fonts/BodyBold", "Fonts/Title"};

struct Range {
    uint32_t first;
    uint32_t last;
};
// Printable ASCII, Latin-1, Latin Extended-A, the usual punctuation and the euro sign.
constexpr Range kTypedRanges[] = {{0x20, 0x7E}, {0xA0, 0x17F}, {0x2010, 0x2027}, {0x2030, 0x203A}, {0x20AC, 0x20AC}};

/// Every character the texts may show: the typed ranges and whatever the content files hold.
std::vector<uint32_t> TextCharacters(const std::string& assets) {
    std::set<uint32_t> characters;
    for (const Range& range : kTypedRanges) {
        for (uint32_t c = range.first; c <= range.last; ++c) characters.insert(c);
    }
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(assets, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        std::string text;
        if (!Engine::ReadTextFile(it->path().string(), text)) continue;
        uint32_t codepoint = 0;
        for (size_t at = 0; at < text.size();) {
            if (Engine::Utf8::Next(text, at, codepoint) && codepoint > 0x7E) characters.insert(codepoint);
        }
    }
    return {characters.begin(), characters.end()};
}

/// Writes `bytes` to the content folder's file of `resourcePath` through a temporary file, so an
/// interrupted build never leaves half a file.
bool WriteBaked(const Engine::Resources& resources, const char* resourcePath, const std::string& bytes) {
    const fs::path out = fs::path(resources.FilePath(resourcePath, ".bin"));
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    const std::string temporary = out.string() + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
        std::fprintf(stderr, "bakefields: %s cannot be written\n", temporary.c_str());
        return false;
    }
    fs::rename(temporary, out, ec);
    if (ec) {
        std::fprintf(stderr, "bakefields: %s: %s\n", out.string().c_str(), ec.message().c_str());
        return false;
    }
    std::printf("bakefields: %zu bytes in %s\n", bytes.size(), out.string().c_str());
    return true;
}

bool BakeIcons(Engine::Resources& resources) {
    std::string error;
    Engine::Asset<Engine::Font> font = resources.Load<Engine::Font>("Fonts/Icons", &error);
    std::string bytes;
    if (!font || !Engine::IconFields::Bake(*font, Engine::IconFields::kIconPixels, bytes, error)) {
        std::fprintf(stderr, "bakefields: the icon font: %s\n", error.c_str());
        return false;
    }
    return WriteBaked(resources, Engine::IconFields::kResourcePath, bytes);
}

bool BakeGlyphs(Engine::Resources& resources) {
    std::vector<Engine::Asset<Engine::Font>> faces;
    std::vector<const Engine::Font*> fonts;
    std::string error;
    for (const char* path : kTextFaces) {
        faces.push_back(resources.Load<Engine::Font>(path, &error));
        if (!faces.back()) {
            std::fprintf(stderr, "bakefields: %s: %s\n", path, error.c_str());
            return false;
        }
        fonts.push_back(faces.back().Get());
    }
    std::string bytes;
    if (!Engine::GlyphFields::Bake(fonts, TextCharacters(resources.Root()), bytes, error)) {
        std::fprintf(stderr, "bakefields: %s\n", error.c_str());
        return false;
    }
    return WriteBaked(resources, Engine::GlyphFields::kResourcePath, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--assets" && i + 1 < argc) assets = argv[++i];
    }
    if (assets.empty()) {
        std::fprintf(stderr, "usage: bakefields --assets DIR\n");
        return 2;
    }
    Engine::Resources resources(assets);
    return BakeIcons(resources) && BakeGlyphs(resources) ? 0 : 1;
}
