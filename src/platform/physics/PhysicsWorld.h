#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/object/Layers.h"
#include "platform/physics/DebugLine.h"
#include "platform/physics/RayHit.h"

namespace Engine {

class Collider;
class RigidBody;
class HingeJoint;
namespace detail {
class PhysicsState;
enum class TriggerPhase;
}

/// Whether one query sees trigger colliders.
enum class QueryTriggers {
    UseGlobal,  // as PhysicsWorld::QueriesHitTriggers says
    Ignore,
    Collide
};

/// The simulated world of bodies, colliders and joints of one runtime. The frame calls Step and
/// then DispatchTriggers once per fixed step; bodies, colliders and joints join and leave it
/// by themselves as their components are enabled and disabled.
///
/// Stepping is deterministic: the same scene built the same way and driven the same way gives
/// the same poses on the same build. Nothing here depends on a window.
class PhysicsWorld {
public:
    /// The longest ray a query casts; "infinite" rays stop here.
    static constexpr float kMaxRayDistance = 100000.0f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One fixed step: kinematic bodies and moved nodes are read from the scene, the world is
    /// simulated for `dt` seconds, dynamic bodies write their poses back, sleep is judged and the
    /// trigger overlaps of the new poses are gathered.
    void Step(float dt);
    /// Raises trigger enter / stay / exit for the overlaps the last Step gathered, on the
    /// components of both nodes, outside the simulation.
    void DispatchTriggers();

    /// The nearest collider on a ray from `origin` along `direction` (normalised here) within
    /// `maxDistance`, on a layer of `mask`. A collider the ray starts inside is not reported.
    /// Returns false, leaving `hit` untouched, when nothing is hit.
    bool Raycast(Vec3 origin, Vec3 direction, RayHit& hit, float maxDistance = kMaxRayDistance,
                 LayerMask mask = Layers::DefaultRaycastMask(), QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Same, when only whether something is hit matters.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kMaxRayDistance,
                 LayerMask mask = Layers::DefaultRaycastMask(), QueryTriggers triggers = QueryTriggers::UseGlobal);

    /// Whether queries see trigger colliders when they do not say (off unless switched on).
    bool QueriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);

    /// Brings colliders and kinematic bodies to their nodes' current poses now, for queries that
    /// must see changes made since the last step. Steps do this by themselves.
    void SyncTransforms();

    // --- debug view
    /// While on, rays are recorded and FillDebugLines has something to show.
    bool DebugViewEnabled() const { return debugView_; }
    void SetDebugViewEnabled(bool enabled);
    /// Appends the wireframes of every collider and the most recent rays to `out` (nothing when the
    /// view is off). Colours: static grey, dynamic green, sleeping blue, kinematic yellow, trigger
    /// magenta; rays red up to a hit, white when they hit nothing.
    void FillDebugLines(std::vector<DebugLine>& out);

    // --- counts, for tools and tests
    int BodyCount() const;
    int ColliderCount() const;
    /// A hash of every body's position, rotation and velocities, bit for bit: equal in two runs only
    /// when the simulations are identical.
    uint64_t StateHash() const;

private:
    friend class Collider;
    friend class RigidBody;
    friend class HingeJoint;

    /// Makes what the collider will need in the world ahead, as its room loads.
    void PrepareCollider(const Collider& collider);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void BodyChanged(RigidBody& body);
    void AddHinge(HingeJoint& hinge);
    void RemoveHinge(HingeJoint& hinge);
    void HingeChanged(HingeJoint& hinge, bool framesChanged);
    /// Takes out components that were destroyed without leaving yet.
    void PurgeDead();
    /// Pending structural changes, applied before a query reads the world.
    void Prepare();
    void DeliverTrigger(detail::TriggerPhase phase, Collider& self, Collider& other);

    std::unique_ptr<detail::PhysicsState> state_;
    bool queriesHitTriggers_ = false;
    bool debugView_ = false;
    int64_t stepCount_ = 0;
};

}  // namespace Engine
