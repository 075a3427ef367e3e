/*
 * Ties a collider's life and settings to the physics world. Enabling registers it; disabling,
 * destroying and destruction all end in LeaveWorld, which acts only while world_ is set. Setters
 * store the new value before notifying the world, and outside the world they only store it.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/PhysicsState.h"
#include "platform/physics/detail/ShapeGeometry.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneServices.h"

namespace Engine {

// Takes the collider out before its memory goes, even if no disable or destroy callback ran.
Collider::~Collider() { LeaveWorld(); }

void Collider::DescribeFields(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger_).Field("center", &Collider::center_);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}

RigidBody* Collider::AttachedBody() const {
    if (world_) {
        world_->Prepare();
        // A record without an owner means a static collider, so null is returned without searching
        // the ancestors.
        if (proxy_) return proxy_->owner ? proxy_->owner->component : nullptr;
    }
    // Not simulated: the body it would join.
    for (const SceneNode* n = &Node(); n; n = n->Parent()) {
        // The nearest body wins: with one on the parent and another on the grandparent, the
        // parent's is returned.
        if (RigidBody* body = n->GetComponent<RigidBody>()) return body;
    }
    return nullptr;
}

Vec3 Collider::ClosestPoint(Vec3 worldPoint) const {
    return detail::ClosestPoint(detail::WorldShapeOf(*this), worldPoint);
}

bool Collider::Contains(Vec3 worldPoint) const { return detail::Contains(detail::WorldShapeOf(*this), worldPoint); }

void Collider::OnInstantiated() {
    // A collider placed switched off (a mine's blast, a wall's pieces) is switched on in play:
    // what it will need is made now.
    if (PhysicsWorld* physics = Services().physics) physics->PrepareCollider(*this);
}

void Collider::OnEnable() { Services().physics->AddCollider(*this); }

void Collider::OnDisable() { LeaveWorld(); }

void Collider::OnDestroy() { LeaveWorld(); }

void Collider::ShapeChanged() {
    if (world_) world_->ColliderChanged(*this);
}

void Collider::LeaveWorld() {
    if (world_) world_->RemoveCollider(*this);
}

}  // namespace Engine
