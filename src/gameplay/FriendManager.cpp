/*
 * Passes a character's entry on in a fixed order: the greeting animation, the character's own
 * handler, then the signal for outside listeners.
 */
#include "gameplay/FriendManager.h"

#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"
#include "player/PlayerManager.h"

namespace OrvekGames::GamePlay {

void FriendManager::DescribeFields(Engine::TypeBuilder<FriendManager>& t) {
    t.Field("animator", &FriendManager::animator);
}

void FriendManager::OnTriggerEnter(Engine::Collider& other) {
    // The search goes up the parents, so a collider on a child node of the character counts too.
    Player::PlayerManager* player = other.Node().GetComponentInParent<Player::PlayerManager>();
    if (!player) return;
    if (Engine::Animator* animation = animator.Get()) animation->SetTrigger(kHappyTrigger);
    player->HitFriend(*this);
    OnEnter.Raise();
}

JELLY_COMPONENT(FriendManager, "FriendManager");

}  // namespace OrvekGames::GamePlay
