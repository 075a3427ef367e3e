/*
 * Turns a physics trigger into the OnEnter signal, raised on each entry by a collider whose node
 * carries a PlayerManager.
 */
#include "tutorial/TutorialCollider.h"

#include "platform/device/Log.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"
#include "player/PlayerManager.h"

namespace OrvekGames::Tutorial {

void TutorialCollider::DescribeFields(Engine::TypeBuilder<TutorialCollider>& /*t*/) {}

void TutorialCollider::OnTriggerEnter(Engine::Collider& other) {
    // Other bodies are ignored before the log line, so they leave no trace there.
    if (!other.Node().GetComponent<Player::PlayerManager>()) return;
    Engine::Log::Warning("TutorialCollider entered by " + other.Node().Path());
    OnEnter.Raise();
}

JELLY_COMPONENT(TutorialCollider, "TutorialCollider");

}  // namespace OrvekGames::Tutorial
