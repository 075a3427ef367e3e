/*
 * Turns the distance between the wind's node and a collider into a push along the node's up axis,
 * for colliders whose node carries a PlayerHitManager.
 */
#include "gameplay/WindManager.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/PlayerHitManager.h"

namespace OrvekGames::GamePlay {

void WindManager::DescribeFields(Engine::TypeBuilder<WindManager>& t) {
    t.Field("maxForce", &WindManager::maxForce).Range(-10000, 10000).Field("valueCurve", &WindManager::valueCurve).Field("maxPivot", &WindManager::maxPivot);
}

float WindManager::ForceAt(float distance) const {
    const Engine::SceneNode* pivot = maxPivot.Get();
    const float reach = pivot ? Engine::Vec3::Distance(Node().Position(), pivot->Position()) : 0.0f;
    // Without a pivot, or with one on the wind's own node, there is no push and no division by
    // zero.
    if (!(reach > 0.0f)) return 0.0f;
    // With maxForce 20, a curve value of 0.5 gives 10, and 1.5 gives 30, cut to 20.
    return std::min(maxForce * valueCurve.Evaluate(distance / reach), maxForce);
}

void WindManager::OnTriggerStay(Engine::Collider& other) {
    Player::PlayerHitManager* marker = other.Node().GetComponent<Player::PlayerHitManager>();
    if (!marker) return;
    const float force = ForceAt(Engine::Vec3::Distance(Node().Position(), other.Node().Position()));
    marker->AddForce(Node().Up() * force);
}

JELLY_COMPONENT(WindManager, "WindManager");

}  // namespace OrvekGames::GamePlay
