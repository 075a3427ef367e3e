#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

/// Strict UTF-8 for text that crosses a boundary (saved records, the preference store, log lines):
/// overlong forms, surrogates, code points past U+10FFFF and cut-off sequences are invalid.
class Utf8 {
public:
    Utf8() = delete;

    static constexpr uint32_t kReplacement = 0xFFFD;

    /// Reads the code point at `index` and moves past it; false (moving one byte) at an invalid byte.
    static bool Next(std::string_view text, size_t& index, uint32_t& codepoint);
    static bool IsValid(const std::string& text);
    /// The text with each invalid byte replaced by U+FFFD; valid text comes back unchanged.
    static std::string Repaired(const std::string& text);
    static void Append(uint32_t codepoint, std::string& out);
};

}  // namespace Engine
