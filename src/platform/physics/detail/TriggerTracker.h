#pragma once

#include <cstdint>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace Engine {
class Collider;
}

namespace Engine::detail {

struct ColliderProxy;

enum class TriggerPhase { Enter,
                          Stay,
                          Exit };

/// One callback due to both colliders of a pair. The serials tell whether each collider is
/// still the same registration when the event is delivered.
struct TriggerEvent {
    TriggerPhase phase;
    Collider* a;
    uint32_t serialA;
    Collider* b;
    uint32_t serialB;
};

/// The trigger pairs overlapping after each step, and the enter / stay / exit events that
/// follow from comparing them with the step before. Pairs are kept in registration order of
/// their colliders, so events come out in the same order on every run.
class TriggerTracker {
public:
    TriggerTracker();

    /// Reads the overlaps of the step just taken from the contact manifolds.
    void Gather(btCollisionDispatcher& dispatcher);
    /// Forgets every pair of a collider leaving the world: it gets no exit.
    void Forget(const ColliderProxy& collider);

    const std::vector<TriggerEvent>& Events() const { return events_; }
    /// Moves the pending events into `out` (emptied first), leaving none pending.
    void TakeEvents(std::vector<TriggerEvent>& out) {
        out.clear();
        out.swap(events_);
    }

private:
    struct Pair {
        uint64_t key;
        ColliderProxy* a;
        ColliderProxy* b;
    };
    void AddPair(ColliderProxy* a, ColliderProxy* b);
    void PushEvent(TriggerPhase phase, const Pair& pair);

    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    std::vector<TriggerEvent> events_;
};

}  // namespace Engine::detail
