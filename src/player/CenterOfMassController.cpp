/*
 * Applies the marker's position to the rigid body once at start, so moving the marker later has no
 * effect.
 */
#include "player/CenterOfMassController.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::Player {

void CenterOfMassController::DescribeFields(Engine::TypeBuilder<CenterOfMassController>& t) {
    t.Field("centerOfMass", &CenterOfMassController::centerOfMass);
}

void CenterOfMassController::OnCreate() { body = Node().GetComponent<Engine::RigidBody>(); }

void CenterOfMassController::OnStart() {
    Engine::RigidBody* rigidBody = body.Get();
    Engine::SceneNode* marker = centerOfMass.Get();
    // The local position is relative to the marker's parent, hence the need for a direct child.
    if (rigidBody && marker) rigidBody->SetCenterOfMass(marker->LocalPosition());
}

JELLY_COMPONENT(CenterOfMassController, "CenterOfMassController");

}  // namespace OrvekGames::Player
