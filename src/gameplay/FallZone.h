#pragma once

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"

namespace OrvekGames::GamePlay {

/// The bottom of a room's pit (sticky goo): the character's body loses `demage` health when it
/// falls in and again every `interval` seconds while it stays, so a fall costs health and lying
/// there loses the room. Every hit goes through the character's damage path (flash, sound,
/// vibration). The goo splashes where the body falls in and is thick: the body sinks slowly.
/// Arm tips dipping in cost nothing.
class FallZone : public Engine::Component {
public:
    static constexpr float kSplashSpacing = 0.5f;  // seconds: one splash per fall, not per collider
    static constexpr int kSplashParticles = 40;

    float demage = 1.0f;                         // health lost per hit
    float interval = 1.0f;                       // seconds between hits while the body stays in
    float viscosity = 4.0f;                      // share of a body's speed the goo takes away per second
    Engine::Ref<Engine::ParticleEffect> splash;  // optional: thrown up at the surface where the body falls in

    static void DescribeFields(Engine::TypeBuilder<FallZone>& t);

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;

private:
    void Hurt(const Engine::Collider& other);
    void Splash(const Engine::Collider& other);
    void Slow(const Engine::Collider& other) const;

    double nextHitTime = 0.0;     // fixed-step time before which the body is not hurt again
    double nextSplashTime = 0.0;  // fixed-step time before which no new splash is thrown
};

}  // namespace OrvekGames::GamePlay
