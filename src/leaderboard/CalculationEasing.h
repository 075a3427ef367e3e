/*
 * Offers the easing curves as static functions of one signature, so any of them can be kept as an
 * EasingFunction and exchanged at run time. A caller names a curve directly or looks it up by its
 * Ease value, then passes both ends and the progress on every call; nothing is remembered in
 * between. Functions ending in D take the same arguments and return the slope per unit of
 * progress, not per second. For an animation lasting 2 seconds, the speed is therefore the slope
 * divided by 2.
 */
#pragma once

#include "leaderboard/Ease.h"

namespace Zandro::Utils::Ease {

/// An easing curve: the value between `start` and `end` for progress `value` from 0 to 1.
using EasingFunction = float (*)(float start, float end, float value);

/// The classic easing equations (quadratic to quintic, sine, exponential, circular, back, bounce,
/// elastic, a spring and a straight line), each with its derivative with respect to `value`.
class CalculationEasing {
public:
    /// ln 2 in single precision, the base of the exponential curves' slopes.
    static constexpr float NATURAL_LOG_OF_2 = 0.693147181f;

    // An Ease value outside the table yields Linear.
    static EasingFunction GetEasingFunction(Ease ease);
    // Falls back to LinearD for the same values, so curve and slope looked up with one Ease belong
    // together.
    static EasingFunction GetEasingFunctionDerivative(Ease ease);

    // Progress is not limited: 1.5 between 0 and 10 gives 15.
    static float Linear(float start, float end, float value);
    // The only curve that clamps its progress to 0..1; it can still pass `end` on the way.
    static float Spring(float start, float end, float value);
    static float EaseInQuad(float start, float end, float value);
    static float EaseOutQuad(float start, float end, float value);
    static float EaseInOutQuad(float start, float end, float value);
    static float EaseInCubic(float start, float end, float value);
    static float EaseOutCubic(float start, float end, float value);
    static float EaseInOutCubic(float start, float end, float value);
    static float EaseInQuart(float start, float end, float value);
    static float EaseOutQuart(float start, float end, float value);
    static float EaseInOutQuart(float start, float end, float value);
    static float EaseInQuint(float start, float end, float value);
    static float EaseOutQuint(float start, float end, float value);
    static float EaseInOutQuint(float start, float end, float value);
    static float EaseInSine(float start, float end, float value);
    static float EaseOutSine(float start, float end, float value);
    static float EaseInOutSine(float start, float end, float value);
    // The exponential curves come within about a thousandth of the span of their ends, so set the
    // final value directly where it must be exact.
    static float EaseInExpo(float start, float end, float value);
    static float EaseOutExpo(float start, float end, float value);
    static float EaseInOutExpo(float start, float end, float value);
    // The circular curves need progress within 0..1; outside it the square root can turn the
    // result into NaN.
    static float EaseInCirc(float start, float end, float value);
    static float EaseOutCirc(float start, float end, float value);
    static float EaseInOutCirc(float start, float end, float value);
    // The bounce curves stay between `start` and `end` for progress within 0..1.
    static float EaseInBounce(float start, float end, float value);
    static float EaseOutBounce(float start, float end, float value);
    static float EaseInOutBounce(float start, float end, float value);
    // The back curves leave the range between `start` and `end` by about a tenth of the span, so
    // the target must tolerate such values.
    static float EaseInBack(float start, float end, float value);
    static float EaseOutBack(float start, float end, float value);
    static float EaseInOutBack(float start, float end, float value);
    // The elastic curves also swing outside the range, but return exactly `start` at 0 and `end`
    // at 1.
    static float EaseInElastic(float start, float end, float value);
    static float EaseOutElastic(float start, float end, float value);
    static float EaseInOutElastic(float start, float end, float value);

    // Constant; the progress is ignored.
    static float LinearD(float start, float end, float value);
    // Zero outside 0..1, where Spring holds still.
    static float SpringD(float start, float end, float value);
    static float EaseInQuadD(float start, float end, float value);
    static float EaseOutQuadD(float start, float end, float value);
    static float EaseInOutQuadD(float start, float end, float value);
    static float EaseInCubicD(float start, float end, float value);
    static float EaseOutCubicD(float start, float end, float value);
    static float EaseInOutCubicD(float start, float end, float value);
    static float EaseInQuartD(float start, float end, float value);
    static float EaseOutQuartD(float start, float end, float value);
    static float EaseInOutQuartD(float start, float end, float value);
    static float EaseInQuintD(float start, float end, float value);
    static float EaseOutQuintD(float start, float end, float value);
    static float EaseInOutQuintD(float start, float end, float value);
    static float EaseInSineD(float start, float end, float value);
    static float EaseOutSineD(float start, float end, float value);
    static float EaseInOutSineD(float start, float end, float value);
    static float EaseInExpoD(float start, float end, float value);
    static float EaseOutExpoD(float start, float end, float value);
    static float EaseInOutExpoD(float start, float end, float value);
    // The circular slopes grow without limit where the curve stands upright: at progress 1 here,
    // at 0 for the ease-out and at 0.5 for the in-out.
    static float EaseInCircD(float start, float end, float value);
    static float EaseOutCircD(float start, float end, float value);
    static float EaseInOutCircD(float start, float end, float value);
    // The bounce slopes change sign abruptly at each impact.
    static float EaseInBounceD(float start, float end, float value);
    static float EaseOutBounceD(float start, float end, float value);
    static float EaseInOutBounceD(float start, float end, float value);
    static float EaseInBackD(float start, float end, float value);
    static float EaseOutBackD(float start, float end, float value);
    static float EaseInOutBackD(float start, float end, float value);
    // Unlike the curves, the elastic slopes treat progress 0 and 1 like any other value.
    static float EaseInElasticD(float start, float end, float value);
    static float EaseOutElasticD(float start, float end, float value);
    static float EaseInOutElasticD(float start, float end, float value);
};

}  // namespace Zandro::Utils::Ease
