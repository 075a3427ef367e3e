#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/math/Mathf.h"

namespace Engine {

/// A colour as four floats, nominally in [0, 1]; white and opaque by default. Arithmetic does not clamp.
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Rgba White() { return {1, 1, 1, 1}; }
    static constexpr Rgba Black() { return {0, 0, 0, 1}; }
    /// Fully transparent black.
    static constexpr Rgba Clear() { return {0, 0, 0, 0}; }
    static constexpr Rgba Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Rgba Red() { return {1, 0, 0, 1}; }
    static constexpr Rgba Green() { return {0, 1, 0, 1}; }
    static constexpr Rgba Blue() { return {0, 0, 1, 1}; }
    static constexpr Rgba Yellow() { return {1, 1, 0, 1}; }
    static constexpr Rgba Cyan() { return {0, 1, 1, 1}; }
    static constexpr Rgba Magenta() { return {1, 0, 1, 1}; }

    /// Bytes 0–255 mapped to [0, 1].
    static constexpr Rgba FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    /// Parses "#RRGGBB" or "#RRGGBBAA" (hex digits in either case; alpha defaults to opaque).
    /// Anything else, including a missing '#', gives no value.
    static std::optional<Rgba> FromHex(std::string_view text);

    /// This colour with its alpha replaced.
    constexpr Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    constexpr Rgba operator+(const Rgba& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Rgba operator-(const Rgba& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    /// Componentwise product (tinting).
    constexpr Rgba operator*(const Rgba& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    /// Every component, alpha included, times s.
    constexpr Rgba operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Rgba& o) const { return !(*this == o); }

    /// Componentwise blend from x to y, t clamped to [0, 1].
    static constexpr Rgba Lerp(const Rgba& x, const Rgba& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    static constexpr Rgba LerpUnclamped(const Rgba& x, const Rgba& y, float t) { return x + (y - x) * t; }
};

/// s·c.
constexpr Rgba operator*(float s, const Rgba& c) { return c * s; }

}  // namespace Engine
