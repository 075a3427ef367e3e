#pragma once

#include <cstdint>

namespace OrvekGames::GamePlay {

/// The result of one attempt at a room; created with everything 0 when the room's game starts and
/// never stored.
struct LevelResult {
    bool win = false;
    int32_t gameTime = 0;  // whole seconds from the start of the room's game to its stop
    int32_t coins = 0;     // earned in the room (won rooms only)
    int32_t stars = 0;     // picked up in the room
    int32_t rescued = 0;   // 1 when the friend was reached
    int32_t killedEnemies = 0;
};

}  // namespace OrvekGames::GamePlay
