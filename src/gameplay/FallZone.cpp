#include "gameplay/FallZone.h"

#include "gameplay/PickupContact.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"
#include "player/PlayerManager.h"

namespace OrvekGames::GamePlay {

void FallZone::DescribeFields(Engine::TypeBuilder<FallZone>& t) {
    t.Field("demage", &FallZone::demage)
        .Range(0, 1000)
        .Field("interval", &FallZone::interval)
        .Range(0.01, 3600)
        .Field("viscosity", &FallZone::viscosity)
        .Range(0, 1000)
        .Field("splash", &FallZone::splash);
}

void FallZone::OnTriggerEnter(Engine::Collider& other) {
    if (!PickupContact::BodyOf(other)) return;
    Splash(other);
    Hurt(other);
}

void FallZone::OnTriggerStay(Engine::Collider& other) {
    if (!PickupContact::BodyOf(other)) return;
    Slow(other);
    Hurt(other);
}

void FallZone::Hurt(const Engine::Collider& other) {
    Player::PlayerManager* player = PickupContact::BodyOf(other);
    // Every body collider reports every step; one hit per interval for the whole character.
    const double now = GetRuntime().Clock().TimeExact();
    if (now < nextHitTime) return;
    nextHitTime = now + interval;
    player->EnemyHit(demage);
    player->TakeDamage();
}

void FallZone::Splash(const Engine::Collider& other) {
    const double now = GetRuntime().Clock().TimeExact();
    if (now < nextSplashTime) return;
    nextSplashTime = now + kSplashSpacing;
    if (Engine::ParticleEffect* effect = splash.Get()) {
        // At the surface, right where the body went in.
        float top = Node().Position().y;
        if (const auto* box = Node().GetComponent<Engine::BoxCollider>()) top += box->Size().y * 0.5f;
        const Engine::Vec3 at = other.Node().Position();
        effect->Node().SetPosition({at.x, top, at.z});
        effect->Emit(kSplashParticles);
    }
    PickupContact::BodyOf(other)->OnSplash.Raise();
}

// The goo is thick: each step it takes a share of the body's speed, so a fall turns into a slow sink.
void FallZone::Slow(const Engine::Collider& other) const {
    Engine::RigidBody* body = other.AttachedBody();
    if (!body || body->IsKinematic()) return;
    const float share = viscosity * GetRuntime().Clock().FixedDeltaTime();
    body->SetLinearVelocity(body->LinearVelocity() * (share < 1.0f ? 1.0f - share : 0.0f));
}

JELLY_COMPONENT(FallZone, "FallZone");

}  // namespace OrvekGames::GamePlay
