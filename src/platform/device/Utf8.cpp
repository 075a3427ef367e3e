/*
 * Decodes UTF-8 strictly, one character at a time, and builds validation and repair on that
 * decoder. Next moves the index forward on success and on failure alike, so the loops over it end
 * on any input.
 */
#include "platform/device/Utf8.h"

namespace Engine {

// `index` must be below text.size(), since the lead byte is read unchecked.
bool Utf8::Next(std::string_view text, size_t& index, uint32_t& codepoint) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(index);
    size_t length = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
        codepoint = lead;
        ++index;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        codepoint = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        codepoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        codepoint = lead & 0x07u;
    }
    bool valid = length != 0 && index + length <= text.size();
    for (size_t i = 1; valid && i < length; ++i) {
        const unsigned char next = byte(index + i);
        valid = (next & 0xC0) == 0x80;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        codepoint = (codepoint << 6) | (next & 0x3Fu);
    }
    // `minimum` rejects overlong forms: E0 80 80 decodes to 0, below 0x800. Surrogates are refused
    // too.
    valid = valid && codepoint >= minimum && codepoint <= 0x10FFFF && (codepoint < 0xD800 || codepoint > 0xDFFF);
    if (!valid) {
        codepoint = kReplacement;
        // Only one byte is skipped, so a valid character right after a broken lead is still found.
        ++index;
        return false;
    }
    index += length;
    return true;
}

bool Utf8::IsValid(const std::string& text) {
    uint32_t codepoint = 0;
    for (size_t i = 0; i < text.size();) {
        if (!Next(text, i, codepoint)) return false;
    }
    return true;
}

std::string Utf8::Repaired(const std::string& text) {
    if (IsValid(text)) return text;
    std::string out;
    out.reserve(text.size() + 8);
    uint32_t codepoint = 0;
    for (size_t i = 0; i < text.size();) {
        // The result can be ignored because a failure leaves kReplacement in `codepoint`, one for
        // each bad byte.
        Next(text, i, codepoint);
        Append(codepoint, out);
    }
    return out;
}

// Does no validity check of its own. 0x20AC takes the three-byte branch and gives E2 82 AC.
void Utf8::Append(uint32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace Engine
