/*
 * Parses hex colour text strictly: prefix and length are checked first, then digit pairs become
 * bytes, and one bad digit rejects the whole text.
 */
#include "platform/math/Rgba.h"

namespace Engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte written by two hex digits at text[at], or −1 if either is not a hex digit.
int HexByte(std::string_view text, std::size_t at) {
    // No bounds check here: FromHex passes even offsets into 6 or 8 digits, so at + 1 stays
    // inside.
    int hi = HexDigit(text[at]);
    int lo = HexDigit(text[at + 1]);
    if (hi < 0 || lo < 0) return -1;
    return hi * 16 + lo;
}

}  // namespace

std::optional<Rgba> Rgba::FromHex(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    std::string_view digits = text.substr(1);
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    // Six digits leave alpha at 255: "#FF8000" gives 255, 128, 0, 255.
    int bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 < digits.size(); ++i) {
        bytes[i] = HexByte(digits, i * 2);
        // Must precede the casts below, which would turn −1 into 255.
        if (bytes[i] < 0) return std::nullopt;
    }
    return FromBytes(static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                     static_cast<std::uint8_t>(bytes[2]), static_cast<std::uint8_t>(bytes[3]));
}

}  // namespace Engine
