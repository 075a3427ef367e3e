#pragma once

#include "platform/object/Ref.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::Player {

/// Moves the centre of mass of the body on its node to a marker node (a direct child), so a body
/// hangs or tips the way it was authored to.
class CenterOfMassController : public Engine::Component {
public:
    Engine::Ref<Engine::SceneNode> centerOfMass;  // set in the editor

    static void DescribeFields(Engine::TypeBuilder<CenterOfMassController>& t);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Engine::Ref<Engine::RigidBody> body;
};

}  // namespace OrvekGames::Player
