#pragma once

#include <cstdint>

#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace Engine {
class Scene;
}

namespace OrvekGames::Data {

/// What the next load of the game scene plays, carried across the reload on a node of its own (the
/// only game state that outlives a scene, and it lives no longer than the runtime). Resetting the
/// saved progress clears it with the save.
class NextLoad final : public Engine::Component {
public:
    /// The room chosen on the level-select panel (or restarted, or left for home); 0 means none.
    int32_t chosenRoom = 0;
    /// Restart room: the next scene skips the start screen and plays at once.
    bool playAtOnce = false;

    /// The scene's carrier, made on first use.
    static NextLoad& Of(Engine::Scene& scene);
    void Clear();

    static void DescribeFields(Engine::TypeBuilder<NextLoad>& t);
};

}  // namespace OrvekGames::Data
