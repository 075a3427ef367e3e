/*
 * Registers a medal entry's rank ranges and sprite with reflection, each under its member's name.
 */
#include "leaderboard/LeaderboardMedalData.h"

namespace Zandro::Meta {

void LeaderboardMedalData::DescribeFields(Engine::TypeBuilder<LeaderboardMedalData>& t) {
    t.Field("ranges", &LeaderboardMedalData::ranges).Field("medalSprite", &LeaderboardMedalData::medalSprite);
}

}  // namespace Zandro::Meta
