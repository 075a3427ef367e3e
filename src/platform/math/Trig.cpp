#include "platform/math/Trig.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace Engine::Trig {

namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kTwoPi = 0x1.921fb54442d18p+2;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// π/2 in three parts, the first two of 33 bits, so n times either is exact for |n| < 2^20.
constexpr double kHalfPi1 = 0x1.921fb54400000p+0;
constexpr double kHalfPi2 = 0x1.0b4611a600000p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
// Larger angles are first brought within a turn by fmod (exact, though 2π itself is rounded).
constexpr double kLargeAngle = 0x1p20;
constexpr double kTanEighthPi = 0.41421356237309504880;

/// c[0]·x^(N−1) + … + c[N−1], by Horner's rule.
template <size_t N>
double Polynomial(double x, const double (&c)[N]) {
    double p = c[0];
    for (size_t i = 1; i < N; ++i) p = p * x + c[i];
    return p;
}

// The Taylor series of sin and cos to r^17 and r^18 (for |r| a little over π/4 the first term left
// out is below 1e-19), past their first terms, in powers of r².
constexpr double kSinTail[] = {1.0 / 355687428096000.0, -1.0 / 1307674368000.0, 1.0 / 6227020800.0, -1.0 / 39916800.0,
                               1.0 / 362880.0, -1.0 / 5040.0, 1.0 / 120.0, -1.0 / 6.0};
constexpr double kCosTail[] = {-1.0 / 6402373705728000.0, 1.0 / 20922789888000.0, -1.0 / 87178291200.0,
                               1.0 / 479001600.0, -1.0 / 3628800.0, 1.0 / 40320.0,
                               -1.0 / 720.0, 1.0 / 24.0};
// The series of atan h past h, to h^25, in powers of h²: (−1)^k / (2k + 1) for k = 12 down to 1.
constexpr double kAtanTail[] = {1.0 / 25.0, -1.0 / 23.0, 1.0 / 21.0, -1.0 / 19.0, 1.0 / 17.0, -1.0 / 15.0,
                                1.0 / 13.0, -1.0 / 11.0, 1.0 / 9.0, -1.0 / 7.0, 1.0 / 5.0, -1.0 / 3.0};

double SinNear(double r) {
    const double r2 = r * r;
    return r + r * r2 * Polynomial(r2, kSinTail);
}

double CosNear(double r) {
    const double r2 = r * r;
    return (1.0 - 0.5 * r2) + r2 * r2 * Polynomial(r2, kCosTail);
}

/// An angle as r + quadrant·π/2 with |r| <= π/4 (and a hair).
struct Reduced {
    double r;
    int quadrant;
};

/// x must be finite.
Reduced Reduce(double x) {
    if (std::fabs(x) <= kQuarterPi) return {x, 0};
    if (std::fabs(x) > kLargeAngle) x = std::fmod(x, kTwoPi);
    const double n = std::nearbyint(x * kTwoOverPi);
    const double r = ((x - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3;
    return {r, static_cast<int>(static_cast<long long>(n) & 3)};
}

/// atan t for 0 <= t <= 1: shifted by π/4 above tan(π/8), halved once more, then the series to h^25.
double AtanUnit(double t) {
    double base = 0.0;
    if (t > kTanEighthPi) {
        t = (t - 1.0) / (t + 1.0);
        base = kQuarterPi;
    }
    // atan t = 2·atan(t / (1 + √(1 + t²))); now |h| <= tan(π/16).
    const double h = t / (1.0 + std::sqrt(1.0 + t * t));
    const double h2 = h * h;
    return base + 2.0 * (h + h * h2 * Polynomial(h2, kAtanTail));
}

double NotANumber() { return std::numeric_limits<double>::quiet_NaN(); }

/// √(1 − v²) without losing the digits near ±1.
double Complement(double v) { return std::sqrt((1.0 - v) * (1.0 + v)); }

}  // namespace

double Sin(double radians) {
    if (!std::isfinite(radians)) return NotANumber();
    if (radians == 0.0) return radians;  // keeps the sign of a zero
    const Reduced at = Reduce(radians);
    switch (at.quadrant) {
        case 0: return SinNear(at.r);
        case 1: return CosNear(at.r);
        case 2: return -SinNear(at.r);
        default: return -CosNear(at.r);
    }
}

double Cos(double radians) {
    if (!std::isfinite(radians)) return NotANumber();
    const Reduced at = Reduce(radians);
    switch (at.quadrant) {
        case 0: return CosNear(at.r);
        case 1: return -SinNear(at.r);
        case 2: return -CosNear(at.r);
        default: return SinNear(at.r);
    }
}

double Tan(double radians) {
    if (!std::isfinite(radians)) return NotANumber();
    if (radians == 0.0) return radians;
    const Reduced at = Reduce(radians);
    const double s = SinNear(at.r);
    const double c = CosNear(at.r);
    return at.quadrant % 2 == 0 ? s / c : -c / s;
}

double Atan(double v) {
    if (std::isnan(v)) return v;
    const double a = std::fabs(v);
    return std::copysign(a <= 1.0 ? AtanUnit(a) : kHalfPi - AtanUnit(1.0 / a), v);
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    double a = 0.0;
    if (std::isinf(ax) && std::isinf(ay)) {
        a = kQuarterPi;
    } else if (ay <= ax) {
        a = ax == 0.0 ? 0.0 : AtanUnit(ay / ax);
    } else {
        a = kHalfPi - AtanUnit(ax / ay);
    }
    if (std::signbit(x)) a = kPi - a;
    return std::copysign(a, y);
}

double Asin(double v) {
    if (!(std::fabs(v) <= 1.0)) return NotANumber();
    return Atan2(v, Complement(v));
}

double Acos(double v) {
    if (!(std::fabs(v) <= 1.0)) return NotANumber();
    return Atan2(Complement(v), v);
}

float Sin(float radians) { return static_cast<float>(Sin(static_cast<double>(radians))); }
float Cos(float radians) { return static_cast<float>(Cos(static_cast<double>(radians))); }
float Tan(float radians) { return static_cast<float>(Tan(static_cast<double>(radians))); }
float Asin(float v) { return static_cast<float>(Asin(static_cast<double>(v))); }
float Acos(float v) { return static_cast<float>(Acos(static_cast<double>(v))); }
float Atan(float v) { return static_cast<float>(Atan(static_cast<double>(v))); }
float Atan2(float y, float x) { return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x))); }

void SinCos(float radians, float& sine, float& cosine) {
    sine = Sin(radians);
    cosine = Cos(radians);
}

}  // namespace Engine::Trig
