/*
 * Checks the random generator for repeatability, bounds and evenness. Most tests use a fixed seed,
 * so they draw the same numbers on every run and the statistical limits cannot fail by chance from
 * one run to the next. Whole-number ranges leave out the second bound, in whichever order the
 * bounds come, while float ranges allow both ends. Every draw moves the generator on, so tests
 * that compare two generators have to draw from both in step.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>
#include <vector>

#include "platform/device/Random.h"
#include "support/CaseNames.h"

namespace Engine {
namespace {

constexpr int kDraws = 20000;

// Takes the generator by reference, so the draws advance the caller's copy and a second call
// continues the sequence.
std::vector<uint32_t> FirstDraws(Random& random, int count) {
    std::vector<uint32_t> draws;
    for (int i = 0; i < count; ++i) draws.push_back(random.NextUInt());
    return draws;
}

TEST(Random, TheSameSeedRepeatsTheSequence) {
    Random a(12345);
    // Starts on another seed, so the match shows that Seed replaces the state completely.
    Random b(999);
    b.Seed(12345);
    EXPECT_EQ(FirstDraws(a, 100), FirstDraws(b, 100));
    a.Seed(12345);
    Random c(12345);
    EXPECT_EQ(a.Range(0, 1000), c.Range(0, 1000)) << "reseeding restarts the sequence";
}

TEST(Random, DifferentSeedsAndUnseededGeneratorsDiffer) {
    Random a(1);
    Random b(2);
    EXPECT_NE(FirstDraws(a, 10), FirstDraws(b, 10));
    Random c;
    Random d;
    EXPECT_NE(FirstDraws(c, 10), FirstDraws(d, 10)) << "two clock seeds in the same tick still differ";
    Random zero(0);
    EXPECT_NE(FirstDraws(zero, 10), std::vector<uint32_t>(10, 0u)) << "seed 0 must not stall xorshift";
}

// min and max are the arguments in the order passed, while low and high are the smallest and
// largest results, both included.
struct IntRangeCase {
    int min;
    int max;
    int low;   // smallest value expected
    int high;  // largest value expected
};

class RandomIntRange : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRange, StaysInBoundsAndReachesEveryValue) {
    const IntRangeCase c = GetParam();
    Random random(77);
    std::set<int> seen;
    // 20000 draws over at most five values leave practically no chance of missing one, so the size
    // of the set shows that every value in range can come up.
    for (int i = 0; i < kDraws; ++i) {
        const int value = random.Range(c.min, c.max);
        ASSERT_GE(value, c.low);
        ASSERT_LE(value, c.high);
        seen.insert(value);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.high - c.low + 1);
}

// The first bound is included and the second is not, even when swapped: (5, 2) gives 3, 4 or 5,
// and (-1, -4) gives -3, -2 or -1.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRange,
                         ::testing::Values(IntRangeCase{0, 3, 0, 2},      // upper bound excluded
                                           IntRangeCase{0, 1, 0, 0},      // one value
                                           IntRangeCase{-3, 2, -3, 1},    // negatives
                                           IntRangeCase{5, 2, 3, 5},      // swapped: first stays inclusive
                                           IntRangeCase{-1, -4, -3, -1},  // swapped negatives
                                           IntRangeCase{7, 7, 7, 7}),
                         [](const auto& info) {
                             // googletest does not allow a minus sign in a test name, so -3 and 2
                             // become FromMinus3To2.
                             const auto number = [](int n) { return (n < 0 ? "Minus" : "") + std::to_string(n < 0 ? -n : n); };
                             return "From" + number(info.param.min) + "To" + number(info.param.max);
                         });  // equal bounds give min

TEST(Random, EqualBoundsGiveMinWithoutDrawing) {
    Random a(5);
    Random b(5);
    EXPECT_EQ(a.Range(42, 42), 42);
    EXPECT_EQ(a.Range(INT_MIN, INT_MIN), INT_MIN);
    // b has drawn nothing, so equal next values show that the two Range calls on a used none
    // either.
    EXPECT_EQ(a.NextUInt(), b.NextUInt());
}

TEST(Random, TheWidestRangeDoesNotOverflow) {
    Random random(3);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The span is 4294967295, which does not fit in an int, so the subtraction and the offset
        // must not be done in signed arithmetic. The second argument stays excluded both ways
        // round: INT_MAX here, INT_MIN in the swapped call.
        const int value = random.Range(INT_MIN, INT_MAX);
        EXPECT_NE(value, INT_MAX);
        negative = negative || value < 0;
        positive = positive || value > 0;
        const int swapped = random.Range(INT_MAX, INT_MIN);
        EXPECT_NE(swapped, INT_MIN);
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, IntDrawsAreRoughlyUniform) {
    // The nickname rule draws from [10000, 19999); a skewed generator would favour some names.
    Random random(2024);
    std::map<int, int> counts;
    const int buckets = 10;
    // 100000 draws into 10 buckets, so about 10000 are expected in each.
    for (int i = 0; i < kDraws * 5; ++i) ++counts[random.Range(0, buckets)];
    const double expected = kDraws * 5.0 / buckets;
    double chiSquare = 0.0;
    // A bucket that is off by 100 adds 100 * 100 / 10000 = 1. A value never drawn has no entry to
    // add, but its draws would swell the other nine by about 1111 each and push the sum far past
    // the limit.
    for (const auto& [value, count] : counts) chiSquare += (count - expected) * (count - expected) / expected;
    EXPECT_LT(chiSquare, 27.9) << "chi-square over 9 degrees of freedom, p = 0.001";
}

TEST(Random, FloatRangeIncludesBothEndsInEitherOrder) {
    Random random(11);
    double sum = 0.0;
    for (int i = 0; i < kDraws; ++i) {
        const float value = random.Range(-2.0f, 6.0f);
        ASSERT_GE(value, -2.0f);
        ASSERT_LE(value, 6.0f);
        sum += value;
        const float swapped = random.Range(6.0f, -2.0f);
        ASSERT_GE(swapped, -2.0f);
        ASSERT_LE(swapped, 6.0f);
    }
    // The middle of -2 and 6 is 2. The mean of 20000 even draws strays by about 0.016, so 0.1
    // leaves ample room yet still catches a lopsided range.
    EXPECT_NEAR(sum / kDraws, 2.0, 0.1);
    EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
    for (int i = 0; i < 1000; ++i) {
        // Neither 0.1 nor 0.3 has an exact float form, so scaling a draw near 1 and adding the
        // lower bound could round to just above the top.
        const float tight = random.Range(0.1f, 0.3f);
        ASSERT_GE(tight, 0.1f);
        ASSERT_LE(tight, 0.3f) << "rounding never steps past an end";
    }
}

TEST(Random, ValueLiesInTheUnitInterval) {
    Random random(8);
    // Both start at the opposite end, so the first draw replaces them. With 20000 draws about 200
    // should fall below 0.01 and as many above 0.99, which makes the checks after the loop easy to
    // meet unless part of the interval is never reached.
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < kDraws; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.99f);
}

}  // namespace
}  // namespace Engine
