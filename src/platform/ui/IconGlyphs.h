#pragma once

#include <cstdint>
#include <string>

namespace Engine {

/// The game's icons by name, as characters of the icon font (Font Awesome, from the Debian package
/// fonts-font-awesome): heart, star, coin, mine, lock, check, gear, trophy, shop, music, sound, vibration,
/// play, back, and a few more. Loaded as sprites by "Icons/<name>".
class IconGlyphs {
public:
    IconGlyphs() = delete;

    /// The icon font's character for a name; 0 when the name is unknown.
    static uint32_t Codepoint(const std::string& name);
    static int Count();
    static const char* NameAt(int index);
};

}  // namespace Engine
