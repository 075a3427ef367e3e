/*
 * Supplies the column's layout, medals and rank rule from authored config. Both lookups cope with
 * absent data: a rank that no medal covers gets an empty sprite, and an unset rank rule gets
 * default values.
 */
#include "leaderboard/LeaderboardData.h"

#include "platform/reflect/TypeRegistry.h"

namespace Zandro::Meta {

void LeaderboardData::DescribeFields(Engine::TypeBuilder<LeaderboardData>& t) {
    t.Field("slotCount", &LeaderboardData::slotCount)
        .Field("playerSlotIndex", &LeaderboardData::playerSlotIndex)
        .Field("margin", &LeaderboardData::margin)
        .Field("LeaderboardRankData", &LeaderboardData::LeaderboardRankData)
        .Field("leaderboardMedalDatas", &LeaderboardData::leaderboardMedalDatas);
}

JELLY_CONFIG(LeaderboardData, "LeaderboardData");

Engine::Asset<Engine::Sprite> LeaderboardData::GetMedalByRank(int32_t _Rank) const {
    // Where ranges overlap, the order of the list decides.
    for (const LeaderboardMedalData& medal : leaderboardMedalDatas) {
        if (medal.IsInRange(_Rank)) return medal.MedalSprite();
    }
    return {};
}

const Meta::LeaderboardRankData& LeaderboardData::GetRankData() const {
    // Static, so the returned reference outlives the call.
    static const Meta::LeaderboardRankData kDefaults;
    const Meta::LeaderboardRankData* data = LeaderboardRankData.Get();
    return data ? *data : kDefaults;
}

}  // namespace Zandro::Meta
