#pragma once

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::GamePlay {

class ButtonManager;

/// One button of a gate and the lamp on the gate that lights when it is pressed.
struct DoorData {
    Engine::Ref<Engine::SceneNode> light;
    Engine::Ref<ButtonManager> button;

    static void DescribeFields(Engine::TypeBuilder<DoorData>& t);
};

}  // namespace OrvekGames::GamePlay
