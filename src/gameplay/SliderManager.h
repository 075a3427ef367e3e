#pragma once

#include "platform/object/Ref.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::GamePlay {

/// Holds a sliding body at or above a limit: whenever the body's node sinks below the limit point
/// (local heights under one parent), it is put back on the limit point, all three coordinates, and
/// comes to rest there.
class SliderManager : public Engine::Component {
public:
    Engine::Ref<Engine::RigidBody> body;        // the sliding body
    Engine::Ref<Engine::SceneNode> limitPoint;  // its lowest allowed place, a sibling of the body's node

    static void DescribeFields(Engine::TypeBuilder<SliderManager>& t);

protected:
    void OnFixedStep() override;
};

}  // namespace OrvekGames::GamePlay
