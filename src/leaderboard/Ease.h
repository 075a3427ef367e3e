/*
 * Numbers 32 easing curves without gaps from 0 to 31 and gives their count, so a curve can travel
 * as a typed value and an integer can be checked against the range.
 */
#pragma once

#include <cstdint>

namespace Zandro::Utils::Ease {

/// The easing curves of CalculationEasing, by name.
enum class Ease : int32_t {
    EaseInQuad = 0,
    EaseOutQuad = 1,
    EaseInOutQuad = 2,
    EaseInCubic = 3,
    EaseOutCubic = 4,
    EaseInOutCubic = 5,
    EaseInQuart = 6,
    EaseOutQuart = 7,
    EaseInOutQuart = 8,
    EaseInQuint = 9,
    EaseOutQuint = 10,
    EaseInOutQuint = 11,
    EaseInSine = 12,
    EaseOutSine = 13,
    EaseInOutSine = 14,
    EaseInExpo = 15,
    EaseOutExpo = 16,
    EaseInOutExpo = 17,
    EaseInCirc = 18,
    EaseOutCirc = 19,
    EaseInOutCirc = 20,
    Linear = 21,
    Spring = 22,
    EaseInBounce = 23,
    EaseOutBounce = 24,
    EaseInOutBounce = 25,
    EaseInBack = 26,
    EaseOutBack = 27,
    EaseInOutBack = 28,
    EaseInElastic = 29,
    EaseOutElastic = 30,
    EaseInOutElastic = 31,
};

// One past the highest value above; a curve added as 32 needs this raised to 33 by hand.
inline constexpr int32_t kEaseCount = 32;

}  // namespace Zandro::Utils::Ease
