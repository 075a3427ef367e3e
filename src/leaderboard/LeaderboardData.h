#pragma once

#include <cstdint>
#include <vector>

#include "leaderboard/LeaderboardMedalData.h"
#include "leaderboard/LeaderboardRankData.h"
#include "platform/reflect/Reflect.h"
#include "platform/ui/Sprite.h"

namespace Zandro::Meta {

/// The leaderboard's column: how many rows, where the player's row sits, the gap between rows, the rank
/// rule and the medals, authored in Configs/Leaderboard/LeaderboardData.
class LeaderboardData {
public:
    int32_t slotCount = 7;                                         // rows built, the player's included; at least 2
    int32_t playerSlotIndex = 3;                                   // the player's row, once the player's rank is at least this
    float margin = 16.0f;                                          // layout units between rows
    Engine::Asset<Meta::LeaderboardRankData> LeaderboardRankData;  // named like its type, as authored
    std::vector<LeaderboardMedalData> leaderboardMedalDatas;

    /// The first medal whose ranges hold the rank, or none.
    Engine::Asset<Engine::Sprite> GetMedalByRank(int32_t _Rank) const;
    /// The rank rule and colours; the defaults when the asset is missing.
    const Meta::LeaderboardRankData& GetRankData() const;

    static void DescribeFields(Engine::TypeBuilder<LeaderboardData>& t);
};

}  // namespace Zandro::Meta
