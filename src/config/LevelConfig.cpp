/*
 * Describes the rooms' look to the asset system: a fog colour and three resource paths held as
 * strings.
 */
#include "config/LevelConfig.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/scene/Template.h"

namespace OrvekGames {

void LevelConfig::DescribeFields(Engine::TypeBuilder<LevelConfig>& t) {
    // Each NamesResource applies to the Field just before it, so a new field must not come between
    // such a pair.
    t.Field("fogColor", &LevelConfig::fogColor)
        .Field("skybox", &LevelConfig::skybox)
        .NamesResource<Engine::Material>()
        .Field("water", &LevelConfig::water)
        .NamesResource<Engine::Material>()
        .Field("background", &LevelConfig::background)
        .NamesResource<Engine::Template>();
}

JELLY_CONFIG(LevelConfig, "LevelConfig");

}  // namespace OrvekGames
