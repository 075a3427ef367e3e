/*
 * Holds the Trig functions to bit-exact results on a table of hard arguments, to closeness with
 * the C library on seeded random arguments, and to the right signs and NaNs on special inputs.
 * Float results are compared through Bits(), which tells -0 from +0, or through FloatsApart(),
 * which counts steps between neighbouring floats. The table is run twice, once through Trig
 * directly and once through symbols looked up by their C names, so both routes must round alike.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "platform/math/Trig.h"

using namespace Engine;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kPi = 3.14159265358979323846f;

// Copies the bytes because reading a float through an integer pointer is undefined behaviour.
// Comparing the results is stricter than ==: -0.0f gives 0x80000000 and 0.0f gives 0, though the
// two are equal as floats.
uint32_t Bits(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// How many floats lie between a and b (0 when they are the same float).
int64_t FloatsApart(float a, float b) {
    // Read as integers, the bits of negative floats grow as the value falls, so they are flipped
    // to give one scale that rises with the value. -0.0f has the bits INT32_MIN and maps to 0, the
    // same as +0.0f; the negative float nearest zero maps to -1. Working in 64 bits keeps the
    // difference from overflowing when the signs differ.
    const auto ordered = [](float v) {
        const int64_t bits = static_cast<int32_t>(Bits(v));
        return bits < 0 ? INT32_MIN - bits : bits;
    };
    const int64_t d = ordered(a) - ordered(b);
    return d < 0 ? -d : d;
}

// One function of one or two floats, by name, with the correctly rounded result for its argument(s).
struct Case {
    // Has no float suffix: the symbol lookup test appends "f", so "atan2" becomes "atan2f".
    const char* name;
    float (*function)(float, float);
    float a;
    // Zero marks a one-argument function. The symbol lookup test picks the call signature by it,
    // so a two-argument case needs a non-zero b.
    float b;
    float expected;
};

// Where glibc, the browser build's C library, or both, round off by one: the results are the exact
// values rounded to the nearest float (worked out to 200 bits).
const Case kRoundingCases[] = {
    {"sin", [](float a, float) { return Trig::Sin(a); }, 0x1.066a04p+1f, 0, 0x1.c64db2p-1f},
    {"cos", [](float a, float) { return Trig::Cos(a); }, -0x1.d8ae88p+0f, 0, -0x1.16acp-2f},
    {"cos", [](float a, float) { return Trig::Cos(a); }, -0x1.790c5cp+1f, 0, -0x1.f634e4p-1f},
    {"atan2", [](float a, float b) { return Trig::Atan2(a, b); }, 0x1.b979f8p+0f, -0x1.d8ae88p+0f, 0x1.31f5e6p+1f},
    {"asin", [](float a, float) { return Trig::Asin(a); }, 0x1.7b7858p-1f, 0, 0x1.ab6902p-1f},
    {"asin", [](float a, float) { return Trig::Asin(a); }, 0x1.7c6bf4p-1f, 0, 0x1.acd46ep-1f},
    {"acos", [](float a, float) { return Trig::Acos(a); }, 0x1.c706dp-3f, 0, 0x1.58c452p+0f},
};

}  // namespace

TEST(Trig, RoundsToTheNearestFloatWhereTheCLibrariesDoNot) {
    for (const Case& c : kRoundingCases) {
        EXPECT_EQ(Bits(c.function(c.a, c.b)), Bits(c.expected)) << c.name << "(" << c.a << ", " << c.b << ")";
    }
}

TEST(Trig, StaysWithinOneFloatOfTheExactValueAcrossManyTurns) {
    // The double-precision C library, rounded to float, is within half a float of the exact value.
    std::mt19937 random(7);
    // 40 radians is a little over six turns, so angles far outside the first turn are covered in
    // both directions.
    std::uniform_real_distribution<float> angle(-40.0f, 40.0f);
    // Asin and Acos need arguments from -1 to 1. Tan shares the range, which keeps it short of its
    // poles near 1.5708 either way, where a tiny change of angle makes a huge change in the
    // result.
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 20000; ++i) {
        const float x = angle(random);
        const float y = angle(random);
        const float v = unit(random);
        ASSERT_LE(FloatsApart(Trig::Sin(x), static_cast<float>(std::sin(static_cast<double>(x)))), 1) << x;
        ASSERT_LE(FloatsApart(Trig::Cos(x), static_cast<float>(std::cos(static_cast<double>(x)))), 1) << x;
        ASSERT_LE(FloatsApart(Trig::Tan(v), static_cast<float>(std::tan(static_cast<double>(v)))), 1) << v;
        ASSERT_LE(FloatsApart(Trig::Atan2(y, x), static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)))), 1) << y << ", " << x;
        ASSERT_LE(FloatsApart(Trig::Asin(v), static_cast<float>(std::asin(static_cast<double>(v)))), 1) << v;
        ASSERT_LE(FloatsApart(Trig::Acos(v), static_cast<float>(std::acos(static_cast<double>(v)))), 1) << v;
        ASSERT_LE(FloatsApart(Trig::Atan(x), static_cast<float>(std::atan(static_cast<double>(x)))), 1) << x;
    }
}

TEST(Trig, DoubleVersionsAgreeWithTheCLibraryToAFewUnitsInTheLastPlace) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> angle(-40.0, 40.0);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    // The tolerance is absolute up to a magnitude of 1 and relative above it: an expected 0.001
    // allows 8e-16, an expected 3 allows 2.4e-15. A NaN on either side makes the comparison false,
    // so it fails.
    const auto near = [](double a, double b) { return std::fabs(a - b) <= 8e-16 * std::fmax(1.0, std::fabs(b)); };
    for (int i = 0; i < 20000; ++i) {
        const double x = angle(random);
        const double y = angle(random);
        const double v = unit(random);
        ASSERT_TRUE(near(Trig::Sin(x), std::sin(x))) << x;
        ASSERT_TRUE(near(Trig::Cos(x), std::cos(x))) << x;
        ASSERT_TRUE(near(Trig::Atan2(y, x), std::atan2(y, x))) << y << ", " << x;
        ASSERT_TRUE(near(Trig::Acos(v), std::acos(v))) << v;
        ASSERT_TRUE(near(Trig::Asin(v), std::asin(v))) << v;
    }
}

TEST(Trig, ZerosInfinitiesAndNaNsComeOutAsTheCLibrarySaysTheyShould) {
    struct Special {
        const char* name;
        float got;
        float expected;
    };
    const Special cases[] = {
        {"sin(-0)", Trig::Sin(-0.0f), -0.0f},
        {"sin(+0)", Trig::Sin(0.0f), 0.0f},
        {"cos(0)", Trig::Cos(-0.0f), 1.0f},
        {"tan(-0)", Trig::Tan(-0.0f), -0.0f},
        {"sin(inf)", Trig::Sin(kInf), kNaN},
        {"cos(-inf)", Trig::Cos(-kInf), kNaN},
        {"sin(nan)", Trig::Sin(kNaN), kNaN},
        {"asin(-0)", Trig::Asin(-0.0f), -0.0f},
        {"asin(1)", Trig::Asin(1.0f), kPi / 2},
        {"asin(1.5)", Trig::Asin(1.5f), kNaN},
        {"acos(1)", Trig::Acos(1.0f), 0.0f},
        {"acos(-1)", Trig::Acos(-1.0f), kPi},
        {"acos(-1.01)", Trig::Acos(-1.01f), kNaN},
        {"atan(-inf)", Trig::Atan(-kInf), -kPi / 2},
        {"atan2(+0, +0)", Trig::Atan2(0.0f, 0.0f), 0.0f},
        {"atan2(-0, +0)", Trig::Atan2(-0.0f, 0.0f), -0.0f},
        {"atan2(+0, -0)", Trig::Atan2(0.0f, -0.0f), kPi},
        {"atan2(-0, -0)", Trig::Atan2(-0.0f, -0.0f), -kPi},
        {"atan2(1, -inf)", Trig::Atan2(1.0f, -kInf), kPi},
        {"atan2(-1, inf)", Trig::Atan2(-1.0f, kInf), -0.0f},
        {"atan2(inf, -inf)", Trig::Atan2(kInf, -kInf), 3 * kPi / 4},
        {"atan2(-inf, 2)", Trig::Atan2(-kInf, 2.0f), -kPi / 2},
        {"atan2(nan, 1)", Trig::Atan2(kNaN, 1.0f), kNaN},
    };
    for (const Special& c : cases) {
        // NaN has many bit patterns, so it is checked by kind; the other results must match bit
        // for bit, which is what catches a zero with the wrong sign.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(c.got)) << c.name << " gave " << c.got;
        } else {
            EXPECT_EQ(Bits(c.got), Bits(c.expected)) << c.name << " gave " << c.got;
        }
    }
}

// Checks the identity, not the angle: near 1e20 neighbouring floats are about 8.8e12 apart, far
// more than a turn. A NaN or a result that runs off the circle still fails.
TEST(Trig, HugeAnglesStayOnTheUnitCircle) {
    for (const float x : {1.5e6f, -3.0e7f, 1e20f, -3.4e38f}) {
        const float s = Trig::Sin(x);
        const float c = Trig::Cos(x);
        EXPECT_NEAR(s * s + c * c, 1.0f, 1e-5f) << x;
    }
}

TEST(Trig, SinCosIsSinAndCos) {
    for (const float x : {-0x1.d8ae88p+0f, 0.0f, 1e-30f, 0.7853982f, 2.5f, -100.0f}) {
        float s = 0.0f;
        float c = 0.0f;
        Trig::SinCos(x, s, c);
        EXPECT_EQ(Bits(s), Bits(Trig::Sin(x))) << x;
        EXPECT_EQ(Bits(c), Bits(Trig::Cos(x))) << x;
    }
}

// Bullet is a shared library that calls these by their C names: whatever the program's dynamic
// lookup finds first is what it gets. That must be the game's own, for the cases where glibc's
// rounds otherwise.
TEST(Trig, TheCLibraryNamesThatBulletCallsFindTheGamesOwn) {
    using Unary = float (*)(float);
    using Binary = float (*)(float, float);
    using Pair = void (*)(float, float*, float*);
    // RTLD_DEFAULT searches in the dynamic linker's global order, the executable first and then
    // the shared libraries. The executable's functions are found this way if they are in its
    // dynamic symbol table.
    const auto find = [](const char* name) { return dlsym(RTLD_DEFAULT, name); };
    for (const Case& c : kRoundingCases) {
        const std::string name = std::string(c.name) + "f";
        void* found = find(name.c_str());
        ASSERT_NE(found, nullptr) << name;
        const float got = c.b == 0 ? reinterpret_cast<Unary>(found)(c.a) : reinterpret_cast<Binary>(found)(c.a, c.b);
        EXPECT_EQ(Bits(got), Bits(c.expected)) << name << "(" << c.a << ", " << c.b << ")";
    }
    auto sincos = reinterpret_cast<Pair>(find("sincosf"));
    ASSERT_NE(sincos, nullptr);
    float s = 0.0f;
    float c = 0.0f;
    // The cosine here is a row of kRoundingCases. The table has no sine for this angle, so that
    // half is compared with Trig::Sin instead.
    sincos(-0x1.d8ae88p+0f, &s, &c);
    EXPECT_EQ(Bits(c), Bits(-0x1.16acp-2f));
    EXPECT_EQ(Bits(s), Bits(Trig::Sin(-0x1.d8ae88p+0f)));
}
