#pragma once

#include <vector>

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::Tutorial {

/// Placed in a room, it names the room's tutorial targets (room 1: the friend; a bomb room: the mine,
/// then the wall to bomb).
class StartTutorialHelper : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneNode>> target;  // set in the editor

    const std::vector<Engine::Ref<Engine::SceneNode>>& GetTarget() const { return target; }

    static void DescribeFields(Engine::TypeBuilder<StartTutorialHelper>& t);
};

}  // namespace OrvekGames::Tutorial
