/*
 * Makes the climb's timings readable from authored config and turns the closing pause from seconds
 * into whole milliseconds, the unit in which the leaderboard's climb waits.
 */
#include "leaderboard/LeaderboardAnimationData.h"

#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"

namespace Zandro::Meta {

void LeaderboardAnimationData::DescribeFields(Engine::TypeBuilder<LeaderboardAnimationData>& t) {
    t.Field("playerUpScaleDuration", &LeaderboardAnimationData::playerUpScaleDuration)
        .Field("playerUpScaleFactor", &LeaderboardAnimationData::playerUpScaleFactor)
        .Field("playerDownScaleDuration", &LeaderboardAnimationData::playerDownScaleDuration)
        .Field("duration", &LeaderboardAnimationData::duration)
        .Field("waitingTime", &LeaderboardAnimationData::waitingTime);
}

JELLY_CONFIG(LeaderboardAnimationData, "LeaderboardAnimationData");

int32_t LeaderboardAnimationData::WaitingTimeInMilliSeconds() const {
    // The default 2.5 seconds gives 2500; rounding, not truncating, absorbs small float errors.
    return Engine::Mathf::RoundToInt(waitingTime * 1000.0f);
}

}  // namespace Zandro::Meta
