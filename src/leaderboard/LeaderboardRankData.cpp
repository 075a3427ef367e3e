/*
 * Registers the rank settings with reflection and picks a row's two colours from colorDatas. The
 * lookup asks the entries in order whether they hold the rank and takes one colour pair from the
 * first that does.
 */
#include "leaderboard/LeaderboardRankData.h"

#include "platform/reflect/TypeRegistry.h"

namespace Zandro::Meta {

void LeaderboardRankData::DescribeFields(Engine::TypeBuilder<LeaderboardRankData>& t) {
    t.Field("playerStartRank", &LeaderboardRankData::playerStartRank)
        .Field("minRankStep", &LeaderboardRankData::minRankStep)
        .Field("maxRankStep", &LeaderboardRankData::maxRankStep)
        .Field("maxScore", &LeaderboardRankData::maxScore)
        .Field("colorDatas", &LeaderboardRankData::colorDatas);
}

JELLY_CONFIG(LeaderboardRankData, "LeaderboardRankData");

LeaderboardBackgroundColors LeaderboardRankData::GetBackgroundColorsByRank(int32_t _Rank, bool _Player) const {
    // Order decides where ranges overlap: with (0, 3) listed before (0, 10), rank 2 takes the
    // first entry and rank 5 the second.
    for (const LeaderboardRankColorData& entry : colorDatas) {
        if (!entry.IsRankInRange(_Rank)) continue;
        return _Player ? LeaderboardBackgroundColors(entry.playerBackgroundColor, entry.playerRankBackgroundColor)
                       : LeaderboardBackgroundColors(entry.backgroundColor, entry.rankBackgroundColor);
    }
    const Engine::Rgba clear{0, 0, 0, 0};
    return LeaderboardBackgroundColors(clear, clear);
}

}  // namespace Zandro::Meta
