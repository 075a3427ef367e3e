/*
 * Derives trigger enter, stay and exit events by comparing the pairs touching after this step with
 * those of the step before. Gather collects the pairs from Bullet's manifolds, sorts them by key,
 * merges them with previous_ and then makes them the new previous_. It should run once after each
 * step, and events not taken by the next call are discarded. Forget edits previous_ between steps,
 * so that a departed collider takes no part in the next comparison.
 */
#include "platform/physics/detail/TriggerTracker.h"

#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/physics/detail/Proxies.h"

namespace Engine::detail {

namespace {

ColliderProxy* ColliderOf(const btCollisionObject* object, int childIndex) {
    switch (object->getUserIndex()) {
        case kRoleCollider:
            return static_cast<ColliderProxy*>(object->getUserPointer());
        case kRoleBody: {
            auto* body = static_cast<BodyProxy*>(object->getUserPointer());
            // For a body the contact's child index selects the solid, which works because solids
            // has the compound's order. An index outside the list yields null, and Gather skips
            // the pair.
            if (childIndex < 0 || childIndex >= static_cast<int>(body->solids.size())) return nullptr;
            return body->solids[static_cast<size_t>(childIndex)];
        }
        default:
            return nullptr;
    }
}

bool IsTriggerObject(const btCollisionObject* object) {
    return object->getUserIndex() == kRoleCollider && static_cast<const ColliderProxy*>(object->getUserPointer())->isTrigger;
}

// A pair counts when one side is a trigger, at least one side moves with a body (kinematic
// counts), and the two do not belong to the same body.
bool Qualifies(const ColliderProxy& a, const ColliderProxy& b) {
    if (!a.isTrigger && !b.isTrigger) return false;
    if (!a.owner && !b.owner) return false;
    // At least one owner exists here, so a static side passes at once and two owned sides must
    // differ.
    return !a.owner || a.owner != b.owner;
}

}  // namespace

TriggerTracker::TriggerTracker() {
    // Room for a busy room's pairs up front, so that steps do not grow the lists.
    constexpr size_t kExpectedPairs = 128;
    previous_.reserve(kExpectedPairs);
    current_.reserve(kExpectedPairs);
    events_.reserve(kExpectedPairs);
}

void TriggerTracker::AddPair(ColliderProxy* a, ColliderProxy* b) {
    // Ordering by serial gives a pair one key whichever way Bullet reports it. Serials 7 and 3
    // become a = 3, b = 7 and the key 3 * 2^32 + 7.
    if (a->serial > b->serial) std::swap(a, b);
    current_.push_back({(static_cast<uint64_t>(a->serial) << 32) | b->serial, a, b});
}

void TriggerTracker::Gather(btCollisionDispatcher& dispatcher) {
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        if (!IsTriggerObject(object0) && !IsTriggerObject(object1)) continue;
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            // Manifolds can hold points that are still apart; a positive distance is a gap, not an
            // overlap. The first touching point settles the manifold.
            if (point.getDistance() > 0) continue;
            ColliderProxy* a = ColliderOf(object0, point.m_index0);
            ColliderProxy* b = ColliderOf(object1, point.m_index1);
            if (a && b && a != b && Qualifies(*a, *b)) AddPair(a, b);
            break;
        }
    }
    // One pair may come from several manifolds. Sorting brings its copies together, which unique
    // needs because it drops only neighbours.
    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    current_.erase(std::unique(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   current_.end());

    // Both lists are sorted by key: one merge walk gives every event in pair order.
    events_.clear();
    size_t p = 0;
    size_t c = 0;
    while (p < previous_.size() || c < current_.size()) {
        // The end checks come first so that neither list is read past its end. Previous pairs 1, 2
        // and current pairs 2, 3 give exit 1, stay 2, enter 3.
        if (c == current_.size() || (p < previous_.size() && previous_[p].key < current_[c].key)) {
            PushEvent(TriggerPhase::Exit, previous_[p++]);
        } else if (p == previous_.size() || current_[c].key < previous_[p].key) {
            PushEvent(TriggerPhase::Enter, current_[c++]);
        } else {
            PushEvent(TriggerPhase::Stay, current_[c++]);
            ++p;
        }
    }
    previous_.swap(current_);
}

void TriggerTracker::PushEvent(TriggerPhase phase, const Pair& pair) {
    // Events copy the component pointers and serials rather than the proxies, so reading them
    // later does not touch a proxy.
    events_.push_back({phase, pair.a->component, pair.a->serial, pair.b->component, pair.b->serial});
}

void TriggerTracker::Forget(const ColliderProxy& collider) {
    auto involves = [&collider](const Pair& pair) { return pair.a == &collider || pair.b == &collider; };
    // Removal keeps the sorted order that the merge in Gather depends on. current_ needs no
    // cleaning because Gather refills it, and events already pending stay.
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(), involves), previous_.end());
}

}  // namespace Engine::detail
