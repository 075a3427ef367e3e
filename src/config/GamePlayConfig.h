#pragma once

#include <cstdint>

#include "platform/reflect/Reflect.h"

namespace OrvekGames {

/// Coin rewards of a won room, authored in Configs/GamePlayConfig.
class GamePlayConfig {
public:
    int32_t coinsForEnemy = 0;      // per enemy destroyed in a won room
    int32_t coinsForLevelPass = 0;  // for winning a room

    int32_t GetCoinsForEnemy() const { return coinsForEnemy; }
    int32_t GetCoinsForLevelPass() const { return coinsForLevelPass; }

    static void DescribeFields(Engine::TypeBuilder<GamePlayConfig>& t);
};

}  // namespace OrvekGames
