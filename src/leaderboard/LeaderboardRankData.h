#pragma once

#include <cstdint>
#include <vector>

#include "leaderboard/LeaderboardBackgroundColors.h"
#include "leaderboard/LeaderboardRankColorData.h"
#include "platform/reflect/Reflect.h"

namespace Zandro::Meta {

/// The rank rule (where a score aims, how far one showing climbs) and the row colours by rank, authored
/// in Configs/Leaderboard/LeaderboardRankData.
class LeaderboardRankData {
public:
    int32_t playerStartRank = 1000;  // the rank before the first showing, and where a score of 0 aims
    int32_t minRankStep = 1;
    int32_t maxRankStep = 50;
    int32_t maxScore = 100;  // the score that aims at rank 1
    std::vector<LeaderboardRankColorData> colorDatas;

    /// The first colour entry holding the rank, in the player's or the others' colours; transparent when
    /// none does.
    LeaderboardBackgroundColors GetBackgroundColorsByRank(int32_t _Rank, bool _Player) const;

    static void DescribeFields(Engine::TypeBuilder<LeaderboardRankData>& t);
};

}  // namespace Zandro::Meta
