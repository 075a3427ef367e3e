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
    /// "Show me": the next scene plays the room's shipped line as a ghost beside the player.
    bool showSolution = false;
    /// The room lost last and how many times in a row: the second loss offers "Show me".
    int32_t lostRoom = 0;
    int32_t lossesInRow = 0;

    /// Counts a loss of room `number` (a loss of another room starts the count again); returns the count.
    int32_t CountLoss(int32_t number);

    /// The scene's carrier, made on first use.
    static NextLoad& Of(Engine::Scene& scene);
    void Clear();

    static void DescribeFields(Engine::TypeBuilder<NextLoad>& t);
};

}  // namespace OrvekGames::Data
