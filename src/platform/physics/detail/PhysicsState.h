#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/physics/detail/BulletContext.h"
#include "platform/physics/detail/Proxies.h"
#include "platform/physics/detail/TriggerTracker.h"

namespace Engine {
class Collider;
class RigidBody;
class HingeJoint;
class SceneNode;
}  // namespace Engine

namespace Engine::detail {

/// The last rays cast while the debug view is on.
struct RayRecord {
    Vec3 from;
    Vec3 to;
    bool hit = false;
};

/// Everything behind a PhysicsWorld: the Bullet objects, the records of the components in the
/// world, and the bookkeeping that keeps nodes and bodies in step. Components change their
/// records only through the world; structural changes are applied lazily, before the next step
/// or query that needs them, so building a room costs one pass rather than one per component.
class PhysicsState {
public:
    PhysicsState();
    ~PhysicsState();
    PhysicsState(const PhysicsState&) = delete;
    PhysicsState& operator=(const PhysicsState&) = delete;

    // --- registration (PhysicsState.cpp)
    ColliderProxy& AddCollider(Collider& collider);
    void RemoveCollider(ColliderProxy& collider);
    /// Makes a spare shape (and object, where it will need one) for a collider not in the world
    /// yet, so that joining the world later builds nothing.
    void PrepareSpares(const Collider& collider);
    BodyProxy& AddBody(RigidBody& body);
    void RemoveBody(BodyProxy& body);
    HingeProxy& AddHinge(HingeJoint& hinge);
    void RemoveHinge(HingeProxy& hinge);
    bool StructureDirty() const { return structureDirty_; }
    void MarkColliderDirty(ColliderProxy& collider);
    void MarkBodyDirty(BodyProxy& body);
    void MarkMassDirty(BodyProxy& body);

    /// Applies pending structural changes: components that died without leaving, colliders
    /// that changed body, shape or trigger flag, compounds and masses. Cheap when nothing changed.
    void ApplyStructure();
    /// The body registered for a node, or null.
    BodyProxy* BodyOn(const SceneNode& node) const;

    // --- keeping nodes and bodies in step (BodySync.cpp)
    /// Before a step (and for queries): every collider's pose and scale, every body's node pose.
    void SyncFromScene();
    /// After a step: dynamic bodies move their nodes.
    void WriteBack();
    /// Drag, applied before the step as a velocity factor.
    void ApplyDrag(float dt);
    /// The engine's sleep test, after the step.
    void JudgeSleep(float dt);
    void SetGravity(Vec3 gravity);
    Vec3 Gravity() const { return gravity_; }
    /// Mass, inertia and flags of one body from its component and colliders.
    void ApplyMassProperties(BodyProxy& body);
    void ApplyGravity(BodyProxy& body);

    // --- hinges (HingeSync.cpp)
    void SyncHinges();
    /// The hinge angle in degrees, 0 before the joint is built.
    float HingeAngle(HingeProxy& hinge) const;
    float HingeSpeed(const HingeProxy& hinge) const;

    // --- access for queries, triggers and the debug view
    BulletContext& Bullet() { return bullet_; }
    const BulletContext& Bullet() const { return bullet_; }
    TriggerTracker& Triggers() { return triggers_; }
    /// Scratch list of the events being delivered (kept to reuse its storage).
    std::vector<TriggerEvent>& Delivering() { return delivering_; }
    const std::vector<std::unique_ptr<ColliderProxy>>& Colliders() const { return colliders_; }
    const std::vector<std::unique_ptr<BodyProxy>>& Bodies() const { return bodies_; }
    const std::vector<std::unique_ptr<HingeProxy>>& Hinges() const { return hinges_; }

    void RecordRay(Vec3 from, Vec3 to, bool hit);
    template <class F>
    void ForEachRay(F&& f) const {
        for (int i = 0; i < rayCount_; ++i) f(rays_[static_cast<size_t>(i)]);
    }
    void ClearRays() {
        rayCount_ = 0;
        rayNext_ = 0;
    }

private:
    // PhysicsState.cpp
    void ResolveOwners();
    /// Moves the collider to `owner`'s list (null: static), so a body's work walks only its own.
    void SetOwner(ColliderProxy& collider, BodyProxy* owner);
    void NoticeShapeChanges();
    void TakeOutOfWorld(BodyProxy& body);
    void RebuildCollider(ColliderProxy& collider);
    void RebuildBody(BodyProxy& body);
    void DropOwnObject(ColliderProxy& collider);
    /// Keeps the collider's shape for the next collider of the same dimensions.
    void KeepShape(ColliderProxy& collider);
    /// A spare shape of exactly these dimensions, or a new one.
    std::unique_ptr<btCollisionShape> TakeShape(const ShapeDims& dims);
    /// A collision object as new: a spare one made new in place, or a new one.
    std::unique_ptr<btCollisionObject> TakeObject();
    void DetachHingesOf(const BodyProxy& body);
    void ComputeCenterOfMass(BodyProxy& body);
    // BodySync.cpp
    void SyncBody(BodyProxy& body);
    void SyncSolidPart(ColliderProxy& collider, BodyProxy& body);
    void SyncOwnObject(ColliderProxy& collider);
    void SortWriteOrder();
    // HingeSync.cpp
    void BuildHinge(HingeProxy& hinge);
    void ApplyHingeSettings(HingeProxy& hinge);
    void DropHinge(HingeProxy& hinge);

    BulletContext bullet_;
    TriggerTracker triggers_;
    std::vector<TriggerEvent> delivering_;
    std::vector<std::unique_ptr<ColliderProxy>> colliders_;  // registration order
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    std::vector<std::unique_ptr<HingeProxy>> hinges_;
    std::unordered_map<const SceneNode*, BodyProxy*> bodyByNode_;  // lookups only, never walked
    size_t secondBodies_ = 0;                                      // bodies on a node that already had one (a content mistake)
    std::vector<BodyProxy*> writeOrder_;
    // What colliders leaving the world (switched off, rebuilt for a new body) leave behind, for
    // the next collider that needs one: switching a collider off and on builds nothing.
    struct SpareShape {
        ShapeDims dims;
        std::unique_ptr<btCollisionShape> shape;
    };
    std::vector<SpareShape> spareShapes_;
    std::vector<std::unique_ptr<btCollisionObject>> spareObjects_;
    Vec3 gravity_ = {0, -9.81f, 0};
    uint32_t nextSerial_ = 1;
    bool structureDirty_ = true;
    bool writeOrderDirty_ = true;

    static constexpr int kMaxRays = 64;
    std::array<RayRecord, kMaxRays> rays_{};
    int rayCount_ = 0;
    int rayNext_ = 0;
};

}  // namespace Engine::detail
