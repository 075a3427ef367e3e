#pragma once

#include <cstdint>
#include <vector>

#include "leaderboard/RankRange.h"
#include "platform/math/Rgba.h"
#include "platform/reflect/Reflect.h"

namespace Zandro::Meta {

/// The row colours of some ranks, for other players and for the player.
struct LeaderboardRankColorData {
    std::vector<RankRange> rankRanges;
    Engine::Rgba backgroundColor;
    Engine::Rgba rankBackgroundColor;
    Engine::Rgba playerBackgroundColor;
    Engine::Rgba playerRankBackgroundColor;

    bool IsRankInRange(int32_t _Rank) const { return RankRange::AnyHolds(rankRanges, _Rank); }

    static void DescribeFields(Engine::TypeBuilder<LeaderboardRankColorData>& t);
};

}  // namespace Zandro::Meta
