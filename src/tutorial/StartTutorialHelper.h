#pragma once

#include <string>
#include <vector>

#include "platform/math/Vec2.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::Tutorial {

/// Placed in a room, it names the room's tutorial targets (room 1: the friend; a bomb room: the mine,
/// then the wall to bomb), and the line the hint shows when play starts there, with a drag the hand
/// shows and the aim guide draws (none when zero).
class StartTutorialHelper : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneNode>> target;  // set in the editor
    std::string hint;                                    // empty: the hint's own line
    Engine::Vec2 demoDrag;                               // a drag direction as the input raises it

    const std::vector<Engine::Ref<Engine::SceneNode>>& GetTarget() const { return target; }

    static void DescribeFields(Engine::TypeBuilder<StartTutorialHelper>& t);
};

}  // namespace OrvekGames::Tutorial
