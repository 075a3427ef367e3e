/*
 * Exercises a keyframed float curve through its public calls: sampling between and beyond the
 * keys, weighted segments, edits to the key list, and the static builders. Expected in-segment
 * values come from EaseCubic and Hermite, local formulas that share no code with the curve. Tests
 * share no mutable state and can run in any order, but within a test the order of edits matters,
 * because indices refer to the list as sorted by time at that moment. Held and stepped values are
 * compared exactly, while blended ones mostly get a tolerance for rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/curves/KeyCurve.h"

using namespace Engine;

namespace {

// Used both as sample times far outside the keys and as tangents, where an infinite slope of
// either sign turns a segment into a step.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// This is what the Hermite form leaves when the values run from 0 to 1 and both tangents are zero;
// u = 0.25 gives 0.1875 - 0.03125 = 0.15625.
float EaseCubic(float u) { return 3 * u * u - 2 * u * u * u; }

// The textbook cubic Hermite between two keys, written out independently of the curve.
float Hermite(const Keyframe& k0, const Keyframe& k1, float t) {
    // The two keys need different times, since dt is the divisor that maps t to the fraction s.
    float dt = k1.time - k0.time;
    float s = (t - k0.time) / dt;
    float h00 = 2 * s * s * s - 3 * s * s + 1;
    float h10 = s * s * s - 2 * s * s + s;
    float h01 = -2 * s * s * s + 3 * s * s;
    float h11 = s * s * s - s * s;
    // Tangents are slopes per unit of time, while s runs from 0 to 1, so both are multiplied by
    // dt; a slope of 2 over a segment of length 4 enters as 8.
    return h00 * k0.value + h10 * k0.outTangent * dt + h01 * k1.value + h11 * k1.inTangent * dt;
}

// Keeps the stored order, so one comparison against a list checks sorting, count and duplicates
// together.
std::vector<float> Times(const KeyCurve& curve) {
    std::vector<float> times;
    for (const Keyframe& k : curve.Keys()) times.push_back(k.time);
    return times;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Evaluation

TEST(KeyCurve, FlatTangentsGiveTheSmoothstepEase) {
    KeyCurve curve;
    // The positional order of the fields is time, value, in-tangent, out-tangent, then in-weight,
    // out-weight and weighted mode.
    curve.AddKey(Keyframe{0, 0, 0, 0});
    curve.AddKey(Keyframe{1, 1, 0, 0});
    for (float u : {0.0f, 0.1f, 0.25f, 0.5f, 0.6f, 0.75f, 0.9f, 1.0f}) {
        EXPECT_NEAR(curve.Evaluate(u), EaseCubic(u), 1e-6f) << u;
    }
}

TEST(KeyCurve, TangentsAreScaledBySegmentLength) {
    // A slope of 2 per unit time over a segment of length 4 is a straight line only if m = tangent·dt.
    KeyCurve curve = KeyCurve::Linear(1, 3, 5, 11);
    struct Case {
        float t, v;
    };
    // The slope is (11 - 3) / (5 - 1) = 2, so t = 4.5 expects 3 + 3.5 * 2 = 10.
    const Case cases[] = {{1, 3}, {2, 5}, {3, 7}, {4.5f, 10}, {5, 11}};
    for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.v, 1e-5f) << c.t;

    KeyCurve ease = KeyCurve::EaseInOut(2, 10, 6, 30);
    for (float u : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        // u is mapped onto the times 2 to 6 and the ease onto the values 10 to 30; u = 0.25
        // samples time 3 and expects 10 + 20 * 0.15625 = 13.125.
        EXPECT_NEAR(ease.Evaluate(2 + 4 * u), 10 + 20 * EaseCubic(u), 1e-4f) << u;
    }
}

TEST(KeyCurve, HermiteMatchesTheFormulaOnEverySegment) {
    KeyCurve curve;
    // Segment lengths differ (0.5, 1.5 and 0.25) and interior keys have unequal in and out
    // tangents, so a missing length scale or a swapped tangent shows up. The list is already in
    // time order, which lets keys[seg] stand for the curve's own segment.
    const Keyframe keys[] = {{0, 1, 0, 2}, {0.5f, 3, -1, 4}, {2, -2, 0.5f, -3}, {2.25f, 0, 7, 0}};
    // AddKey reports refusal as a negative index, and the loops below make sense only if the four
    // keys went in.
    for (const Keyframe& k : keys) ASSERT_GE(curve.AddKey(k), 0);
    for (int seg = 0; seg + 1 < 4; ++seg) {
        for (float s : {0.1f, 0.3f, 0.5f, 0.77f, 0.95f}) {
            float t = keys[seg].time + s * (keys[seg + 1].time - keys[seg].time);
            EXPECT_NEAR(curve.Evaluate(t), Hermite(keys[seg], keys[seg + 1], t), 1e-5f) << t;
        }
    }
    // Exactly on an interior key the value is the key's own.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 3.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), -2.0f);
}

TEST(KeyCurve, HoldsTheEndValuesOutsideTheKeys) {
    // Steep end tangents must not leak into extrapolation.
    KeyCurve curve;
    // With a slope of 5, continuing the line from time 1 back to -100 would give a value near -500
    // instead of the held 2.
    curve.AddKey(Keyframe{1, 2, 5, 5});
    curve.AddKey(Keyframe{3, 4, -5, -5});
    struct Case {
        float t, v;
    };
    const Case cases[] = {{-100, 2}, {0.999f, 2}, {1, 2}, {3, 4}, {3.001f, 4}, {1e9f, 4}, {-kInf, 2}, {kInf, 4}};
    for (const Case& c : cases) EXPECT_EQ(curve.Evaluate(c.t), c.v) << c.t;
    // NaN fails every ordered comparison, so neither end test can catch it by accident; the
    // expected answer is the first key's value.
    EXPECT_EQ(curve.Evaluate(kNaN), 2.0f);
}

TEST(KeyCurve, NoKeysGiveZeroAndOneKeyItsValue) {
    KeyCurve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(empty.Length(), 0);

    KeyCurve one;
    // This overload works out tangents from the neighbours; a lone key has none, so both tangents
    // come out as zero.
    one.AddKey(2.0f, 7.5f);
    for (float t : {-10.0f, 2.0f, 2.5f, 100.0f}) EXPECT_EQ(one.Evaluate(t), 7.5f) << t;
    EXPECT_EQ(one.Keys()[0].inTangent, 0.0f);
    EXPECT_EQ(one.Keys()[0].outTangent, 0.0f);
}

TEST(KeyCurve, InfiniteTangentMakesAStep) {
    struct Case {
        float out0, in1;
    };
    // One infinite tangent facing the segment is enough, on either side and with either sign.
    const Case cases[] = {{kInf, 0}, {0, kInf}, {-kInf, 0}, {0, -kInf}, {kInf, -kInf}};
    for (const Case& c : cases) {
        KeyCurve curve;
        curve.AddKey(Keyframe{0, 1, 0, c.out0});
        curve.AddKey(Keyframe{1, 5, c.in1, 0});
        curve.AddKey(Keyframe{2, 9, 0, 0});
        // Put through the Hermite formula, an infinite slope at the segment's start would give 0 *
        // infinity = NaN, so getting exactly 1 shows that the step is handled apart from the
        // polynomial.
        EXPECT_EQ(curve.Evaluate(0.0f), 1.0f);
        EXPECT_EQ(curve.Evaluate(0.5f), 1.0f);
        EXPECT_EQ(curve.Evaluate(0.999f), 1.0f);
        EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);           // the step lands on the right key's value at its time
        EXPECT_NEAR(curve.Evaluate(1.5f), 7.0f, 1e-5f);  // the next segment is untouched
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Weighted segments

TEST(KeyCurve, WeightsOfOneThirdReproduceTheHermiteSegment) {
    // With handles a third of the segment long, the control times are 0, 2/3, 4/3 and 2. Even
    // spacing makes time linear in the curve parameter, so the weighted cubic becomes the plain
    // Hermite one.
    const Keyframe plain0{0, 1, 0, 3};
    const Keyframe plain1{2, -1, -2, 0};
    struct Case {
        WeightedMode mode0, mode1;
    };
    const Case cases[] = {{WeightedMode::Out, WeightedMode::In},
                          {WeightedMode::Both, WeightedMode::Both},
                          {WeightedMode::Out, WeightedMode::None},  // the unweighted side counts as 1/3
                          {WeightedMode::None, WeightedMode::In}};
    for (const Case& c : cases) {
        // Fresh copies per case leave plain0 and plain1 unweighted for the reference formula.
        Keyframe k0 = plain0;
        Keyframe k1 = plain1;
        k0.weightedMode = c.mode0;
        k1.weightedMode = c.mode1;
        k0.inWeight = k0.outWeight = 1.0f / 3.0f;
        k1.inWeight = k1.outWeight = 1.0f / 3.0f;
        KeyCurve curve;
        curve.AddKey(k0);
        curve.AddKey(k1);
        for (float t : {0.05f, 0.4f, 1.0f, 1.3f, 1.9f}) {
            EXPECT_NEAR(curve.Evaluate(t), Hermite(plain0, plain1, t), 1e-5f)
                << t << " modes " << static_cast<int>(c.mode0) << "/" << static_cast<int>(c.mode1);
        }
    }
}

TEST(KeyCurve, WeightsOnTheWrongSideAreIgnored) {
    // k0's in-weight and k1's out-weight belong to the neighbouring segments, so this one stays Hermite.
    Keyframe k0{0, 0, 0, 2, 0.9f, 0.05f, WeightedMode::In};
    // The weights that face this segment are 0.05 on both keys, but the modes leave those sides
    // unweighted. Using any of the four weights would pull the result visibly away from the
    // one-third default.
    Keyframe k1{1, 1, 2, 0, 0.05f, 0.9f, WeightedMode::Out};
    KeyCurve curve;
    curve.AddKey(k0);
    curve.AddKey(k1);
    for (float t : {0.2f, 0.5f, 0.8f}) EXPECT_NEAR(curve.Evaluate(t), Hermite(k0, k1, t), 1e-6f);
}

TEST(KeyCurve, ZeroWeightsGiveAStraightLineWhateverTheTangents) {
    // Control points (0, v0), (0, v0), (1, v1), (1, v1): time and value share one polynomial, so value is
    // linear in time.
    Keyframe k0{0, 2, 0, 40, 0, 0, WeightedMode::Out};
    // A zero weight shrinks the tangent handle to nothing, so slopes of 40 and -40 have no effect
    // and the line from (0, 2) to (4, 6) remains, which is 2 + t.
    Keyframe k1{4, 6, -40, 0, 0, 0, WeightedMode::In};
    KeyCurve curve;
    curve.AddKey(k0);
    curve.AddKey(k1);
    for (float t : {0.0f, 0.5f, 1.0f, 2.0f, 3.3f, 4.0f}) EXPECT_NEAR(curve.Evaluate(t), 2 + t, 1e-4f) << t;
}

TEST(KeyCurve, HeavyWeightsBendTheSegmentAndStayBetweenItsControlValues) {
    // A weight of 1 makes a handle span the whole segment, giving control times 0, 1, 0, 1. Time
    // is then 4u³ - 6u² + 3u, which still never runs backwards but has zero slope at u = 0.5, a
    // hard spot for a solver that divides by that slope.
    Keyframe k0{0, 0, 0, 0, 0, 1, WeightedMode::Out};
    Keyframe k1{1, 1, 0, 0, 1, 0, WeightedMode::In};
    KeyCurve curve;
    curve.AddKey(k0);
    curve.AddKey(k1);
    // Starts below the lowest possible value so that the first sample passes the monotonic check.
    float previous = -1;
    for (int i = 0; i <= 100; ++i) {
        float t = i / 100.0f;
        float v = curve.Evaluate(t);
        EXPECT_GE(v, -1e-6f);
        EXPECT_LE(v, 1 + 1e-6f);
        EXPECT_GE(v, previous - 1e-6f) << t;  // flat tangents: monotonic
        previous = v;
    }
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-5f);  // symmetric weights keep the midpoint
    // Full weights hold the ends longer than the plain ease does.
    EXPECT_LT(curve.Evaluate(0.2f), EaseCubic(0.2f) - 0.01f);
    // Mirrors the check at 0.2, where the weighted curve is at about 0.017 and the ease at 0.104;
    // here the pair is about 0.983 and 0.896.
    EXPECT_GT(curve.Evaluate(0.8f), EaseCubic(0.8f) + 0.01f);
}

// ---------------------------------------------------------------------------------------------------------------
// Editing

TEST(KeyCurve, AddKeyKeepsTimeOrderAndRefusesADuplicateTime) {
    KeyCurve curve;
    // The return value is the position of the new key in time order, not the number of keys added
    // so far.
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 0);
    EXPECT_EQ(curve.AddKey(3.0f, 30.0f), 1);
    EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 1);
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    // A taken time is refused with -1 in both overloads, so the key that came first keeps its
    // value. NaN is refused as well, as it has no place in a sorted list.
    EXPECT_EQ(curve.AddKey(2.0f, 99.0f), -1);
    EXPECT_EQ(curve.AddKey(Keyframe{3.0f, 99.0f}), -1);
    EXPECT_EQ(curve.AddKey(kNaN, 1.0f), -1);
    EXPECT_EQ(Times(curve), (std::vector<float>{0, 1, 2, 3}));
    EXPECT_EQ(curve.Keys()[2].value, 20.0f);  // the refused key changed nothing
    EXPECT_EQ(curve.Length(), 4);
}

TEST(KeyCurve, AppendingKeysSmoothsInteriorKeysWithTheCentralAverage) {
    // Slopes between neighbours: 2, 0.5, 4.
    const float times[] = {0, 1, 3, 4};
    const float values[] = {0, 2, 3, 7};
    // Interior tangents are the plain mean of the two adjoining slopes, not weighted by segment
    // length: (2 + 0.5) / 2 = 1.25 and (0.5 + 4) / 2 = 2.25. End keys take their single slope.
    const float expected[] = {2, 1.25f, 2.25f, 4};
    KeyCurve curve;
    for (int i = 0; i < 4; ++i) curve.AddKey(times[i], values[i]);
    ASSERT_EQ(curve.Length(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(curve.Keys()[i].inTangent, expected[i]) << i;
        EXPECT_FLOAT_EQ(curve.Keys()[i].outTangent, expected[i]) << i;
        EXPECT_EQ(curve.Keys()[i].weightedMode, WeightedMode::None);
    }
    // The same keys added in another order end up with the same tangents.
    KeyCurve shuffled;
    // Inserting a key must refresh its neighbours' tangents too. Before time 1 is added, the key
    // at 3 sees slopes 1 and 4 and would hold 2.5; afterwards it needs 2.25.
    for (int i : {2, 0, 3, 1}) shuffled.AddKey(times[i], values[i]);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(shuffled.Keys()[i].outTangent, expected[i]) << i;
}

TEST(KeyCurve, TwoAddedKeysMakeAStraightLine) {
    // The arm's centre line is built from exactly two keys per axis.
    KeyCurve curve;
    curve.AddKey(0.0f, 5.0f);
    // The first key had zero tangents while it was alone. Adding the second must rewrite them to
    // the slope -8, or the line would start flat.
    curve.AddKey(1.0f, -3.0f);
    for (float t : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) EXPECT_NEAR(curve.Evaluate(t), 5 - 8 * t, 1e-5f) << t;
}

TEST(KeyCurve, SmoothTangentsAreNotClampedAndCanOvershoot) {
    KeyCurve curve;
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(1.0f, 1.0f);
    curve.AddKey(2.0f, 1.0f);
    // The mean of slopes 1 and 0. That leaves the second segment, whose ends are both 1, rising
    // first: halfway it reaches 1 + 0.125 * 0.5 = 1.0625.
    EXPECT_FLOAT_EQ(curve.Keys()[1].outTangent, 0.5f);
    EXPECT_GT(curve.Evaluate(1.5f), 1.0f);
}

TEST(KeyCurve, AddKeyWithAKeyframeKeepsItsTangentsAndLeavesNeighboursAlone) {
    KeyCurve curve;
    curve.AddKey(Keyframe{0, 0, 9, 9});
    curve.AddKey(Keyframe{2, 2, -9, -9});
    // A full keyframe is stored as given, and unlike the time and value overload it doesn't
    // recompute the tangents beside it.
    EXPECT_EQ(curve.AddKey(Keyframe{1, 5, 0.5f, 0.25f, 0.1f, 0.2f, WeightedMode::Both}), 1);
    EXPECT_EQ(curve.Keys()[0].outTangent, 9.0f);
    EXPECT_EQ(curve.Keys()[1].inTangent, 0.5f);
    EXPECT_EQ(curve.Keys()[1].outTangent, 0.25f);
    EXPECT_EQ(curve.Keys()[1].weightedMode, WeightedMode::Both);
    EXPECT_EQ(curve.Keys()[2].inTangent, -9.0f);
}

TEST(KeyCurve, RemoveKeyAndOutOfRangeIndices) {
    KeyCurve curve;
    for (float t : {0.0f, 1.0f, 2.0f}) curve.AddKey(t, t * t);
    // Indices outside the list are ignored, including the one just past the end.
    curve.RemoveKey(-1);
    curve.RemoveKey(3);
    EXPECT_EQ(curve.Length(), 3);
    curve.RemoveKey(1);
    EXPECT_EQ(Times(curve), (std::vector<float>{0, 2}));
    // The slope 1 dates from the removed key at time 1; recomputed from the two left it would be 4
    // / 2 = 2.
    EXPECT_FLOAT_EQ(curve.Keys()[0].outTangent, 1.0f);  // tangents are not recomputed on removal
}

TEST(KeyCurve, MoveKeyResortsAndKeepsTheOldTimeOnACollision) {
    KeyCurve curve;
    for (float t : {0.0f, 1.0f, 2.0f, 3.0f}) curve.AddKey(Keyframe{t, t * 10});
    // The return value is the position after re-sorting: the key leaves index 0 and lands between
    // 2 and 3.
    EXPECT_EQ(curve.MoveKey(0, Keyframe{2.5f, 99}), 2);
    EXPECT_EQ(Times(curve), (std::vector<float>{1, 2, 2.5f, 3}));
    EXPECT_EQ(curve.Keys()[2].value, 99.0f);

    EXPECT_EQ(curve.MoveKey(3, Keyframe{1.0f, 77}), 3);  // 1 is taken: value changes, time stays 3
    EXPECT_EQ(Times(curve), (std::vector<float>{1, 2, 2.5f, 3}));
    EXPECT_EQ(curve.Keys()[3].value, 77.0f);

    // A key's own time doesn't count as a collision, so values can be edited in place.
    EXPECT_EQ(curve.MoveKey(1, Keyframe{2.0f, 55}), 1);  // onto its own time
    EXPECT_EQ(curve.Keys()[1].value, 55.0f);
    // A bad index returns -1 and adds nothing, which the final length confirms.
    EXPECT_EQ(curve.MoveKey(4, Keyframe{9.0f, 1}), -1);
    EXPECT_EQ(curve.MoveKey(-1, Keyframe{9.0f, 1}), -1);
    EXPECT_EQ(curve.Length(), 4);
}

TEST(KeyCurve, ClearKeepsTheStorageForRebuildingEveryFrame) {
    KeyCurve curve;
    curve.Reserve(4);
    for (float t : {0.0f, 0.5f, 1.0f}) curve.AddKey(t, t);
    // Taken after the keys are in, so any later reallocation of the vector would show as a
    // different address.
    const Keyframe* storage = curve.Keys().data();
    for (int frame = 0; frame < 10; ++frame) {
        curve.Clear();
        EXPECT_EQ(curve.Length(), 0);
        EXPECT_EQ(curve.Evaluate(0.5f), 0.0f);
        for (float t : {0.0f, 0.5f, 1.0f}) curve.AddKey(t, t + frame);
        EXPECT_EQ(curve.Keys().data(), storage) << "frame " << frame;
    }
    EXPECT_GE(curve.Keys().capacity(), 4u);
}

// ---------------------------------------------------------------------------------------------------------------
// Builders

TEST(KeyCurve, BuildersWithAnEmptySpanGiveOneKey) {
    // Two keys can't share a time, so a zero-length span keeps just the first one, with value 2
    // rather than 5.
    EXPECT_EQ(KeyCurve::Linear(1, 2, 1, 5).Length(), 1);
    EXPECT_EQ(KeyCurve::Linear(1, 2, 1, 5).Evaluate(7), 2.0f);
    EXPECT_EQ(KeyCurve::EaseInOut(1, 2, 1, 5).Length(), 1);
    EXPECT_EQ(KeyCurve::Constant(3, 3, 4).Length(), 1);
}

TEST(KeyCurve, ConstantHoldsItsValueEverywhere) {
    KeyCurve curve = KeyCurve::Constant(0, 2, 4.5f);
    ASSERT_EQ(curve.Length(), 2);
    for (float t : {-1.0f, 0.0f, 0.7f, 2.0f, 5.0f}) EXPECT_EQ(curve.Evaluate(t), 4.5f) << t;
}

TEST(KeyCurve, BuildersAcceptReversedTimes) {
    // The first pair is the later point, so the builder has to end up with sorted keys and slope 8
    // / 4 = 2.
    KeyCurve line = KeyCurve::Linear(4, 8, 0, 0);
    EXPECT_EQ(Times(line), (std::vector<float>{0, 4}));
    EXPECT_NEAR(line.Evaluate(1), 2.0f, 1e-5f);
}

TEST(KeyCurve, ConstructorSortsKeysAndDropsRepeatedTimes) {
    // Among equal times the first in the given list wins, so 20 beats 99 at time 2; a sort that
    // reordered equal keys before dropping repeats could break this.
    KeyCurve curve({Keyframe{2, 20}, Keyframe{0, 0}, Keyframe{1, 10}, Keyframe{2, 99}, Keyframe{0, 99}});
    EXPECT_EQ(Times(curve), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(curve.Keys()[0].value, 0.0f);
    EXPECT_EQ(curve.Keys()[2].value, 20.0f);
}
