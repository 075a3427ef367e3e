/*
 * Binds both coin rewards to their asset names; a win with 4 kills pays coinsForLevelPass + 4 *
 * coinsForEnemy, plus the time bonus.
 */
#include "config/GamePlayConfig.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames {

void GamePlayConfig::DescribeFields(Engine::TypeBuilder<GamePlayConfig>& t) {
    t.Field("coinsForEnemy", &GamePlayConfig::coinsForEnemy)
        .Field("coinsForLevelPass", &GamePlayConfig::coinsForLevelPass);
}

JELLY_CONFIG(GamePlayConfig, "GamePlayConfig");

}  // namespace OrvekGames
