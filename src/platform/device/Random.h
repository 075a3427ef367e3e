#pragma once

#include <cstdint>

namespace Engine {

/// A uniform pseudo-random generator (xorshift128). Game rules must not depend on its exact sequence,
/// only on the ranges below; the same seed gives the same sequence on every platform.
class Random {
public:
    /// Seeded from the clock, so two runs differ unless Seed is called.
    Random();
    explicit Random(uint32_t seed) { Seed(seed); }

    /// Restarts the sequence; the same seed always gives the same draws.
    void Seed(uint32_t seed);

    /// A whole number in [min, max); min when min == max. When min > max the bounds swap roles but the
    /// first argument stays the inclusive one: Range(5, 2) gives 5, 4 or 3.
    int Range(int min, int max);

    /// A number between min and max, both ends included (either order).
    float Range(float min, float max);

    /// A number in [0, 1], both ends included.
    float Value();

    /// The next raw 32-bit draw.
    uint32_t NextUInt();

private:
    /// A draw in [0, bound) without modulo bias; bound must be non-zero.
    uint32_t Below(uint32_t bound);

    uint32_t x = 0, y = 0, z = 0, w = 0;
};

}  // namespace Engine
