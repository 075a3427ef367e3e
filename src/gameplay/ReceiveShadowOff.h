#pragma once

#include "platform/scene/Component.h"

namespace OrvekGames::Optimization {

/// At start, stops every renderer active under its node (its own included) from receiving
/// shadows. Renderers added or activated later keep their own setting.
class ReceiveShadowOff : public Engine::Component {
protected:
    void OnStart() override;
};

}  // namespace OrvekGames::Optimization
