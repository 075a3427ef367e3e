#pragma once

#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace OrvekGames::Player {

/// Marks a surface that a shot prefers over every other: the first ray of a shot's fan that meets
/// it wins at once, however far the other hits are.
class PriJellyObject : public Engine::Component {
public:
    static void DescribeFields(Engine::TypeBuilder<PriJellyObject>& t);
};

}  // namespace OrvekGames::Player
