#pragma once

#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace OrvekGames::GamePlay {

/// Spikes and the like: every body collider of the character touching the obstacle's trigger
/// loses `demage` health per second, with no cooldown. Arm tips touch it for free.
class ObstacleManager : public Engine::Component {
public:
    float demage = 0.5f;  // health lost per second of contact, per body collider

    static void DescribeFields(Engine::TypeBuilder<ObstacleManager>& t);

protected:
    void OnTriggerStay(Engine::Collider& other) override;
};

}  // namespace OrvekGames::GamePlay
