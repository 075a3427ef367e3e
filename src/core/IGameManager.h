#pragma once

#include "platform/scene/Component.h"

namespace OrvekGames {

/// The base of the scene component that runs the game flow, over its configuration and its managers
/// container.
template <class Config, class Container>
class IGameManager : public Engine::Component {
protected:
    IGameManager() = default;
};

}  // namespace OrvekGames
