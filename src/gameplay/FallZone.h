#pragma once

#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace OrvekGames::GamePlay {

/// The bottom of a room's pit (sticky goo): the character's body loses `demage` health when it
/// falls in and again every `interval` seconds while it stays, so a fall costs health and lying
/// there loses the room. Arm tips dipping in cost nothing.
class FallZone : public Engine::Component {
public:
    float demage = 1.0f;    // health lost per hit
    float interval = 1.0f;  // seconds between hits while the body stays in

    static void DescribeFields(Engine::TypeBuilder<FallZone>& t);

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;

private:
    void Hurt(const Engine::Collider& other);

    double nextHitTime = 0.0;  // fixed-step time before which the body is not hurt again
};

}  // namespace OrvekGames::GamePlay
