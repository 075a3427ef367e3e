#pragma once

#include "core/IManagersContainer.h"
#include "platform/math/Vec3.h"
#include "platform/object/Ref.h"
#include "platform/tasks/Signal.h"
#include "tutorial/ITutorialState.h"

namespace OrvekGames {
class GameConfig;
class ManagersContainer;
}  // namespace OrvekGames

namespace OrvekGames::Tutorial {

/// The base of the game's tutorial steps: keeps the configuration and the managers container it was
/// set up with and, when the step takes over the screen from the room's start, shows the
/// tutorial's visuals.
class StartTutorialState : public ITutorialState<GameConfig, IManagersContainer<GameConfig>> {
public:
    /// Raised by the step when the player has done what it shows.
    Engine::Signal<> OnStateComplited;

    Engine::SignalConnection SubscribeStateComplited(StateComplitedHandler handler) override;
    void UnsubscribeStateComplited(Engine::SignalConnection connection) override;

    /// Keeps both; a container that is not the game's managers container is kept as none.
    void Init(const GameConfig* gameConfig, IManagersContainer<GameConfig>* container) override;
    /// Shows the tutorial's visuals (the manager's `back` node) when the step takes over the screen
    /// from the room's start.
    void StartState() override;
    /// Steps that start say so; this base does not know and reports the call as an error.
    bool IsForceTutorial() override;
    bool IsReadyOnStart() override;

    const GameConfig* GetGameConfig() const { return gameConfig; }
    ManagersContainer* GetContainer() const;

protected:
    void ShowHand(Engine::Vec3 position) override;
    void HideHand() override;

private:
    const GameConfig* gameConfig = nullptr;
    Engine::Ref<ManagersContainer> container;
};

}  // namespace OrvekGames::Tutorial
