/*
 * Pairs a sprite with a list of rank ranges and answers whether a rank falls in one of them,
 * leaving the bounds rule to RankRange.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "leaderboard/RankRange.h"
#include "platform/reflect/Reflect.h"
#include "platform/ui/Sprite.h"

namespace Zandro::Meta {

/// A medal picture and the ranks that wear it.
struct LeaderboardMedalData {
    std::vector<RankRange> ranges;
    Engine::Asset<Engine::Sprite> medalSprite;

    const Engine::Asset<Engine::Sprite>& MedalSprite() const { return medalSprite; }
    // With ranges (0, 1) and (3, 5), ranks 1, 4 and 5 match.
    bool IsInRange(int32_t _Rank) const { return RankRange::AnyHolds(ranges, _Rank); }

    static void DescribeFields(Engine::TypeBuilder<LeaderboardMedalData>& t);
};

}  // namespace Zandro::Meta
