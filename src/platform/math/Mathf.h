#pragma once

#include <cfloat>
#include <climits>
#include <cmath>

/// Scalar helpers shared by the whole game. Angles are in degrees unless a name says otherwise.
namespace Engine::Mathf {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
/// The gap between 1 and the next float (FLT_EPSILON, about 1.19e-7). We deliberately do not use the smallest
/// positive denormal here: as a tolerance that value is useless, and every threshold below is relative to 1.
inline constexpr float kEpsilon = FLT_EPSILON;
inline constexpr float kInfinity = HUGE_VALF;

/// |v|.
inline float Abs(float v) { return std::fabs(v); }
/// The smaller of a and b.
constexpr float Min(float a, float b) { return a < b ? a : b; }
/// The larger of a and b.
constexpr float Max(float a, float b) { return a > b ? a : b; }
constexpr int Min(int a, int b) { return a < b ? a : b; }
constexpr int Max(int a, int b) { return a > b ? a : b; }

/// v limited to [lo, hi]. Plain comparisons, so a NaN v comes back unchanged.
constexpr float Clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
constexpr int Clamp(int v, int lo, int hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
/// v limited to [0, 1]; NaN comes back unchanged.
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

/// a + b, held at the int range's ends instead of wrapping (a balance near the top stays at the top).
constexpr int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN
                                                   : static_cast<int>(sum);
}
/// a · b, held at the int range's ends instead of wrapping.
constexpr int SaturatingMultiply(int a, int b) {
    const long long product = static_cast<long long>(a) * b;
    return product > INT_MAX ? INT_MAX : product < INT_MIN ? INT_MIN
                                                           : static_cast<int>(product);
}

/// a + (b − a)·t with t clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
/// a + (b − a)·t for any t.
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where v lies between a and b as a fraction in [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

/// +1 for v >= 0 (zero counts as positive), −1 otherwise.
constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

/// True when a and b differ by less than a millionth of the larger magnitude, or by less than 8·kEpsilon.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), 8.0f * kEpsilon);
}

/// Rounds to the nearest integer, halves to even (10.5 → 10, 11.5 → 12, −10.5 → −10).
/// Relies on the default floating-point rounding mode, which the game never changes.
inline float Round(float v) { return std::nearbyint(v); }

namespace detail {
// The int cast of NaN or of a value outside the int range is undefined, so guard both first.
inline int SaturatingToInt(float integral) {
    if (std::isnan(integral)) return 0;
    if (integral >= 2147483648.0f) return INT_MAX;
    if (integral <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(integral);
}
}  // namespace detail

/// Round() as an int: 0 for NaN, clamped to the int range otherwise.
inline int RoundToInt(float v) { return detail::SaturatingToInt(std::nearbyint(v)); }
/// The largest integer <= v as an int: 0 for NaN, clamped to the int range otherwise.
inline int FloorToInt(float v) { return detail::SaturatingToInt(std::floor(v)); }
/// The smallest integer >= v as an int: 0 for NaN, clamped to the int range otherwise.
inline int CeilToInt(float v) { return detail::SaturatingToInt(std::ceil(v)); }

/// t wrapped into [0, length]: t − floor(t/length)·length, clamped.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

/// t bouncing back and forth between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

/// current moved towards target by at most maxDelta, never past it.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

/// Hermite ease (3t² − 2t³) from `from` to `to`, t clamped to [0, 1].
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

/// The shortest signed difference target − current between two angles, in (−180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

/// Lerp between two angles the short way round (a plus a fraction t of DeltaAngle), t clamped.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

}  // namespace Engine::Mathf
