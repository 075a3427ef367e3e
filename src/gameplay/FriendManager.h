#pragma once

#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"

namespace OrvekGames::GamePlay {

/// The friend at a room's exit; reaching it wins the room.
///
/// Minimal form: only the arrival signal; the trigger, the "happy" animation and the call into the
/// player body are completed by the pickups work.
class FriendManager : public Engine::Component {
public:
    /// Raised when the player reaches the friend.
    Engine::Signal<> OnEnter;
};

}  // namespace OrvekGames::GamePlay
