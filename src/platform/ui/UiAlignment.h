#pragma once

#include "platform/math/Vec2.h"

namespace Engine {

/// Where content sits inside a rect: a row (upper, middle, lower) and a column (left, centre, right).
enum class UiAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// The alignment as fractions of the rect: x 0 left, 0.5 centre, 1 right; y 0 bottom, 0.5 middle, 1 top.
constexpr Vec2 AlignmentFraction(UiAlignment alignment) {
    const int index = static_cast<int>(alignment);
    const int column = index % 3;
    const int row = index / 3;
    return {static_cast<float>(column) * 0.5f, 1.0f - static_cast<float>(row) * 0.5f};
}

}  // namespace Engine
