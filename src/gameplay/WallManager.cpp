#include "gameplay/WallManager.h"

#include "platform/physics/RigidBody.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "player/PlayerManager.h"

namespace OrvekGames::GamePlay {

void WallManager::DescribeFields(Engine::TypeBuilder<WallManager>& t) {
    t.MostPerFile(32)  // a room's load and step grow with their number
        .Field("colliders", &WallManager::colliders)
        .Field("faceDistance", &WallManager::faceDistance);
}

void WallManager::OnCreate() {
    pieces.clear();
    for (Engine::RigidBody* piece : Node().GetComponentsInChildren<Engine::RigidBody>(true)) pieces.emplace_back(piece);
}

void WallManager::SetupBomb(Engine::Vec3 position, float force) {
    broken = true;
    Player::PlayerManager* player = GetScene().FindComponentOfType<Player::PlayerManager>();
    // Arm tips stuck to the wall go back to their arms before the wall comes apart under them.
    if (player) player->ReturnTipsFrom(Node());
    for (const Engine::Ref<Engine::Collider>& handle : colliders) {
        if (Engine::Collider* collider = handle.Get()) collider->SetEnabled(false);
    }
    for (const Engine::Ref<Engine::RigidBody>& handle : pieces) {
        Engine::RigidBody* piece = handle.Get();
        if (!piece) continue;
        piece->SetKinematic(false);
        piece->ApplyExplosion(force, position, kBlastRadius, kUpwardModifier, Engine::ForceMode::Impulse);
    }
    if (!player) return;
    player->BoomBomb();
    player->ReleaseArms();
    // The character's bodies as found when the room started (its arm tips are all home by now).
    for (const Engine::Ref<Engine::RigidBody>& handle : player->rigidbodies) {
        Engine::RigidBody* body = handle.Get();
        if (!body || body->IsKinematic()) continue;
        body->ApplyExplosion(force * kPlayerShare, position, kBlastRadius, kUpwardModifier, Engine::ForceMode::Impulse);
    }
}

JELLY_COMPONENT(WallManager, "WallManager");

}  // namespace OrvekGames::GamePlay
