#pragma once

#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"

namespace OrvekGames::GamePlay {

/// One patrolling enemy of a room.
///
/// Minimal form: only the destruction signal the referee watches; the patrol, damage, ragdoll and kid
/// figure are completed by the enemies work.
class EnemyManager : public Engine::Component {
public:
    /// Raised once, at the enemy's death.
    Engine::Signal<> OnDestroyed;
};

}  // namespace OrvekGames::GamePlay
