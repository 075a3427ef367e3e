/*
 * Credits a star to the character at the first body contact, then retires the pickup in steps. The
 * sphere cached at creation is switched off and the visible part hidden at once, while the node
 * lives on for the effect. The `taken` latch keeps the star from counting twice meanwhile.
 */
#include "gameplay/StarManager.h"

#include "gameplay/PickupContact.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "player/PlayerManager.h"

namespace OrvekGames::GamePlay {

void StarManager::DescribeFields(Engine::TypeBuilder<StarManager>& t) {
    t.Field("particle", &StarManager::particle).Field("star", &StarManager::star);
}

void StarManager::OnCreate() { trigger = Node().GetComponent<Engine::SphereCollider>(); }

void StarManager::OnTriggerEnter(Engine::Collider& other) {
    // Two body colliders may enter in the same physics step, after the trigger was switched off.
    if (taken) return;
    Player::PlayerManager* player = PickupContact::BodyOf(other);
    if (!player) return;
    taken = true;
    player->AddLevelStar();
    if (Engine::SphereCollider* sphere = trigger.Get()) sphere->SetEnabled(false);
    if (Engine::SceneNode* visible = star.Get()) visible->SetActive(false);
    // `particle` must not sit under `star`, which has just been deactivated and would hide the
    // effect too.
    if (Engine::ParticleEffect* effect = particle.Get()) effect->Play();
    GetScene().Destroy(Node(), kDestroyDelay);
}

JELLY_COMPONENT(StarManager, "StarManager");

}  // namespace OrvekGames::GamePlay
