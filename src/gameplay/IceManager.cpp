/*
 * Freezes the character on contact, using canMakeIce as the latch: a hit clears it and the timed
 * task sets it again.
 */
#include "gameplay/IceManager.h"

#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"
#include "player/PlayerHitManager.h"
#include "player/PlayerManager.h"

namespace OrvekGames::GamePlay {

void IceManager::DescribeFields(Engine::TypeBuilder<IceManager>& t) {
    t.Field("iceTime", &IceManager::iceTime).Range(0, 3600).Field("canMakeIce", &IceManager::canMakeIce);
}

void IceManager::OnTriggerEnter(Engine::Collider& other) {
    if (!canMakeIce) return;
    const Player::PlayerHitManager* marker = other.Node().GetComponent<Player::PlayerHitManager>();
    Player::PlayerManager* player = marker ? marker->GetPlayerManager() : nullptr;
    if (!player) return;
    // Disarmed before the hit, so another body collider entering meanwhile cannot freeze the
    // character twice.
    canMakeIce = false;
    player->IceHit(iceTime);
    rearm = StartTask(WaitAndResset());
}

Engine::TimedTask IceManager::WaitAndResset() {
    // With iceTime 1.5 the wait is 1.8 seconds, 0.3 longer than the freeze.
    co_await Engine::WaitSeconds(iceTime * kRearmFactor);
    canMakeIce = true;
}

JELLY_COMPONENT(IceManager, "IceManager");

}  // namespace OrvekGames::GamePlay
