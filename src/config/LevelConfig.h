#pragma once

#include <string>

#include "platform/math/Rgba.h"
#include "platform/reflect/Reflect.h"

namespace OrvekGames {

/// The look of the rooms, authored in Configs/LevelConfig. Materials are named by resource path.
class LevelConfig {
public:
    Engine::Rgba fogColor;
    std::string skybox;  // material
    std::string water;   // material
    std::string background;

    virtual ~LevelConfig() = default;

    Engine::Rgba GetFogColor() const { return fogColor; }
    const std::string& GetSkybox() const { return skybox; }
    const std::string& GetWater() const { return water; }
    virtual const std::string& GetBackground() const { return background; }

    static void DescribeFields(Engine::TypeBuilder<LevelConfig>& t);
};

}  // namespace OrvekGames
