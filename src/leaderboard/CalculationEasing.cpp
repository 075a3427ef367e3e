/*
 * Computes easing curves and their slopes as stateless functions of start, end and progress, and
 * finds a curve with its slope through a table indexed by Ease. The in-out curves other than sine
 * join two half-height pieces at progress 0.5, each run at double speed, so in their slopes the
 * factor 2 cancels the half. Only the spring limits its progress; the others apply their formula
 * to whatever they get. Curve and slope are written out separately, so a change to one formula
 * needs the matching change in the other.
 */
#include "leaderboard/CalculationEasing.h"

#include <cmath>

namespace Zandro::Utils::Ease {

namespace {

constexpr float kPi = 3.14159265358979f;
// Sets how far the back curves swing past an end, about a tenth of the span: at progress 0.42 the
// ease-in gives 0.42² * (2.70158 * 0.42 - 1.70158), or about -0.1.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutScale = 1.525f;
constexpr float kElasticPeriod = 0.3f;
// The in-out wave runs over t from -1 to 1, twice the range of the single curves, and uses a
// longer period.
constexpr float kElasticInOutPeriod = 0.3f * 1.5f;
// Equals 2.75 squared, so the first arc reaches exactly 1 at progress 1/2.75.
constexpr float kBounce = 7.5625f;

float Exp2(float x) { return std::exp2(x); }

// The bounce's four arcs: the offset of each parabola's vertex and the height it rests at.
struct BounceArc {
    // Progress at which the arc is at its lowest, not where it begins.
    float offset;
    float rest;
};
// Neighbouring arcs meet at height 1, which keeps the curve unbroken: at 2/2.75 the second gives
// 0.5² + 0.75 and the third 0.25² + 0.9375. Progress below 0 stays on the first arc, above 1 on
// the last.
BounceArc ArcAt(float value) {
    if (value < 1.0f / 2.75f) return {0.0f, 0.0f};
    if (value < 2.0f / 2.75f) return {1.5f / 2.75f, 0.75f};
    if (value < 2.5f / 2.75f) return {2.25f / 2.75f, 0.9375f};
    return {2.625f / 2.75f, 0.984375f};
}

// The elastic curves' shared wave: amplitude the whole span, a quarter period of phase.
float Wave(float t, float period) { return std::sin((t - period / 4.0f) * (2.0f * kPi) / period); }
// Slope of Wave with respect to t. A caller whose t is 2 * value - 1 has to account for that extra
// factor 2 itself.
float WaveD(float t, float period) {
    return std::cos((t - period / 4.0f) * (2.0f * kPi) / period) * (2.0f * kPi) / period;
}

}  // namespace

using C = CalculationEasing;

// --- the curves

float C::Linear(float start, float end, float value) { return start + (end - start) * value; }

float C::Spring(float start, float end, float value) {
    // Above 1 the base of the pow below would be negative, and a fractional power of that is NaN.
    value = value < 0.0f ? 0.0f : value > 1.0f ? 1.0f
                                               : value;
    // The sine term fades to nothing at 1 while the outer factor falls from 2.2 to 1, so the curve
    // starts at 0 and ends at 1. In between it can overshoot: progress 0.5 gives about (0.157 +
    // 0.5) * 1.6 = 1.05.
    value = (std::sin(value * kPi * (0.2f + 2.5f * value * value * value)) * std::pow(1.0f - value, 2.2f) + value) *
            (1.0f + (1.2f * (1.0f - value)));
    return start + (end - start) * value;
}

float C::EaseInQuad(float start, float end, float value) { return (end - start) * value * value + start; }
float C::EaseOutQuad(float start, float end, float value) { return -(end - start) * value * (value - 2.0f) + start; }
// Progress 0.25 doubles to 0.5 and gives 0.5 * 0.25 = 0.125 of the span; 0.75 becomes 1.5, then
// 0.5, and gives 0.875. Both pieces reach one half at progress 0.5.
float C::EaseInOutQuad(float start, float end, float value) {
    const float c = end - start;
    value *= 2.0f;
    if (value < 1.0f) return c * 0.5f * value * value + start;
    value -= 1.0f;
    return -c * 0.5f * (value * (value - 2.0f) - 1.0f) + start;
}

float C::EaseInCubic(float start, float end, float value) { return (end - start) * value * value * value + start; }
float C::EaseOutCubic(float start, float end, float value) {
    // Shifts progress to -1..0, where the cube rises from -1 to 0; adding 1 makes that 0 to 1.
    value -= 1.0f;
    return (end - start) * (value * value * value + 1.0f) + start;
}
float C::EaseInOutCubic(float start, float end, float value) {
    const float c = end - start;
    value *= 2.0f;
    if (value < 1.0f) return c * 0.5f * value * value * value + start;
    // The doubled progress is 1..2 here, so taking off 2 gives the same -1..0 range as in the
    // ease-out.
    value -= 2.0f;
    return c * 0.5f * (value * value * value + 2.0f) + start;
}

float C::EaseInQuart(float start, float end, float value) { return (end - start) * value * value * value * value + start; }
float C::EaseOutQuart(float start, float end, float value) {
    value -= 1.0f;
    // An even power loses the sign of the shifted progress, so the result is negated here, unlike
    // in the cubic and quintic forms.
    return -(end - start) * (value * value * value * value - 1.0f) + start;
}
float C::EaseInOutQuart(float start, float end, float value) {
    const float c = end - start;
    value *= 2.0f;
    if (value < 1.0f) return c * 0.5f * value * value * value * value + start;
    value -= 2.0f;
    return -c * 0.5f * (value * value * value * value - 2.0f) + start;
}

float C::EaseInQuint(float start, float end, float value) {
    return (end - start) * value * value * value * value * value + start;
}
float C::EaseOutQuint(float start, float end, float value) {
    value -= 1.0f;
    return (end - start) * (value * value * value * value * value + 1.0f) + start;
}
// Progress 0.75 becomes -0.5 in the second piece and gives 0.5 * (-0.03125 + 2), about 0.984 of
// the span.
float C::EaseInOutQuint(float start, float end, float value) {
    const float c = end - start;
    value *= 2.0f;
    if (value < 1.0f) return c * 0.5f * value * value * value * value * value + start;
    value -= 2.0f;
    return c * 0.5f * (value * value * value * value * value + 2.0f) + start;
}

float C::EaseInSine(float start, float end, float value) {
    const float c = end - start;
    // The cosine falls from 1 to 0 over a quarter turn, so the negated term cancels `c` at the
    // start and vanishes at the end.
    return -c * std::cos(value * (kPi * 0.5f)) + c + start;
}
float C::EaseOutSine(float start, float end, float value) {
    return (end - start) * std::sin(value * (kPi * 0.5f)) + start;
}
float C::EaseInOutSine(float start, float end, float value) {
    return -(end - start) * 0.5f * (std::cos(kPi * value) - 1.0f) + start;
}

// Does not begin exactly on `start`: progress 0 gives 2^-10, about 0.001 of the span. EaseOutExpo
// misses `end` by the same amount.
float C::EaseInExpo(float start, float end, float value) { return (end - start) * Exp2(10.0f * (value - 1.0f)) + start; }
float C::EaseOutExpo(float start, float end, float value) { return (end - start) * (-Exp2(-10.0f * value) + 1.0f) + start; }
// Each piece is halved, so both ends are missed by only about 0.0005 of the span; the middle is
// exactly one half.
float C::EaseInOutExpo(float start, float end, float value) {
    const float c = end - start;
    value *= 2.0f;
    if (value < 1.0f) return c * 0.5f * Exp2(10.0f * (value - 1.0f)) + start;
    value -= 1.0f;
    return c * 0.5f * (-Exp2(-10.0f * value) + 2.0f) + start;
}

// Progress beyond 1 makes the root's argument negative and the result NaN, so callers must keep it
// within range.
float C::EaseInCirc(float start, float end, float value) {
    return -(end - start) * (std::sqrt(1.0f - value * value) - 1.0f) + start;
}
float C::EaseOutCirc(float start, float end, float value) {
    value -= 1.0f;
    return (end - start) * std::sqrt(1.0f - value * value) + start;
}
float C::EaseInOutCirc(float start, float end, float value) {
    const float c = end - start;
    value *= 2.0f;
    if (value < 1.0f) return -c * 0.5f * (std::sqrt(1.0f - value * value) - 1.0f) + start;
    value -= 2.0f;
    return c * 0.5f * (std::sqrt(1.0f - value * value) + 1.0f) + start;
}

// Progress 0.5 falls on the second arc: t is about -0.045, and 7.5625 * t² + 0.75 gives about
// 0.766 of the span.
float C::EaseOutBounce(float start, float end, float value) {
    const BounceArc arc = ArcAt(value);
    const float t = value - arc.offset;
    return (end - start) * (kBounce * t * t + arc.rest) + start;
}
float C::EaseInBounce(float start, float end, float value) {
    const float c = end - start;
    // The ease-out run backwards and turned upside down. It is evaluated from 0 to `c` so that
    // `start` is added only once.
    return c - EaseOutBounce(0.0f, c, 1.0f - value) + start;
}
float C::EaseInOutBounce(float start, float end, float value) {
    const float c = end - start;
    if (value < 0.5f) return EaseInBounce(0.0f, c, value * 2.0f) * 0.5f + start;
    return EaseOutBounce(0.0f, c, value * 2.0f - 1.0f) * 0.5f + c * 0.5f + start;
}

// Stays on the far side of `start` until progress s / (s + 1), about 0.63.
float C::EaseInBack(float start, float end, float value) {
    const float s = kBackOvershoot;
    return (end - start) * value * value * ((s + 1.0f) * value - s) + start;
}
float C::EaseOutBack(float start, float end, float value) {
    const float s = kBackOvershoot;
    // With progress shifted to -1..0 the dip of the ease-in becomes an overshoot past `end`.
    value -= 1.0f;
    return (end - start) * (value * value * ((s + 1.0f) * value + s) + 1.0f) + start;
}
float C::EaseInOutBack(float start, float end, float value) {
    const float c = end - start;
    const float s = kBackOvershoot * kBackInOutScale;
    value *= 2.0f;
    if (value < 1.0f) return c * 0.5f * (value * value * ((s + 1.0f) * value - s)) + start;
    value -= 2.0f;
    return c * 0.5f * (value * value * ((s + 1.0f) * value + s) + 2.0f) + start;
}

// The elastic curves land exactly on their ends.
float C::EaseInElastic(float start, float end, float value) {
    // The formula alone would miss `start` by about 0.0005 of the span, since 2^-10 times the wave
    // is not zero.
    if (value == 0.0f) return start;
    if (value == 1.0f) return end;
    const float t = value - 1.0f;
    return -((end - start) * Exp2(10.0f * t) * Wave(t, kElasticPeriod)) + start;
}
float C::EaseOutElastic(float start, float end, float value) {
    if (value == 0.0f) return start;
    if (value == 1.0f) return end;
    const float c = end - start;
    return c * Exp2(-10.0f * value) * Wave(value, kElasticPeriod) + c + start;
}
float C::EaseInOutElastic(float start, float end, float value) {
    if (value == 0.0f) return start;
    if (value == 1.0f) return end;
    const float c = end - start;
    // At t = 0 the wave is sin(-pi/2) = -1, so both pieces give half the span there and join
    // without a step.
    const float t = value * 2.0f - 1.0f;
    if (t < 0.0f) return -0.5f * (c * Exp2(10.0f * t) * Wave(t, kElasticInOutPeriod)) + start;
    return c * Exp2(-10.0f * t) * Wave(t, kElasticInOutPeriod) * 0.5f + c + start;
}

// --- their slopes, d/dvalue

float C::LinearD(float start, float end, float /*value*/) { return end - start; }

float C::SpringD(float start, float end, float value) {
    // Spring holds its end values outside 0..1, so its slope there is zero.
    if (value < 0.0f || value > 1.0f) return 0.0f;
    // The curve's angle multiplied out, so that the next line can differentiate it term by term.
    const float angle = kPi * (0.2f * value + 2.5f * value * value * value * value);
    const float angleD = kPi * (0.2f + 10.0f * value * value * value);
    const float fade = std::pow(1.0f - value, 2.2f);
    const float fadeD = -2.2f * std::pow(1.0f - value, 1.2f);
    const float wave = std::sin(angle) * fade + value;
    const float waveD = std::cos(angle) * angleD * fade + std::sin(angle) * fadeD + 1.0f;
    const float gain = 1.0f + 1.2f * (1.0f - value);
    // Product rule over wave and gain; -1.2 is the slope of the gain.
    return (end - start) * (waveD * gain - 1.2f * wave);
}

float C::EaseInQuadD(float start, float end, float value) { return 2.0f * (end - start) * value; }
float C::EaseOutQuadD(float start, float end, float value) { return 2.0f * (end - start) * (1.0f - value); }
float C::EaseInOutQuadD(float start, float end, float value) {
    const float c = end - start;
    // Both branches give 2 * c at progress 0.5, so the slope has no jump.
    return value < 0.5f ? 4.0f * c * value : 4.0f * c * (1.0f - value);
}

float C::EaseInCubicD(float start, float end, float value) { return 3.0f * (end - start) * value * value; }
float C::EaseOutCubicD(float start, float end, float value) {
    value -= 1.0f;
    return 3.0f * (end - start) * value * value;
}
float C::EaseInOutCubicD(float start, float end, float value) {
    const float c = end - start;
    // From 0.5 * (2 * value)³ = 4 * value³, whose slope is 12 * value². Both pieces reach 3 * c in
    // the middle.
    if (value < 0.5f) return 12.0f * c * value * value;
    const float t = 2.0f * value - 2.0f;
    return 3.0f * c * t * t;
}

float C::EaseInQuartD(float start, float end, float value) { return 4.0f * (end - start) * value * value * value; }
float C::EaseOutQuartD(float start, float end, float value) {
    value -= 1.0f;
    // The shifted progress is negative within the range and so is its cube; the minus gives the
    // slope the sign of the span.
    return -4.0f * (end - start) * value * value * value;
}
float C::EaseInOutQuartD(float start, float end, float value) {
    const float c = end - start;
    // The curve is 8 * value⁴ here, hence 32. The branches meet at 4 * c.
    if (value < 0.5f) return 32.0f * c * value * value * value;
    const float t = 2.0f * value - 2.0f;
    return -4.0f * c * t * t * t;
}

float C::EaseInQuintD(float start, float end, float value) {
    return 5.0f * (end - start) * value * value * value * value;
}
float C::EaseOutQuintD(float start, float end, float value) {
    value -= 1.0f;
    return 5.0f * (end - start) * value * value * value * value;
}
float C::EaseInOutQuintD(float start, float end, float value) {
    const float c = end - start;
    // The curve is 16 * value⁵ here, hence 80. The branches meet at 5 * c.
    if (value < 0.5f) return 80.0f * c * value * value * value * value;
    const float t = 2.0f * value - 2.0f;
    return 5.0f * c * t * t * t * t;
}

float C::EaseInSineD(float start, float end, float value) {
    return (end - start) * (kPi * 0.5f) * std::sin(value * (kPi * 0.5f));
}
float C::EaseOutSineD(float start, float end, float value) {
    return (end - start) * (kPi * 0.5f) * std::cos(value * (kPi * 0.5f));
}
// Steepest in the middle, at about 1.57 times the span, and level at both ends.
float C::EaseInOutSineD(float start, float end, float value) {
    return (end - start) * 0.5f * kPi * std::sin(kPi * value);
}

float C::EaseInExpoD(float start, float end, float value) {
    return (end - start) * 10.0f * NATURAL_LOG_OF_2 * Exp2(10.0f * (value - 1.0f));
}
float C::EaseOutExpoD(float start, float end, float value) {
    return (end - start) * 10.0f * NATURAL_LOG_OF_2 * Exp2(-10.0f * value);
}
float C::EaseInOutExpoD(float start, float end, float value) {
    const float c = end - start;
    const float t = 2.0f * value - 1.0f;
    // Both branches meet at 10 * ln 2 * c, about 6.93 * c.
    return c * 10.0f * NATURAL_LOG_OF_2 * (value < 0.5f ? Exp2(10.0f * t) : Exp2(-10.0f * t));
}

// The circle stands upright at progress 1: the root becomes 0 and the slope of a nonzero span
// infinite. The same happens to EaseOutCircD at 0 and to EaseInOutCircD at 0.5.
float C::EaseInCircD(float start, float end, float value) {
    return (end - start) * value / std::sqrt(1.0f - value * value);
}
float C::EaseOutCircD(float start, float end, float value) {
    value -= 1.0f;
    return -(end - start) * value / std::sqrt(1.0f - value * value);
}
float C::EaseInOutCircD(float start, float end, float value) {
    const float c = end - start;
    const float t = value < 0.5f ? 2.0f * value : 2.0f * value - 2.0f;
    return (value < 0.5f ? c : -c) * t / std::sqrt(1.0f - t * t);
}

// The resting height is constant and drops out. The slope jumps where arcs meet: at 1/2.75 it goes
// from 5.5 to -2.75 times the span.
float C::EaseOutBounceD(float start, float end, float value) {
    return 2.0f * kBounce * (end - start) * (value - ArcAt(value).offset);
}
// Reversed progress and the subtraction in EaseInBounce each bring a minus, and the two cancel.
float C::EaseInBounceD(float start, float end, float value) { return EaseOutBounceD(0.0f, end - start, 1.0f - value); }
float C::EaseInOutBounceD(float start, float end, float value) {
    const float c = end - start;
    return value < 0.5f ? EaseInBounceD(0.0f, c, value * 2.0f) : EaseOutBounceD(0.0f, c, value * 2.0f - 1.0f);
}

float C::EaseInBackD(float start, float end, float value) {
    const float s = kBackOvershoot;
    // Negative for a rising span until progress 2s / (3(s + 1)), about 0.42, where the dip is
    // deepest.
    return (end - start) * (3.0f * (s + 1.0f) * value * value - 2.0f * s * value);
}
float C::EaseOutBackD(float start, float end, float value) {
    const float s = kBackOvershoot;
    value -= 1.0f;
    return (end - start) * (3.0f * (s + 1.0f) * value * value + 2.0f * s * value);
}
float C::EaseInOutBackD(float start, float end, float value) {
    const float c = end - start;
    const float s = kBackOvershoot * kBackInOutScale;
    if (value < 0.5f) {
        const float t = 2.0f * value;
        return c * (3.0f * (s + 1.0f) * t * t - 2.0f * s * t);
    }
    const float t = 2.0f * value - 2.0f;
    return c * (3.0f * (s + 1.0f) * t * t + 2.0f * s * t);
}

float C::EaseInElasticD(float start, float end, float value) {
    const float t = value - 1.0f;
    const float grow = Exp2(10.0f * t);
    return -(end - start) *
           (10.0f * NATURAL_LOG_OF_2 * grow * Wave(t, kElasticPeriod) + grow * WaveD(t, kElasticPeriod));
}
float C::EaseOutElasticD(float start, float end, float value) {
    const float fade = Exp2(-10.0f * value);
    return (end - start) *
           (-10.0f * NATURAL_LOG_OF_2 * fade * Wave(value, kElasticPeriod) + fade * WaveD(value, kElasticPeriod));
}
float C::EaseInOutElasticD(float start, float end, float value) {
    const float c = end - start;
    const float t = value * 2.0f - 1.0f;
    const float p = kElasticInOutPeriod;
    if (t < 0.0f) {
        const float grow = Exp2(10.0f * t);
        // Growth and wave are differentiated by the product rule; the curve's 0.5 has cancelled
        // against t moving at twice the speed of `value`.
        return -c * (10.0f * NATURAL_LOG_OF_2 * grow * Wave(t, p) + grow * WaveD(t, p));
    }
    const float fade = Exp2(-10.0f * t);
    return c * (-10.0f * NATURAL_LOG_OF_2 * fade * Wave(t, p) + fade * WaveD(t, p));
}

// --- lookup by name

namespace {

// Keeps a curve beside its own slope, so one lookup cannot pair it with another curve's.
struct EasePair {
    EasingFunction function;
    EasingFunction derivative;
};

// Indexed by the numeric value of Ease, so the rows must stay in the enum's order; a new curve
// needs its row at the matching place.
const EasePair kTable[kEaseCount] = {
    {C::EaseInQuad, C::EaseInQuadD},
    {C::EaseOutQuad, C::EaseOutQuadD},
    {C::EaseInOutQuad, C::EaseInOutQuadD},
    {C::EaseInCubic, C::EaseInCubicD},
    {C::EaseOutCubic, C::EaseOutCubicD},
    {C::EaseInOutCubic, C::EaseInOutCubicD},
    {C::EaseInQuart, C::EaseInQuartD},
    {C::EaseOutQuart, C::EaseOutQuartD},
    {C::EaseInOutQuart, C::EaseInOutQuartD},
    {C::EaseInQuint, C::EaseInQuintD},
    {C::EaseOutQuint, C::EaseOutQuintD},
    {C::EaseInOutQuint, C::EaseInOutQuintD},
    {C::EaseInSine, C::EaseInSineD},
    {C::EaseOutSine, C::EaseOutSineD},
    {C::EaseInOutSine, C::EaseInOutSineD},
    {C::EaseInExpo, C::EaseInExpoD},
    {C::EaseOutExpo, C::EaseOutExpoD},
    {C::EaseInOutExpo, C::EaseInOutExpoD},
    {C::EaseInCirc, C::EaseInCircD},
    {C::EaseOutCirc, C::EaseOutCircD},
    {C::EaseInOutCirc, C::EaseInOutCircD},
    {C::Linear, C::LinearD},
    {C::Spring, C::SpringD},
    {C::EaseInBounce, C::EaseInBounceD},
    {C::EaseOutBounce, C::EaseOutBounceD},
    {C::EaseInOutBounce, C::EaseInOutBounceD},
    {C::EaseInBack, C::EaseInBackD},
    {C::EaseOutBack, C::EaseOutBackD},
    {C::EaseInOutBack, C::EaseInOutBackD},
    {C::EaseInElastic, C::EaseInElasticD},
    {C::EaseOutElastic, C::EaseOutElasticD},
    {C::EaseInOutElastic, C::EaseInOutElasticD},
};

// A number outside the table, such as one cast from bad data, gets the Linear row instead of
// reading past the array.
const EasePair& PairOf(Ease ease) {
    const int32_t index = static_cast<int32_t>(ease);
    return kTable[index >= 0 && index < kEaseCount ? index : static_cast<int32_t>(Ease::Linear)];
}

}  // namespace

EasingFunction C::GetEasingFunction(Ease ease) { return PairOf(ease).function; }
EasingFunction C::GetEasingFunctionDerivative(Ease ease) { return PairOf(ease).derivative; }

}  // namespace Zandro::Utils::Ease
