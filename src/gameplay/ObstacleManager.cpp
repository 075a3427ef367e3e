/*
 * Wears the character's health down while its body stays in the trigger. Each contact is traced
 * from the collider's node through its hit marker to the player.
 */
#include "gameplay/ObstacleManager.h"

#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"
#include "player/PlayerHitManager.h"
#include "player/PlayerManager.h"
#include "player/PointFollower.h"

namespace OrvekGames::GamePlay {

void ObstacleManager::DescribeFields(Engine::TypeBuilder<ObstacleManager>& t) { t.Field("demage", &ObstacleManager::demage).Range(0, 1000); }

void ObstacleManager::OnTriggerStay(Engine::Collider& other) {
    const Engine::SceneNode& node = other.Node();
    // Arm tips are turned away before the marker is looked up, so they never cost health.
    if (node.GetComponent<Player::PointFollower>()) return;
    const Player::PlayerHitManager* marker = node.GetComponent<Player::PlayerHitManager>();
    Player::PlayerManager* player = marker ? marker->GetPlayerManager() : nullptr;
    if (!player) return;
    // Scaling by the fixed step turns a per-second rate into a per-step loss: 0.5 at a 0.02 second
    // step takes 0.01.
    player->EnemyHit(demage * GetRuntime().Clock().FixedDeltaTime());
    player->TakeDamage();
}

JELLY_COMPONENT(ObstacleManager, "ObstacleManager");

}  // namespace OrvekGames::GamePlay
