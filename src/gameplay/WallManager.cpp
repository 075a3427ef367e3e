#include "gameplay/WallManager.h"

#include "platform/physics/RigidBody.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "player/JellyManager.h"
#include "player/PlayerManager.h"
#include "player/PointFollower.h"

namespace OrvekGames::GamePlay {

void WallManager::DescribeFields(Engine::TypeBuilder<WallManager>& t) {
    t.MostPerFile(32)  // a room's load and step grow with their number
        .Field("colliders", &WallManager::colliders)
        .Field("faceDistance", &WallManager::faceDistance);
}

void WallManager::SetupBomb(Engine::Vec3 position, float force) {
    broken = true;
    // Arm tips stuck to the wall go back to their arms before the wall comes apart under them.
    for (Player::PointFollower* tip : Node().GetComponentsInChildren<Player::PointFollower>(true)) tip->SetStartParent();
    for (const Engine::Ref<Engine::Collider>& handle : colliders) {
        if (Engine::Collider* collider = handle.Get()) collider->SetEnabled(false);
    }
    for (Engine::RigidBody* piece : Node().GetComponentsInChildren<Engine::RigidBody>(true)) {
        piece->SetKinematic(false);
        piece->ApplyExplosion(force, position, kBlastRadius, kUpwardModifier, Engine::ForceMode::Impulse);
    }
    Player::PlayerManager* player = GetScene().FindComponentOfType<Player::PlayerManager>();
    if (!player) return;
    player->BoomBomb();
    for (Player::JellyManager* arm : player->Node().GetComponentsInChildren<Player::JellyManager>(true)) arm->RessetFollower();
    for (Engine::RigidBody* body : player->Node().GetComponentsInChildren<Engine::RigidBody>(true)) {
        if (body->IsKinematic()) continue;
        body->ApplyExplosion(force * kPlayerShare, position, kBlastRadius, kUpwardModifier, Engine::ForceMode::Impulse);
    }
}

JELLY_COMPONENT(WallManager, "WallManager");

}  // namespace OrvekGames::GamePlay
