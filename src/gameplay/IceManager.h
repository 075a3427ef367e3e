#pragma once

#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TimedTask.h"

namespace OrvekGames::GamePlay {

/// Ice that freezes the character when its body enters the ice's trigger. It acts on entry only,
/// then ignores every entry until it re-arms, 1.2 freeze lengths later.
class IceManager : public Engine::Component {
public:
    static constexpr float kRearmFactor = 1.2f;  // re-arm delay in freeze lengths

    float iceTime = 1.5f;    // seconds the character stays frozen
    bool canMakeIce = true;  // armed

    static void DescribeFields(Engine::TypeBuilder<IceManager>& t);

protected:
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::TimedTask WaitAndResset();

    Engine::TimedTask rearm;
};

}  // namespace OrvekGames::GamePlay
