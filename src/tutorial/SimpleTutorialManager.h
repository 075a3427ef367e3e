#pragma once

#include "core/IManagersContainer.h"
#include "tutorial/ITutorialManager.h"

namespace OrvekGames {
class GameConfig;
}

namespace OrvekGames::Tutorial {

/// The game's tutorial manager.
class SimpleTutorialManager final : public ITutorialManager<GameConfig, IManagersContainer<GameConfig>> {
public:
    static void DescribeFields(Engine::TypeBuilder<SimpleTutorialManager>& t);

    /// Destroys the tutorial's visuals and the manager's own node: nothing of the tutorial remains
    /// in the scene.
    void Hide() override;
};

}  // namespace OrvekGames::Tutorial
