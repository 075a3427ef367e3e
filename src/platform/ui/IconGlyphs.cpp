/*
 * Maps icon names to icon font codepoints through one fixed table, searched from the top by name
 * or walked by index with Count and NameAt, whose order also sets the order of icons in a baked
 * icon field file.
 */
#include "platform/ui/IconGlyphs.h"

#include <iterator>

namespace Engine {

namespace {

struct Icon {
    const char* name;
    uint32_t codepoint;
};

constexpr Icon kIcons[] = {
    {"heart", 0xF004},
    {"heart-empty", 0xF08A},
    {"star", 0xF005},
    {"star-empty", 0xF006},
    {"coin", 0xF1C0},
    {"mine", 0xF1E2},
    {"lock", 0xF023},
    {"unlock", 0xF09C},
    {"check", 0xF00C},
    {"gear", 0xF013},
    {"trophy", 0xF091},
    {"shop", 0xF07A},
    {"music", 0xF001},
    {"sound", 0xF028},
    {"sound-off", 0xF026},
    {"vibration", 0xF10B},
    {"play", 0xF04B},
    {"pause", 0xF04C},
    {"back", 0xF060},
    {"close", 0xF00D},
    {"home", 0xF015},
    {"refresh", 0xF021},
    {"hand", 0xF25A},
    {"eye", 0xF06E},
    {"flag", 0xF024},
    {"user", 0xF007},
    {"question", 0xF128},
    {"info", 0xF129},
    {"bolt", 0xF0E7},
    {"fire", 0xF06D},
    {"snowflake", 0xF2DC},
    {"shield", 0xF132},
    {"gift", 0xF06B},
};

}  // namespace

uint32_t IconGlyphs::Codepoint(const std::string& name) {
    for (const Icon& icon : kIcons) {
        if (name == icon.name) return icon.codepoint;
    }
    return 0;
}

int IconGlyphs::Count() { return static_cast<int>(std::size(kIcons)); }

// An index out of range gives an empty string, not null, so the result can be passed to Codepoint,
// which builds a std::string from it.
const char* IconGlyphs::NameAt(int index) { return index >= 0 && index < Count() ? kIcons[index].name : ""; }

}  // namespace Engine
