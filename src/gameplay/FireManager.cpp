/*
 * A body collider entering the trigger burns its character once, and canMakeIce then blocks
 * further hits until the delayed task sets it again.
 */
#include "gameplay/FireManager.h"

#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"
#include "player/PlayerHitManager.h"
#include "player/PlayerManager.h"

namespace OrvekGames::GamePlay {

void FireManager::DescribeFields(Engine::TypeBuilder<FireManager>& t) {
    t.Field("fireTime", &FireManager::fireTime)
        .Range(0, 3600)
        .Field("demage", &FireManager::demage)
        .Range(0, 1000)
        .Field("canMakeIce", &FireManager::canMakeIce);
}

void FireManager::OnTriggerEnter(Engine::Collider& other) {
    if (!canMakeIce) return;
    const Player::PlayerHitManager* marker = other.Node().GetComponent<Player::PlayerHitManager>();
    Player::PlayerManager* player = marker ? marker->GetPlayerManager() : nullptr;
    // A collider without a marker or a character leaves the fire armed.
    if (!player) return;
    canMakeIce = false;
    player->FireHit(fireTime, demage);
    player->TakeDamage();  // the ouch and the buzz of catching fire
    rearm = StartTask(WaitAndResset());
}

Engine::TimedTask FireManager::WaitAndResset() {
    // With fireTime 1.5 the wait is 3.3 s; a body still inside by then must enter again to burn.
    co_await Engine::WaitSeconds(fireTime * kRearmFactor);
    canMakeIce = true;
}

JELLY_COMPONENT(FireManager, "FireManager");

}  // namespace OrvekGames::GamePlay
