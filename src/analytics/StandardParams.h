#pragma once

#include <cstdint>

namespace OrvekGames::Analytics {

/// The game state attached to events. The owner of the analytics manager keeps `coins` and
/// `levelNumber` current; the finish and fail events set `levelTime`.
struct StandardParams {
    int32_t coins = 0;
    int32_t reward = 0;  // kept for the events that grant one; never sent
    int32_t levelNumber = 0;
    int32_t levelTime = 0;  // whole seconds the last room took
};

}  // namespace OrvekGames::Analytics
