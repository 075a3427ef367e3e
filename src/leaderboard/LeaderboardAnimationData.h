#pragma once

#include <cstdint>

#include "platform/reflect/Reflect.h"

namespace Zandro::Meta {

/// The climb's timings, in seconds, authored in Configs/Leaderboard/LeaderboardAnimationData.
class LeaderboardAnimationData {
public:
    float playerUpScaleDuration = 0.2f;
    float playerUpScaleFactor = 1.1f;
    float playerDownScaleDuration = 0.4f;
    float duration = 4.0f;     // the whole scroll
    float waitingTime = 2.5f;  // the final board stays this long

    /// waitingTime in whole milliseconds, halves to even.
    int32_t WaitingTimeInMilliSeconds() const;

    static void DescribeFields(Engine::TypeBuilder<LeaderboardAnimationData>& t);
};

}  // namespace Zandro::Meta
