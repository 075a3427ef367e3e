/*
 * Lists the fields of the level configuration under text names for the type registry.
 */
#include "core/LevelConfig.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames {

void LevelConfig::DescribeFields(Engine::TypeBuilder<LevelConfig>& t) {
    // Renaming a member leaves its text name here unchanged.
    t.Field("fogColor", &LevelConfig::fogColor)
        .Field("skybox", &LevelConfig::skybox)
        .Field("water", &LevelConfig::water)
        .Field("background", &LevelConfig::background);
}

JELLY_CONFIG(LevelConfig, "LevelConfig");

}  // namespace OrvekGames
