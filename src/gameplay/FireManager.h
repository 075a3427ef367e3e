#pragma once

#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TimedTask.h"

namespace OrvekGames::GamePlay {

/// A fire that sets the character alight when its body enters the fire's trigger. It acts on entry
/// only, then ignores every entry until it re-arms, 2.2 burn lengths later.
class FireManager : public Engine::Component {
public:
    static constexpr float kRearmFactor = 2.2f;  // re-arm delay in burn lengths

    float fireTime = 1.5f;   // seconds the character burns
    float demage = 2.0f;     // health lost per second of burning
    bool canMakeIce = true;  // armed

    static void DescribeFields(Engine::TypeBuilder<FireManager>& t);

protected:
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::TimedTask WaitAndResset();

    Engine::TimedTask rearm;
};

}  // namespace OrvekGames::GamePlay
