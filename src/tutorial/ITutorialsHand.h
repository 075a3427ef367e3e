#pragma once

#include "platform/scene/Component.h"

namespace OrvekGames::Tutorial {

/// Marks the pointing-hand visual of the tutorial. The hand has no behaviour of its own.
class ITutorialsHand : public Engine::Component {
protected:
    ITutorialsHand() = default;
};

}  // namespace OrvekGames::Tutorial
