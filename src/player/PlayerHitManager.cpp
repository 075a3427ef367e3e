/*
 * Registers two editor-set references and passes a push on to the rigid body, doing nothing when
 * no body is set.
 */
#include "player/PlayerHitManager.h"

#include "platform/reflect/TypeRegistry.h"
#include "player/PlayerManager.h"

namespace OrvekGames::Player {

void PlayerHitManager::DescribeFields(Engine::TypeBuilder<PlayerHitManager>& t) {
    t.Field("playerManager", &PlayerHitManager::playerManager).Field("body", &PlayerHitManager::body);
}

void PlayerHitManager::AddForce(Engine::Vec3 force) {
    if (Engine::RigidBody* rigidBody = body.Get()) rigidBody->ApplyForce(force);
}

JELLY_COMPONENT(PlayerHitManager, "PlayerHitManager");

}  // namespace OrvekGames::Player
