/*
 * Registers an entry's rank ranges and its two colour pairs with reflection, each under its
 * member's name. Both pairs share the same ranges, so one entry serves the player's row and the
 * others.
 */
#include "leaderboard/LeaderboardRankColorData.h"

namespace Zandro::Meta {

void LeaderboardRankColorData::DescribeFields(Engine::TypeBuilder<LeaderboardRankColorData>& t) {
    t.Field("rankRanges", &LeaderboardRankColorData::rankRanges)
        .Field("backgroundColor", &LeaderboardRankColorData::backgroundColor)
        .Field("rankBackgroundColor", &LeaderboardRankColorData::rankBackgroundColor)
        .Field("playerBackgroundColor", &LeaderboardRankColorData::playerBackgroundColor)
        .Field("playerRankBackgroundColor", &LeaderboardRankColorData::playerRankBackgroundColor);
}

}  // namespace Zandro::Meta
