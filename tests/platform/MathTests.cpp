/*
 * Checks scalar helpers, vectors, quaternions and colours, largely with small tables of inputs and
 * hand-worked results. Near and SameRotation do the tolerant comparisons and describe both
 * operands on failure; SameRotation goes by angle, so q and -q pass as equal although operator==
 * tells them apart. Where the functions are constexpr, static_assert does the checking, so a wrong
 * result stops the build instead of failing a run. Angles are in degrees, and the axes are
 * left-handed with Forward along +z.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <random>

#include "platform/math/Math.h"

using namespace Engine;

namespace {

// NaN doesn't equal itself, so results that should be NaN are tested with isnan rather than
// EXPECT_EQ.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float eps = 1e-5f) {
    if (Vec3::Approximately(actual, expected, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") is not within " << eps << " of (" << expected.x << ", "
                                         << expected.y << ", " << expected.z << ")";
}

// Two quaternions describe the same rotation (q and −q included).
::testing::AssertionResult SameRotation(const Quat& a, const Quat& b, float maxDegrees = 1e-3f) {
    float angle = Quat::Angle(a, b);
    // Written so that a NaN angle fails the comparison and is reported as a mismatch.
    if (angle <= maxDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees: (" << a.x << ", " << a.y
                                         << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y << ", "
                                         << b.z << ", " << b.w << ")";
}

// The dot of a quaternion with itself is the sum of its four squares; rotations should give 1.
float QuatLength(const Quat& q) { return std::sqrt(Quat::Dot(q, q)); }

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Scalar helpers

TEST(Mathf, EpsilonIsTheFloatGapAboveOneNotTheSmallestDenormal) {
    EXPECT_EQ(Mathf::kEpsilon, FLT_EPSILON);
    // nextafter gives the very next float above 1, which ties the constant to the spacing of
    // floats there.
    EXPECT_EQ(1.0f + Mathf::kEpsilon, std::nextafter(1.0f, 2.0f));
}

TEST(Mathf, RoundSendsHalvesToEven) {
    struct Case {
        float in;
        float out;
    };
    // Exact halves go to the even neighbour, so 10.5 falls to 10 while 11.5 rises to 12, and
    // negatives mirror this. Other fractions go to the nearest whole number.
    const Case cases[] = {{10.5f, 10}, {11.5f, 12}, {-10.5f, -10}, {-11.5f, -12}, {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
}

TEST(Mathf, IntConversionsGuardNaNAndOutOfRange) {
    struct Case {
        float in;
        int round;
        int floor;
        int ceil;
    };
    // Casting NaN or an out-of-range float to int is undefined in C++, so the helpers saturate and
    // map NaN to 0. 2147483648 is one more than INT_MAX and has to saturate, while -2147483648 is
    // INT_MIN itself.
    const Case cases[] = {
        {kNaN, 0, 0, 0},
        {1e20f, INT_MAX, INT_MAX, INT_MAX},
        {-1e20f, INT_MIN, INT_MIN, INT_MIN},
        {kInf, INT_MAX, INT_MAX, INT_MAX},
        {-kInf, INT_MIN, INT_MIN, INT_MIN},
        {2147483648.0f, INT_MAX, INT_MAX, INT_MAX},
        {-2147483648.0f, INT_MIN, INT_MIN, INT_MIN},
        {-1.5f, -2, -2, -1},
        {1.25f, 1, 1, 2},
        {-0.25f, 0, -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.round) << c.in;
        EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor) << c.in;
        EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil) << c.in;
    }
}

TEST(Mathf, ClampLetsNaNThrough) {
    // NaN is neither below the minimum nor above the maximum, so it comes out unchanged rather
    // than being turned into a bound.
    EXPECT_TRUE(std::isnan(Mathf::Clamp01(kNaN)));
    EXPECT_TRUE(std::isnan(Mathf::Clamp(kNaN, -1.0f, 1.0f)));
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Clamp(-7, 0, 5), 0);
}

TEST(Mathf, LerpClampsAndUnclampedExtrapolates) {
    EXPECT_EQ(Mathf::Lerp(2, 4, 0.5f), 3.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, 2.0f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, -1.0f), 2.0f);
    // Without the clamp the factor is used as it is: 2 + (4 - 2) * 2 = 6, where Lerp stops at 4.
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 2.0f), 6.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, -1.0f), 0.0f);
}

TEST(Mathf, InverseLerp) {
    // Equal ends would divide by zero, so the answer is fixed at 0 wherever the value lies.
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 3), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 10), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 6, 3), 0.25f);
    // Descending ends work as well: (3 - 6) / (2 - 6) = 0.75.
    EXPECT_EQ(Mathf::InverseLerp(6, 2, 3), 0.75f);
    EXPECT_EQ(Mathf::InverseLerp(2, 6, 10), 1.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 6, -10), 0.0f);
}

TEST(Mathf, SignCountsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so it counts as positive despite its sign bit.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

TEST(Mathf, ApproximatelyIsRelativeForLargeValues) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    // Near zero the allowance lies between 5e-7 and 1e-6. At a million it has grown to somewhere
    // between 0.5 and 2, in step with the spacing of large floats.
    EXPECT_TRUE(Mathf::Approximately(0.0f, 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
}

TEST(Mathf, RepeatAndPingPong) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat has period length and stays in [0, length), so -0.5 wraps to 1.5. PingPong has period
    // twice the length: -0.5 becomes 3.5 within 4, and the way back gives 4 - 3.5 = 0.5. The row
    // for -2 separates the two, since a whole length is 0 for Repeat but the peak for PingPong.
    const Case cases[] = {
        {0.5f, 2, 0.5f, 0.5f},
        {5.5f, 2, 1.5f, 2.5f - 1.0f},
        {-0.5f, 2, 1.5f, 0.5f},
        {4.0f, 2, 0.0f, 0.0f},
        {-2.0f, 2, 0.0f, 2.0f},
        {3.0f, 2, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat) << c.t;
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong) << c.t;
    }
}

TEST(Mathf, AnglesTakeTheShortWayRound) {
    struct Case {
        float from, to, delta;
    };
    // Results lie above -180 and up to 180 inclusive, so a half turn comes out positive. For
    // example, -190 becomes -190 + 360 = 170.
    const Case cases[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 540, 180}, {0, -190, 170}, {720, 45, 45}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.from, c.to), c.delta) << c.from << "->" << c.to;
    // The result is the start plus a part of the short way, 350 + 20 * 0.5, and isn't wrapped back
    // to 0. The second call clamps its factor to 1 and gives 350 + 20 = 370.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 2.0f), 370.0f);
}

TEST(Mathf, MoveTowardsAndSmoothStepStopAtTheTarget) {
    // The step is a positive distance; its direction comes from the target. With 1 left to go and
    // a step of 3, the value lands on the target instead of passing it.
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 1, 0.5f), 0.5f);
    // The curve is 3t² - 2t³, written here with the square and cube of 0.25.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.25f), 3 * 0.0625f - 2 * 0.015625f);
    EXPECT_EQ(Mathf::SmoothStep(2, 4, 7.0f), 4.0f);
    EXPECT_EQ(Mathf::SmoothStep(2, 4, -7.0f), 2.0f);
}

// ---------------------------------------------------------------------------------------------------------------
// Vectors

TEST(Vec3, ArithmeticIsConstexpr) {
    // (2, 4, 6) - (1, 1, 1) + (0, 0.5, 0) = (1, 3.5, 5). These numbers are exact in binary, so
    // plain equality is enough.
    constexpr Vec3 v = Vec3{1, 2, 3} * 2.0f - Vec3::One() + 0.5f * Vec3::Up();
    static_assert(v == Vec3{1, 3.5f, 5});
    static_assert(-v == Vec3{-1, -3.5f, -5});
    static_assert(v[0] == 1 && v[1] == 3.5f && v[2] == 5);
    // Pins the operand order of the cross product; swapping the operands would flip the result to
    // Left.
    static_assert(Vec3::Cross(Vec3::Up(), Vec3::Forward()) == Vec3::Right());
    static_assert(Vec3::Cross(Vec3::Right(), Vec3::Up()) == Vec3::Forward());
    Vec3 w{1, 2, 3};
    // The steps give (2, 3, 4), (4, 6, 8), (1, 1.5, 2) and finally (1, 1.5, 1).
    w += Vec3::One();
    w *= 2;
    w /= 4;
    w -= Vec3{0, 0, 1};
    EXPECT_EQ(w, (Vec3{1, 1.5f, 1}));
    // Indexing has to return a reference to the component, or the write would be lost.
    w[2] = 9;
    EXPECT_EQ(w.z, 9.0f);
}

TEST(Vec3, NormalizedTestsTheMagnitudeAgainstOneHundredThousandth) {
    struct Case {
        float length;
        bool unit;
    };
    // 0.002 has a squared length below 1e-5: a threshold on the square would wrongly zero it.
    const Case cases[] = {{0, false}, {9e-6f, false}, {1e-5f, false}, {1.2e-5f, true}, {0.002f, true}, {1e6f, true}};
    for (const Case& c : cases) {
        // (1, -2, 2) has length 3, so dividing by 3 makes the vector exactly as long as the case
        // asks, up to rounding.
        Vec3 v = Vec3{1, -2, 2} * (c.length / 3.0f);
        Vec3 n = v.Normalized();
        if (c.unit) {
            EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-5f) << c.length;
            EXPECT_TRUE(Near(n, Vec3{1, -2, 2} / 3.0f)) << c.length;
        } else {
            // A length of 1e-5 still counts as too short; the first case that yields a unit vector
            // is 1.2e-5.
            EXPECT_EQ(n, Vec3::Zero()) << c.length;
        }
        // The in-place form must agree exactly with the copying one, including the zero result for
        // short vectors.
        v.Normalize();
        EXPECT_EQ(v, n);
    }
}

TEST(Vec3, AngleIsUnsignedAndGuardsTinyVectors) {
    struct Case {
        Vec3 a, b;
        float degrees;
    };
    const Case cases[] = {
        {Vec3::Right(), Vec3::Up(), 90},
        {Vec3::Right(), Vec3::Left(), 180},
        {Vec3{1, 1, 0}, Vec3::Right() * 5, 45},
        {Vec3{1, 1, 1} * 0.3f, Vec3{1, 1, 1} * 7.0f, 0},  // rounding must not push acos past 1
        {Vec3::Zero(), Vec3::Up(), 0},
        {Vec3{1e-8f, 0, 0}, Vec3{0, 1e-8f, 0}, 0},   // |a|·|b| = 1e-16, below the 1e-15 guard
        {Vec3{1e-6f, 0, 0}, Vec3{0, 1e-6f, 0}, 90},  // short, but above it
    };
    for (const Case& c : cases) {
        float angle = Vec3::Angle(c.a, c.b);
        EXPECT_FALSE(std::isnan(angle));
        EXPECT_NEAR(angle, c.degrees, 1e-3f) << c.degrees;
        // Swapping the operands changes nothing, because this angle carries no direction of turn.
        EXPECT_NEAR(Vec3::Angle(c.b, c.a), c.degrees, 1e-3f);
    }
}

TEST(Vec3, SignedAngleFollowsTheAxis) {
    // The sign tells whether the cross product of the two vectors points along the axis. Right ×
    // Up is Forward, so Forward gives +90 and its opposite gives -90.
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Right(), Vec3::Up(), Vec3::Forward()), 90, 1e-4f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Right(), Vec3::Up(), Vec3::Back()), -90, 1e-4f);
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Up(), Vec3::Right(), Vec3::Forward()), -90, 1e-4f);
}

TEST(Vec3, SlerpTurnsDirectionsAndLerpsLength) {
    const float h = std::sqrt(0.5f);
    EXPECT_TRUE(Near(Vec3::Slerp(Vec3::Right(), Vec3::Up(), 0.5f), Vec3{h, h, 0}));
    // Direction and length are blended separately: halfway between lengths 2 and 4 is 3, pointing
    // at 45 degrees.
    EXPECT_TRUE(Near(Vec3::Slerp(Vec3::Right() * 2, Vec3::Up() * 4, 0.5f), Vec3{h, h, 0} * 3));
    EXPECT_TRUE(Near(Vec3::Slerp(Vec3::Right(), Vec3::Up(), 2.0f), Vec3::Up()));
    EXPECT_TRUE(Near(Vec3::Slerp(Vec3::Right(), Vec3::Up(), -1.0f), Vec3::Right()));
    // Twice a 90 degree turn is 180 degrees, which carries Right to Left.
    EXPECT_TRUE(Near(Vec3::SlerpUnclamped(Vec3::Right(), Vec3::Up(), 2.0f), Vec3::Left()));
    // Parallel vectors span no turn and a zero vector has no direction, so these two cases must
    // still give the plain blend of the ends.
    EXPECT_TRUE(Near(Vec3::Slerp(Vec3::Right(), Vec3::Right() * 3, 0.5f), Vec3::Right() * 2));
    EXPECT_TRUE(Near(Vec3::Slerp(Vec3::Zero(), Vec3::Up() * 2, 0.5f), Vec3::Up()));
}

TEST(Vec3, SlerpOfOppositeDirectionsTurnsWithinThePlaneOfPlay) {
    const Vec3 ends[] = {Vec3::Right(), Vec3::Up(), Vec3{0.6f, -0.8f, 0}};
    for (const Vec3& a : ends) {
        // Opposite vectors don't define a plane to turn in. The checks below require a midpoint of
        // length (1 + 3) / 2 = 2, perpendicular to the start and with z = 0.
        Vec3 mid = Vec3::Slerp(a, -a * 3.0f, 0.5f);
        EXPECT_NEAR(mid.Magnitude(), 2.0f, 1e-5f);
        EXPECT_NEAR(Vec3::Dot(mid, a), 0.0f, 1e-5f);
        EXPECT_NEAR(mid.z, 0.0f, 1e-5f);
        EXPECT_TRUE(Near(Vec3::Slerp(a, -a, 1.0f), -a));
    }
    // A vector along z can't begin its turn inside the xy plane's own directions, so here the
    // midpoint must instead leave the z axis completely.
    Vec3 alongZ = Vec3::Slerp(Vec3::Forward(), Vec3::Back(), 0.5f);
    EXPECT_NEAR(alongZ.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(alongZ.z, 0.0f, 1e-5f);
}

TEST(Vec3, ProjectionsAndHelpers) {
    // The length 10 of the target must cancel out; just its direction matters.
    EXPECT_TRUE(Near(Vec3::Project(Vec3{3, 4, 5}, Vec3::Up() * 10), Vec3{0, 4, 0}));
    EXPECT_TRUE(Near(Vec3::ProjectOnPlane(Vec3{3, 4, 5}, Vec3::Up() * 10), Vec3{3, 0, 5}));
    // With a zero target there is nothing to project on, so the projection is zero and the plane
    // version returns its input. The two parts still add up to the original vector.
    EXPECT_EQ(Vec3::Project(Vec3{3, 4, 5}, Vec3::Zero()), Vec3::Zero());
    EXPECT_EQ(Vec3::ProjectOnPlane(Vec3{3, 4, 5}, Vec3::Zero()), (Vec3{3, 4, 5}));

    EXPECT_TRUE(Near(Vec3::MoveTowards(Vec3::Zero(), Vec3{10, 0, 0}, 3), Vec3{3, 0, 0}));
    // The distance is about 1.41, less than the step of 3, so the target is returned exactly.
    EXPECT_EQ(Vec3::MoveTowards(Vec3::Zero(), Vec3{1, 1, 0}, 3), (Vec3{1, 1, 0}));
    // The length is 10, so a limit of 5 halves the vector; one already within the limit stays as
    // it is.
    EXPECT_TRUE(Near(Vec3::ClampMagnitude(Vec3{0, 6, 8}, 5), Vec3{0, 3, 4}));
    EXPECT_EQ(Vec3::ClampMagnitude(Vec3{0, 3, 0}, 5), (Vec3{0, 3, 0}));

    EXPECT_EQ(Vec3::Lerp(Vec3::Zero(), Vec3{2, 4, 6}, 1.5f), (Vec3{2, 4, 6}));
    EXPECT_EQ(Vec3::LerpUnclamped(Vec3::Zero(), Vec3{2, 4, 6}, 1.5f), (Vec3{3, 6, 9}));
    EXPECT_EQ(Vec3::Scale(Vec3{1, 2, 3}, Vec3{4, 5, 6}), (Vec3{4, 10, 18}));
    EXPECT_EQ(Vec3::Min(Vec3{1, 5, 3}, Vec3{4, 2, 6}), (Vec3{1, 2, 3}));
    EXPECT_EQ(Vec3::Max(Vec3{1, 5, 3}, Vec3{4, 2, 6}), (Vec3{4, 5, 6}));
    EXPECT_FLOAT_EQ(Vec3::Distance(Vec3{1, 1, 1}, Vec3{1, 4, 5}), 5.0f);
    EXPECT_TRUE(Vec3::Approximately(Vec3{1, 1, 1}, Vec3{1, 1, 1.000005f}));
    EXPECT_FALSE(Vec3::Approximately(Vec3{1, 1, 1}, Vec3{1, 1, 1.001f}));
    // Operator != is exact, unlike Approximately, which accepts this same pair above.
    EXPECT_NE((Vec3{1, 1, 1}), (Vec3{1, 1, 1.000005f}));
}

TEST(Vec3, OrthogonalToPrefersWorldForward) {
    // Forward and Back are the awkward inputs: a cross product with world forward vanishes for
    // them, so another axis is needed to get a unit result.
    const Vec3 cases[] = {Vec3::Right(), Vec3::Up(), Vec3{1, 2, 0}, Vec3{1, 2, 3}, Vec3::Forward(), Vec3::Back()};
    for (const Vec3& v : cases) {
        Vec3 o = Vec3::OrthogonalTo(v);
        EXPECT_NEAR(o.Magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(Vec3::Dot(o, v), 0.0f, 1e-5f);
    }
    EXPECT_TRUE(Near(Vec3::OrthogonalTo(Vec3{1, 2, 0}), Vec3::Forward()));
}

TEST(Vec2, BasicsAndConversions) {
    static_assert(Vec2{1, 2} + Vec2::One() * 2.0f == Vec2{3, 4});
    static_assert(Vec3::FromXY(Vec2{1, 2}, 3) == Vec3{1, 2, 3});
    static_assert(Vec3{4, 5, 6}.XY() == Vec2{4, 5});
    EXPECT_FLOAT_EQ(Vec2::Dot(Vec2{1, 2}, Vec2{3, 4}), 11.0f);
    EXPECT_FLOAT_EQ((Vec2{3, 4}).Magnitude(), 5.0f);
    EXPECT_FLOAT_EQ(Vec2::Distance(Vec2{1, 1}, Vec2{4, 5}), 5.0f);
    EXPECT_EQ(Vec2::Scale(Vec2{2, 3}, Vec2{4, 5}), (Vec2{8, 15}));
    EXPECT_EQ(Vec2::Lerp(Vec2::Zero(), Vec2{2, 2}, 3.0f), (Vec2{2, 2}));
    // The length is 5e-6, below the threshold, so the result is zero. The next vector has length
    // 0.002, and 0.0012 / 0.002 = 0.6.
    EXPECT_EQ((Vec2{3e-6f, 4e-6f}).Normalized(), Vec2::Zero());
    EXPECT_FLOAT_EQ((Vec2{0.0012f, 0.0016f}).Normalized().x, 0.6f);
    // The quarter turn is counter-clockwise, from Right to Up.
    EXPECT_EQ(Vec2::Perpendicular(Vec2::Right()), Vec2::Up());
}

TEST(Vec2, AnglesAreUnsignedUnlessAskedAndGuardTinyVectors) {
    EXPECT_NEAR(Vec2::Angle(Vec2::Right(), Vec2::Up()), 90, 1e-4f);
    EXPECT_NEAR(Vec2::Angle(Vec2::Up(), Vec2::Right()), 90, 1e-4f);
    EXPECT_NEAR(Vec2::Angle(Vec2::Right(), Vec2::Left()), 180, 1e-4f);
    EXPECT_NEAR(Vec2::SignedAngle(Vec2::Right(), Vec2::Up()), 90, 1e-4f);
    EXPECT_NEAR(Vec2::SignedAngle(Vec2::Up(), Vec2::Right()), -90, 1e-4f);
    // The product of the lengths is 1e-16, too small to divide by reliably, so the angle is
    // reported as 0.
    EXPECT_EQ(Vec2::Angle(Vec2{1e-8f, 0}, Vec2{0, 1e-8f}), 0.0f);
    EXPECT_EQ(Vec2::Angle(Vec2::Zero(), Vec2::Up()), 0.0f);
}

// ---------------------------------------------------------------------------------------------------------------
// Rotations

TEST(Quat, AxisTurnsFollowTheLeftHandedConvention) {
    struct Case {
        Quat q;
        Vec3 in, out;
    };
    // In the left-handed system a positive turn about Up carries Forward to Right. The axis scaled
    // by 7 must be normalised first, or the quaternion wouldn't be a pure rotation.
    const Case cases[] = {
        {Quat::Euler(0, 90, 0), Vec3::Forward(), Vec3::Right()},  // yaw right
        {Quat::Euler(90, 0, 0), Vec3::Forward(), Vec3::Down()},   // pitch down
        {Quat::Euler(0, 0, 90), Vec3::Right(), Vec3::Up()},       // roll
        {Quat::AngleAxis(90, Vec3::Up()), Vec3::Forward(), Vec3::Right()},
        {Quat::AngleAxis(-90, Vec3::Up() * 7), Vec3::Forward(), Vec3::Left()},
        {Quat::Identity(), Vec3{1, 2, 3}, Vec3{1, 2, 3}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(c.q * c.in, c.out));
}

TEST(Quat, EulerAppliesZThenXThenY) {
    // These two would come out differently in any other order.
    EXPECT_TRUE(Near(Quat::Euler(90, 90, 0) * Vec3::Forward(), Vec3::Down()));
    // The z turn carries Up to Left, then the yaw carries Left to Forward. With yaw first, Up
    // would stay put and end at Left.
    EXPECT_TRUE(Near(Quat::Euler(0, 90, 90) * Vec3::Up(), Vec3::Forward()));
    const Vec3 triples[] = {{30, 40, 50}, {-70, 10, 200}, {120, -45, 33}, {5, 300, -80}};
    for (const Vec3& e : triples) {
        // Products apply from right to left, so z stands last in order to act first.
        Quat expected = Quat::AngleAxis(e.y, Vec3::Up()) * Quat::AngleAxis(e.x, Vec3::Right()) *
                        Quat::AngleAxis(e.z, Vec3::Forward());
        EXPECT_TRUE(SameRotation(Quat::Euler(e), expected));
        EXPECT_NEAR(QuatLength(Quat::Euler(e)), 1.0f, 1e-6f);
    }
}

TEST(Quat, EulerAnglesReadBackAndShiftIntoOneTurn) {
    struct Case {
        Vec3 in, out;
    };
    // For x = 120 the same rotation is reported as 180 - 120 = 60, with half a turn added to y and
    // z: 190 and 200. The 0.0001 rad band is about 0.0057 degrees, so -0.005 stays negative while
    // -0.01 wraps to 359.99.
    const Case cases[] = {
        {{30, 40, 50}, {30, 40, 50}},
        {{10, 200, 300}, {10, 200, 300}},
        {{-30, -40, -50}, {330, 320, 310}},
        {{120, 10, 20}, {60, 190, 200}},     // x beyond 90 comes back mirrored
        {{-0.003f, 0, 0}, {-0.003f, 0, 0}},  // tiny negatives stay negative...
        {{0, -0.003f, 0}, {0, -0.003f, 0}},
        {{0, 0, -0.005f}, {0, 0, -0.005f}},
        {{-0.01f, 0, 0}, {359.99f, 0, 0}},    // ...but not beyond the 0.0001 rad band
        {{0, 0, 359.999f}, {0, 0, -0.001f}},  // and the top of the turn folds down
        {{0, 360, 0}, {0, 0, 0}},
        {{90, 30, 0}, {90, 30, 0}},
        {{270, 30, 0}, {270, 30, 0}},
    };
    for (const Case& c : cases) {
        Vec3 back = Quat::Euler(c.in).EulerAngles();
        // The tolerance of 0.002 is far smaller than a full turn, so a value on the wrong side of
        // the wrap can't pass.
        EXPECT_TRUE(Near(back, c.out, 2e-3f)) << c.in.x << ", " << c.in.y << ", " << c.in.z;
    }
}

TEST(Quat, EulerAnglesRebuildTheSameRotationWithXInItsHalfRange) {
    // The fixed seed makes the generator produce the same sequence on each run. Angles reach two
    // full turns either way, so wrapping is exercised too.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
    for (int i = 0; i < 500; ++i) {
        Quat q = Quat::Euler(angle(rng), angle(rng), angle(rng));
        Vec3 e = q.EulerAngles();
        // -0.00573 is -0.0001 rad in degrees, the lower edge of the band in which small negatives
        // aren't wrapped.
        EXPECT_TRUE((e.x >= -0.00573f && e.x <= 90.0f) || (e.x >= 270.0f && e.x < 360.0f)) << e.x;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(e[axis], -0.0058f);
            EXPECT_LT(e[axis], 360.0f);
        }
        // Compares rotations rather than angles, because the angles read back usually differ from
        // the ones drawn.
        EXPECT_TRUE(SameRotation(Quat::Euler(e), q, 2e-3f));
    }
}

TEST(Quat, EulerAnglesAtTheGimbalPoleStillRebuildTheRotation) {
    // With x at ±90, yaw and roll turn about the same line, so many triples describe one rotation.
    // The test therefore asks for the same rotation, not the same angles, and also probes just
    // before and just past the pole.
    const Vec3 cases[] = {{90, 30, 20}, {-90, 30, 20}, {89.999f, 10, 70}, {90.001f, -10, 5}};
    for (const Vec3& e : cases) {
        Quat q = Quat::Euler(e);
        EXPECT_TRUE(SameRotation(Quat::Euler(q.EulerAngles()), q, 2e-3f)) << e.x;
    }
}

TEST(Quat, AngleAxisRoundTrip) {
    struct Case {
        float angle;
        Vec3 axis;
    };
    // The 270 degree case must come back as 270 about the same axis, not as 90 about the opposite
    // one.
    const Case cases[] = {{90, Vec3::Up()}, {30, Vec3{1, 2, 3}}, {179, Vec3::Forward()}, {270, Vec3::Right()}};
    for (const Case& c : cases) {
        float angle = 0;
        Vec3 axis;
        Quat::AngleAxis(c.angle, c.axis).ToAngleAxis(angle, axis);
        EXPECT_NEAR(angle, c.angle, 1e-3f);
        EXPECT_TRUE(Near(axis, c.axis.Normalized(), 1e-4f));
    }
    // A zero axis gives no direction to turn about, so the angle is ignored.
    EXPECT_EQ(Quat::AngleAxis(45, Vec3::Zero()), Quat::Identity());
    // Starts at an impossible value so that an output left unwritten would be noticed. Identity
    // has no axis of its own, and Right is the fixed answer.
    float angle = -1;
    Vec3 axis;
    Quat::Identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vec3::Right());
}

TEST(Quat, LookRotationAlignsForwardAndKeepsUpClose) {
    struct Case {
        Vec3 forward, up;
    };
    const Case cases[] = {
        {Vec3::Forward(), Vec3::Up()}, {Vec3::Right(), Vec3::Up()}, {Vec3::Back(), Vec3::Up()}, {Vec3{1, 2, 3}, Vec3::Up()}, {Vec3{0, 1, 1}, Vec3::Up()}, {Vec3::Right(), Vec3{0, 1, 1}}, {Vec3{1, 1, 0} * 5, Vec3{0, 0, 1}},  // the game's bones: forward in the plane, up across it
    };
    for (const Case& c : cases) {
        Quat q = Quat::LookRotation(c.forward, c.up);
        Vec3 f = c.forward.Normalized();
        EXPECT_NEAR(QuatLength(q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * Vec3::Forward(), f));
        // Right is up × forward in this order; the reverse would mirror the basis.
        EXPECT_TRUE(Near(q * Vec3::Right(), Vec3::Cross(c.up, f).Normalized()));
        Vec3 up = q * Vec3::Up();
        // The up argument is a hint. The resulting up is perpendicular to forward, yet leans to
        // the hint's side.
        EXPECT_NEAR(Vec3::Dot(up, f), 0.0f, 1e-5f);
        EXPECT_GT(Vec3::Dot(up, c.up), 0.0f);
    }
    EXPECT_TRUE(Near(Quat::LookRotation(Vec3::Back()) * Vec3::Right(), Vec3::Left()));
}

TEST(Quat, LookRotationDegenerateCases) {
    EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
    // A direction of length 1e-6 is treated like zero, since normalising it would mostly amplify
    // rounding.
    EXPECT_EQ(Quat::LookRotation(Vec3{1e-6f, 0, 0}, Vec3::Up()), Quat::Identity());
    struct Case {
        Vec3 forward, up;
    };
    // In these cases up is zero or parallel to forward, so their cross product can't supply a
    // right axis. The fallback is the shortest arc from Forward, and the last row needs a half
    // turn as well.
    const Case cases[] = {
        {Vec3::Up(), Vec3::Up()},
        {Vec3::Down() * 3, Vec3::Up()},
        {Vec3{1, 2, 3}, Vec3::Zero()},
        {Vec3::Right(), Vec3::Left() * 2},
        {Vec3::Back(), Vec3::Zero()},
    };
    for (const Case& c : cases) {
        Quat q = Quat::LookRotation(c.forward, c.up);
        EXPECT_TRUE(SameRotation(q, Quat::FromToRotation(Vec3::Forward(), c.forward)));
        EXPECT_TRUE(Near(q * Vec3::Forward(), c.forward.Normalized()));
    }
}

TEST(Quat, FromToRotationTakesTheShortestArc) {
    struct Case {
        Vec3 from, to;
    };
    const Case cases[] = {
        {Vec3::Up(), Vec3::Right()},
        {Vec3::Up(), Vec3{1, 1, 0} * 4},
        {Vec3{1, 2, 3}, Vec3{-3, 0.5f, 2}},
        {Vec3::Forward(), Vec3::Forward()},
        {Vec3::Right() * 9, Vec3{0.99f, 0.01f, 0}},
    };
    for (const Case& c : cases) {
        Quat q = Quat::FromToRotation(c.from, c.to);
        EXPECT_NEAR(QuatLength(q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()));
        // Turning by exactly the angle between the vectors is what makes the arc shortest; an
        // added twist about the target would still align them but increase this angle.
        EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), Vec3::Angle(c.from, c.to), 2e-3f);
    }
}

TEST(Quat, FromToRotationOfOppositeVectorsIsAHalfTurn) {
    // Opposite vectors can be joined by a half turn about countless axes, so the loop checks the
    // outcome and the angle without naming the axis.
    const Vec3 cases[] = {Vec3::Up(), Vec3::Right() * 2, Vec3{0.6f, 0.8f, 0}, Vec3::Forward(), Vec3{1, 2, 3}};
    for (const Vec3& a : cases) {
        Quat q = Quat::FromToRotation(a, -a);
        EXPECT_NEAR(QuatLength(q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * a.Normalized(), -a.Normalized()));
        EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), 180.0f, 1e-3f);
    }
    // Turning "up" to "down" flips within the plane of play, keeping the forward axis.
    Quat flip = Quat::FromToRotation(Vec3::Up(), Vec3::Down());
    EXPECT_TRUE(Near(flip * Vec3::Forward(), Vec3::Forward()));
    EXPECT_TRUE(Near(flip * Vec3::Right(), Vec3::Left()));
    EXPECT_EQ(Quat::FromToRotation(Vec3::Zero(), Vec3::Up()), Quat::Identity());
}

TEST(Quat, ProductAppliesTheRightOperandFirst) {
    Quat yaw = Quat::Euler(0, 90, 0);
    Quat pitch = Quat::Euler(90, 0, 0);
    EXPECT_TRUE(Near((yaw * pitch) * Vec3::Forward(), yaw * (pitch * Vec3::Forward())));
    // Pitch acts first and sends Forward to Down, which yaw leaves alone. In the next line yaw
    // sends Forward to Right, which pitch leaves alone.
    EXPECT_TRUE(Near((yaw * pitch) * Vec3::Forward(), Vec3::Down()));
    EXPECT_TRUE(Near((pitch * yaw) * Vec3::Forward(), Vec3::Right()));
    Quat q = Quat::Euler(20, 30, 40);
    // Compound multiplication puts the new factor on the right, so pitch acts before the rotation
    // already held.
    q *= pitch;
    EXPECT_TRUE(SameRotation(q, Quat::Euler(20, 30, 40) * pitch));
}

TEST(Quat, InverseUndoesTheRotation) {
    const Quat cases[] = {Quat::Euler(20, 30, 40), Quat::AngleAxis(170, Vec3{1, 1, 0}), Quat::Identity()};
    for (const Quat& q : cases) {
        EXPECT_TRUE(SameRotation(q * Quat::Inverse(q), Quat::Identity()));
        EXPECT_TRUE(Near(Quat::Inverse(q) * (q * Vec3{1, 2, 3}), Vec3{1, 2, 3}, 1e-5f));
    }
    // A zero quaternion has no inverse, and dividing by its squared length would fail, so identity
    // is returned.
    EXPECT_EQ(Quat::Inverse(Quat{0, 0, 0, 0}), Quat::Identity());
}

TEST(Quat, EqualityHasATightToleranceAndSeparatesQFromMinusQ) {
    Quat q = Quat::Euler(13, 27, 41);
    Quat minus{-q.x, -q.y, -q.z, -q.w};
    EXPECT_TRUE(q == q);
    EXPECT_FALSE(q == minus);
    EXPECT_TRUE(q != minus);
    // Both signs describe one rotation, so the angle is exactly zero even though the components
    // differ.
    EXPECT_EQ(Quat::Angle(q, minus), 0.0f);
    EXPECT_TRUE(Near(q * Vec3{1, 2, 3}, minus * Vec3{1, 2, 3}));
    // The 1 − 1e-6 threshold on the dot sits near 0.16° apart.
    EXPECT_TRUE(Quat::AngleAxis(0.1f, Vec3::Up()) == Quat::Identity());
    // The dot of two unit quaternions is the cosine of half the angle between them. For 0.1
    // degrees that is about 1 - 3.8e-7, inside the threshold, and for 0.3 degrees about 1 -
    // 3.4e-6, outside it.
    EXPECT_FALSE(Quat::AngleAxis(0.3f, Vec3::Up()) == Quat::Identity());
}

TEST(Quat, AngleIsExactlyZeroForEqualRotations) {
    Quat q = Quat::Euler(13, 27, 41);
    EXPECT_EQ(Quat::Angle(q, q), 0.0f);
    // Rotations within the equality tolerance report exactly 0, so very small differences can't be
    // measured with Angle.
    EXPECT_EQ(Quat::Angle(Quat::AngleAxis(0.1f, Vec3::Up()), Quat::Identity()), 0.0f);
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::AngleAxis(90, Vec3::Up())), 90.0f, 1e-3f);
    // The short way round is used, so 270 degrees counts as 90.
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::AngleAxis(270, Vec3::Up())), 90.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(Quat::AngleAxis(-60, Vec3::Right()), Quat::AngleAxis(60, Vec3::Right())), 120.0f, 1e-3f);
}

TEST(Quat, NormalizeFallsBackToIdentityBelowEpsilon) {
    EXPECT_EQ(Quat::Normalize(Quat{0, 0, 0, 0}), Quat::Identity());
    // The length is about 1.4e-8. Scaling this up would give equal x and w, so the expected
    // identity shows that the cutoff was applied.
    Quat tiny = Quat::Normalize(Quat{1e-8f, 0, 0, 1e-8f});
    EXPECT_EQ(tiny.w, 1.0f);
    EXPECT_EQ(tiny.x, 0.0f);
    Quat scaled = Quat::Normalize(Quat{0, 0, 0, -2});
    // The sign of w is kept; normalising doesn't switch to the equivalent quaternion with positive
    // w.
    EXPECT_EQ(scaled.w, -1.0f);
    Quat q{1, 2, 3, 4};
    q.Normalize();
    EXPECT_NEAR(QuatLength(q), 1.0f, 1e-6f);
    EXPECT_NEAR(q.w, 4.0f / std::sqrt(30.0f), 1e-6f);
}

TEST(Quat, SlerpAndLerpTakeTheShortestPath) {
    Quat a = Quat::Identity();
    Quat b = Quat::AngleAxis(90, Vec3::Up());
    Quat bMinus{-b.x, -b.y, -b.z, -b.w};  // the same turn written the long way round
    // Both functions share a signature, so one loop can hold them to the same midpoint.
    Quat (*blends[])(const Quat&, const Quat&, float) = {&Quat::Slerp, &Quat::Lerp};
    for (auto blend : blends) {
        // With bMinus the dot is negative and a blend has to negate one side, or the midpoint
        // would lie on the long way round, half a turn off.
        for (const Quat& end : {b, bMinus}) {
            Quat mid = blend(a, end, 0.5f);
            // A straight average of these two has length of about 0.92, so Lerp must normalise its
            // result.
            EXPECT_NEAR(QuatLength(mid), 1.0f, 1e-5f);
            EXPECT_TRUE(SameRotation(mid, Quat::AngleAxis(45, Vec3::Up())));
        }
    }
    // At the midpoint Slerp and Lerp agree by symmetry. At a quarter they don't quite, so the
    // uniform 22.5 degrees is asked of Slerp alone.
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.25f), Quat::AngleAxis(22.5f, Vec3::Up())));
}

TEST(Quat, SlerpAndLerpClampTUnlessUnclamped) {
    Quat a = Quat::Identity();
    Quat b = Quat::AngleAxis(90, Vec3::Up());
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, -1.0f), a));
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, b, -1.0f), a));
    // Unclamped factors continue the same turn: 2 * 90 = 180, and -1 goes 90 degrees the other
    // way.
    EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(a, b, 2.0f), Quat::AngleAxis(180, Vec3::Up())));
    EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(a, b, -1.0f), Quat::AngleAxis(-90, Vec3::Up())));
    // Nearly equal rotations take the straight-blend branch and must still land on the ends.
    Quat c = Quat::AngleAxis(0.01f, Vec3::Right());
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, c, 1.0f), c, 1e-4f));
}

TEST(Quat, RotateTowardsStepsByAtMostTheLimit) {
    Quat from = Quat::Identity();
    Quat to = Quat::AngleAxis(90, Vec3::Up());
    EXPECT_NEAR(Quat::Angle(from, Quat::RotateTowards(from, to, 30)), 30.0f, 1e-2f);
    EXPECT_TRUE(SameRotation(Quat::RotateTowards(from, to, 30), Quat::AngleAxis(30, Vec3::Up()), 1e-2f));
    // The limit exceeds the 90 degrees left, so the target is returned without overshooting.
    EXPECT_EQ(Quat::RotateTowards(from, to, 120), to);
    // With no angle left, the ratio of limit to angle would divide by zero; the result must still
    // be the target.
    EXPECT_EQ(Quat::RotateTowards(to, to, 5), to);
}

// ---------------------------------------------------------------------------------------------------------------
// Colours

TEST(Rgba, DefaultsToOpaqueWhite) {
    EXPECT_EQ(Rgba{}, Rgba::White());
    EXPECT_EQ(Rgba::Clear().a, 0.0f);
    // Alpha defaults to 255, full opacity, and bytes are scaled so that 255 becomes 1.
    EXPECT_EQ(Rgba::FromBytes(255, 0, 0), Rgba::Red());
    EXPECT_EQ(Rgba::FromBytes(0, 0, 0, 0), Rgba::Clear());
}

TEST(Rgba, FromHexParsesSixOrEightDigits) {
    struct Case {
        const char* text;
        Rgba colour;
    };
    // The optional last pair is alpha, and without it the colour is opaque. Upper, lower and mixed
    // case give the same digits.
    const Case cases[] = {
        {"#FF8000", Rgba::FromBytes(255, 128, 0)},
        {"#ff8000", Rgba::FromBytes(255, 128, 0)},
        {"#00000080", Rgba::FromBytes(0, 0, 0, 128)},
        {"#FFFFFF00", Rgba::FromBytes(255, 255, 255, 0)},
        {"#1a2B3c", Rgba::FromBytes(0x1a, 0x2b, 0x3c)},
    };
    for (const Case& c : cases) {
        auto parsed = Rgba::FromHex(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.colour) << c.text;
    }
}

TEST(Rgba, FromHexRefusesMalformedText) {
    // Covers missing marks, wrong digit counts, bad digits and stray whitespace. The blank and
    // newline rows matter because strtoul-style parsing skips leading blanks and stops quietly at
    // a character it can't read.
    const char* cases[] = {"", "#", "FF8000", "#FF80", "#FF800", "#FF80000", "#FF8000FF00", "#GG8000", "#FF 000",
                           "# FF8000", "#FF8000\n"};
    for (const char* text : cases) EXPECT_FALSE(Rgba::FromHex(text).has_value()) << '"' << text << '"';
}

TEST(Rgba, ArithmeticIsComponentwise) {
    static_assert(Rgba::Lerp(Rgba::Black(), Rgba::White(), 0.5f) == Rgba{0.5f, 0.5f, 0.5f, 1});
    static_assert(Rgba::Lerp(Rgba::Black(), Rgba::Red(), 3.0f) == Rgba::Red());
    // Starting from all zeros, twice 0.5 gives 1 in each channel, alpha included; the clamped form
    // would have stopped at 0.5.
    static_assert(Rgba::LerpUnclamped(Rgba::Clear(), Rgba{0.5f, 0.5f, 0.5f, 0.5f}, 2.0f) == Rgba::White());
    static_assert(Rgba{0.5f, 1, 0.25f, 1} * Rgba{0.5f, 0.5f, 1, 0.5f} == Rgba{0.25f, 0.5f, 0.25f, 0.5f});
    // Scaling affects alpha too, so dimming a colour this way also makes it more transparent.
    static_assert(Rgba::White() * 0.5f == Rgba{0.5f, 0.5f, 0.5f, 0.5f});
    static_assert(Rgba::Red().WithAlpha(0.25f) == Rgba{1, 0, 0, 0.25f});
    // The checks above are settled at compile time, so the body has nothing left to verify when it
    // runs.
    SUCCEED();
}
