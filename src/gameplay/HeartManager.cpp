#include "gameplay/HeartManager.h"

#include "gameplay/PickupContact.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "player/PlayerManager.h"

namespace OrvekGames::GamePlay {

void HeartManager::DescribeFields(Engine::TypeBuilder<HeartManager>& t) { t.Field("value", &HeartManager::value).Range(0, 1000); }

void HeartManager::OnTriggerEnter(Engine::Collider& other) {
    Player::PlayerManager* player = PickupContact::BodyOf(other);
    if (!player) return;
    player->AddHeart(static_cast<float>(value));
    // Destroyed at once: a second body collider entering in the same step finds the heart gone.
    GetScene().Destroy(Node());
}

JELLY_COMPONENT(HeartManager, "HeartManager");

}  // namespace OrvekGames::GamePlay
