#pragma once

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/Animator.h"
#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"

namespace OrvekGames::GamePlay {

/// The friend at a room's exit; any part of the character reaching its trigger wins the room.
/// Every entry repeats the greeting (the referee ignores passes after the room has ended).
class FriendManager : public Engine::Component {
public:
    static constexpr const char* kHappyTrigger = "happy";

    Engine::Ref<Engine::Animator> animator;  // the friend's animations, with a "happy" trigger (set in the editor)

    /// Raised when the player reaches the friend.
    Engine::Signal<> OnEnter;

    static void DescribeFields(Engine::TypeBuilder<FriendManager>& t);

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace OrvekGames::GamePlay
