#pragma once

#include <cstdint>
#include <functional>

#include "platform/scene/Component.h"

namespace OrvekGames {
class GameConfig;
}
namespace OrvekGames::Data {
class LevelData;
class PlayerData;
}  // namespace OrvekGames::Data

namespace OrvekGames::UI {

/// What the UI facade needs of the level-select panel.
class ILevelsPanelScreen : public Engine::Component {
public:
    /// Called when the player leaves the panel without choosing.
    std::function<void()> OnBack;

    /// Fills and opens the panel; `onLevelClicked` gets the chosen room number.
    virtual void Setup(const GameConfig& gameConfig, Data::LevelData& levelData, Data::PlayerData& playerData,
                       std::function<void(int32_t)> onLevelClicked) = 0;
    virtual void Close() = 0;

protected:
    ILevelsPanelScreen() = default;
};

}  // namespace OrvekGames::UI
