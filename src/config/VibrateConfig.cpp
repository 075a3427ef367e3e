/*
 * Binds the three vibration lengths to their asset names as authored, without enforcing any order
 * between light, default and strong.
 */
#include "config/VibrateConfig.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames {

void VibrateConfig::DescribeFields(Engine::TypeBuilder<VibrateConfig>& t) {
    t.Field("lightClicks", &VibrateConfig::lightClicks)
        .Field("defaultClicks", &VibrateConfig::defaultClicks)
        .Field("strongClicks", &VibrateConfig::strongClicks);
}

JELLY_CONFIG(VibrateConfig, "VibrateConfig");

}  // namespace OrvekGames
