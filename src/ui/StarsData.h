#pragma once

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/Image.h"

namespace OrvekGames::UI {

/// One star slot of a star row: the picture that fills and the slot's whole node.
struct StarsData {
    Engine::Ref<Engine::Image> image;        // fills from 0 to 1
    Engine::Ref<Engine::SceneNode> content;  // switched off when the room has fewer stars

    static void DescribeFields(Engine::TypeBuilder<StarsData>& t);
};

}  // namespace OrvekGames::UI
