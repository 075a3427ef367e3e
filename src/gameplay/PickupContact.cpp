/*
 * Sorts a touched collider by the components on its own node, testing for an arm tip first so that
 * a tip is refused even if it also carries a hit marker.
 */
#include "gameplay/PickupContact.h"

#include "platform/physics/Collider.h"
#include "platform/scene/SceneNode.h"
#include "player/PlayerHitManager.h"
#include "player/PointFollower.h"

namespace OrvekGames::GamePlay {

Player::PlayerManager* PickupContact::BodyOf(const Engine::Collider& other) {
    const Engine::SceneNode& node = other.Node();
    if (node.GetComponent<Player::PointFollower>()) return nullptr;
    const Player::PlayerHitManager* marker = node.GetComponent<Player::PlayerHitManager>();
    return marker ? marker->GetPlayerManager() : nullptr;
}

}  // namespace OrvekGames::GamePlay
