/*
 * Describes the ads tunable to the reflection layer and registers the config type by name.
 */
#include "config/AdsConfig.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::Ads {

void AdsConfig::DescribeFields(Engine::TypeBuilder<AdsConfig>& t) {
    t.Field("adsShowLevelsCount", &AdsConfig::adsShowLevelsCount);
}

JELLY_CONFIG(AdsConfig, "AdsConfig");

}  // namespace OrvekGames::Ads
