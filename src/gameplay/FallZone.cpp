#include "gameplay/FallZone.h"

#include "gameplay/PickupContact.h"
#include "platform/core/Runtime.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/PlayerManager.h"

namespace OrvekGames::GamePlay {

void FallZone::DescribeFields(Engine::TypeBuilder<FallZone>& t) {
    t.Field("demage", &FallZone::demage).Field("interval", &FallZone::interval);
}

void FallZone::OnTriggerEnter(Engine::Collider& other) { Hurt(other); }

void FallZone::OnTriggerStay(Engine::Collider& other) { Hurt(other); }

void FallZone::Hurt(const Engine::Collider& other) {
    Player::PlayerManager* player = PickupContact::BodyOf(other);
    if (!player) return;
    // Every body collider reports every step; one hit per interval for the whole character.
    const double now = GetRuntime().Clock().Time();
    if (now < nextHitTime) return;
    nextHitTime = now + interval;
    player->EnemyHit(demage);
}

JELLY_COMPONENT(FallZone, "FallZone");

}  // namespace OrvekGames::GamePlay
