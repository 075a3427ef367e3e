#pragma once

#include "platform/math/Rgba.h"

namespace Zandro::Meta {

/// A row's two tints: its background and the patch behind its rank.
struct LeaderboardBackgroundColors {
    Engine::Rgba backgroundColor;
    Engine::Rgba rankBackgroundColor;

    LeaderboardBackgroundColors() = default;
    LeaderboardBackgroundColors(Engine::Rgba _BackgroundColor, Engine::Rgba _RankBackgroundColor)
        : backgroundColor(_BackgroundColor), rankBackgroundColor(_RankBackgroundColor) {}
};

}  // namespace Zandro::Meta
