#pragma once

#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"

namespace OrvekGames::Tutorial {

/// A trigger that tells when the character's body enters it, for rooms that teach by place.
class TutorialCollider : public Engine::Component {
public:
    /// The character entered the trigger.
    Engine::Signal<> OnEnter;

    static void DescribeFields(Engine::TypeBuilder<TutorialCollider>& t);

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace OrvekGames::Tutorial
