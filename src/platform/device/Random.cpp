#include "platform/device/Random.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace Engine {

namespace {

constexpr uint32_t kSeedMultiplier = 1812433253u;
constexpr uint32_t kValueMask = 0x7FFFFFu;  // 23 bits: every value is exact in a float

uint32_t ClockSeed() {
    // Two generators made in the same clock tick still get different seeds.
    static std::atomic<uint32_t> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                       std::chrono::system_clock::now().time_since_epoch().count();
    const auto mixed = static_cast<uint64_t>(ticks) * 0x9E3779B97F4A7C15ull;
    return static_cast<uint32_t>(mixed >> 32) ^ (counter.fetch_add(1) * 0x85EBCA6Bu);
}

}  // namespace

Random::Random() {
    Seed(ClockSeed());
}

void Random::Seed(uint32_t seed) {
    // Spreading one word over the four keeps the state away from all-zero, which xorshift never leaves.
    x = seed;
    y = x * kSeedMultiplier + 1u;
    z = y * kSeedMultiplier + 1u;
    w = z * kSeedMultiplier + 1u;
}

uint32_t Random::NextUInt() {
    const uint32_t t = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    return w;
}

uint32_t Random::Below(uint32_t bound) {
    // Reject the top sliver of draws that would make the low values more likely than the high ones.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    uint32_t draw = NextUInt();
    while (draw >= limit) draw = NextUInt();
    return draw % bound;
}

int Random::Range(int min, int max) {
    if (min == max) return min;
    // Unsigned arithmetic: the span of INT_MIN..INT_MAX does not fit an int but does fit 32 bits.
    if (min < max) {
        const uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
        return static_cast<int>(static_cast<uint32_t>(min) + Below(span));
    }
    const uint32_t span = static_cast<uint32_t>(min) - static_cast<uint32_t>(max);
    return static_cast<int>(static_cast<uint32_t>(min) - Below(span));
}

float Random::Value() {
    return static_cast<float>(NextUInt() & kValueMask) / static_cast<float>(kValueMask);
}

float Random::Range(float min, float max) {
    const float t = Value();
    // Weighted form so t == 0 and t == 1 land exactly on the ends; the clamp absorbs rounding in between.
    const float value = min * (1.0f - t) + max * t;
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

}  // namespace Engine
