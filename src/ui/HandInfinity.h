#pragma once

#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace OrvekGames::UI {

/// The hint picture shown when play starts; it switches its own node off at the first press on the
/// game (a press the UI takes does not count).
class HandInfinity : public Engine::Component {
public:
    static void DescribeFields(Engine::TypeBuilder<HandInfinity>&) {}

protected:
    void OnUpdate() override;
};

}  // namespace OrvekGames::UI
