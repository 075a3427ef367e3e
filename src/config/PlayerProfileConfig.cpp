/*
 * Binds the four profile defaults to the names used in the asset.
 */
#include "config/PlayerProfileConfig.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames {

void PlayerProfileConfig::DescribeFields(Engine::TypeBuilder<PlayerProfileConfig>& t) {
    // The strings must match the authored keys letter for letter, "startHealt" included; renaming
    // a member does not change its key.
    t.Field("startCoins", &PlayerProfileConfig::startCoins)
        .Field("startHealt", &PlayerProfileConfig::startHealt)
        .Field("maxEnergy", &PlayerProfileConfig::maxEnergy)
        .Field("damage", &PlayerProfileConfig::damage);
}

JELLY_CONFIG(PlayerProfileConfig, "PlayerProfileConfig");

}  // namespace OrvekGames
