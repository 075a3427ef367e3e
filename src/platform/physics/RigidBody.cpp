/*
 * Keeps a body's settings in fields and, while it has a proxy in a physics world, passes changes
 * on to Bullet, either at once or by marking the mass for a later recompute. Enabling the
 * component registers it with the world, while disabling or destroying it takes it out. Pushes and
 * velocity setters first go through InWorldAndDynamic, which brings the world up to date and turns
 * away kinematic or absent bodies. They then change the Bullet body and wake it.
 */
#include "platform/physics/RigidBody.h"

#include <cmath>
#include <limits>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/PhysicsState.h"
#include "platform/physics/detail/ShapeGeometry.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneServices.h"

namespace Engine {

JELLY_COMPONENT(RigidBody, "RigidBody");

using detail::FromBullet;
using detail::ToBullet;

// The proxy points back at this component, so the world has to let go of it before it dies.
RigidBody::~RigidBody() { LeaveWorld(); }

void RigidBody::DescribeFields(TypeBuilder<RigidBody>& t) {
    // world_ and proxy_ are left out because they describe the current registration, not a
    // setting.
    t.Field("mass", &RigidBody::mass_)
        .Field("drag", &RigidBody::drag_)
        .Field("angularDrag", &RigidBody::angularDrag_)
        .Field("useGravity", &RigidBody::useGravity_)
        .Field("isKinematic", &RigidBody::isKinematic_)
        .Field("linearFactor", &RigidBody::linearFactor_)
        .Field("angularFactor", &RigidBody::angularFactor_)
        .Field("automaticCenterOfMass", &RigidBody::automaticCenterOfMass_)
        .Field("centerOfMass", &RigidBody::centerOfMass_)
        .Field("sleepThreshold", &RigidBody::sleepThreshold_);
}

void RigidBody::OnEnable() { Services().physics->AddBody(*this); }

void RigidBody::OnDisable() { LeaveWorld(); }

void RigidBody::OnDestroy() { LeaveWorld(); }

void RigidBody::LeaveWorld() {
    // world_ is null for a body that was never enabled, and the destructor comes through here for
    // those too.
    if (world_) world_->RemoveBody(*this);
}

// --- settings

void RigidBody::SetMass(float mass) {
    mass_ = mass;
    // Only marked here: SyncBody runs ApplyMassProperties on a dirty body, so several changes in a
    // row can share one recompute.
    if (proxy_) world_->state_->MarkMassDirty(*proxy_);
}

void RigidBody::SetKinematic(bool kinematic) {
    // Without this return, setting the same value again would stop a moving body.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (!proxy_) return;
    // Either way the body starts still: a kinematic one follows its node from here, a dynamic
    // one starts falling from rest.
    btRigidBody& rb = *proxy_->body;
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    // Forces already piled up would otherwise act in the next step and spoil the start from rest.
    rb.clearForces();
    proxy_->sleepTimer = 0;
    proxy_->wasSleeping = false;
    world_->BodyChanged(*this);
}

void RigidBody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    if (!proxy_) return;
    world_->state_->ApplyGravity(*proxy_);
    // A sleeping body is left out of the simulation, so it would hang in place after gravity is
    // switched on.
    WakeUp();
}

// Nothing to pass on: ApplyDrag reads both drag values from the component in each step.
void RigidBody::SetDrag(float drag) { drag_ = drag; }

void RigidBody::SetAngularDrag(float angularDrag) { angularDrag_ = angularDrag; }

void RigidBody::SetLinearFactor(Vec3 factor) {
    linearFactor_ = factor;
    if (proxy_) proxy_->body->setLinearFactor(ToBullet(factor));
}

void RigidBody::SetAngularFactor(Vec3 factor) {
    angularFactor_ = factor;
    if (proxy_) proxy_->body->setAngularFactor(ToBullet(factor));
}

void RigidBody::LockToPlane() {
    SetLinearFactor({1, 1, 0});
    SetAngularFactor({0, 0, 1});
}

// --- centre of mass

Vec3 RigidBody::CenterOfMass() const {
    // Pending collider or mass changes must be worked in first, or comOffset would be out of date.
    if (world_) world_->Prepare();
    // Without a proxy there is no computed offset, so an automatic centre reads as the node's
    // origin.
    if (!proxy_) return automaticCenterOfMass_ ? Vec3::Zero() : centerOfMass_;
    const Vec3 scale = Node().LossyScale();
    // comOffset already includes the node's scale, so dividing gives local units: an offset of 3
    // at scale 2 reads as 1.5. An axis scaled to zero gives 0 instead of a division by zero.
    auto divide = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    const Vec3& c = proxy_->comOffset;
    return {divide(c.x, scale.x), divide(c.y, scale.y), divide(c.z, scale.z)};
}

void RigidBody::SetCenterOfMass(Vec3 local) {
    automaticCenterOfMass_ = false;
    centerOfMass_ = local;
    if (proxy_) world_->state_->MarkMassDirty(*proxy_);
}

void RigidBody::ResetCenterOfMass() {
    automaticCenterOfMass_ = true;
    if (proxy_) world_->state_->MarkMassDirty(*proxy_);
}

Vec3 RigidBody::WorldCenterOfMass() const {
    if (world_) world_->Prepare();
    const SceneNode& node = Node();
    if (!proxy_) return node.TransformPoint(CenterOfMass());
    // Only rotation and position are applied because the scale is already in comOffset;
    // TransformPoint would apply it twice.
    return node.Position() + node.Rotation() * proxy_->comOffset;
}

// --- velocity and sleep

Vec3 RigidBody::LinearVelocity() const { return proxy_ ? FromBullet(proxy_->body->getLinearVelocity()) : Vec3::Zero(); }

void RigidBody::SetLinearVelocity(Vec3 velocity) {
    // No field stores a velocity, so one set while the body is outside the world or kinematic is
    // dropped, not kept for later.
    if (!InWorldAndDynamic()) return;
    proxy_->body->setLinearVelocity(ToBullet(velocity));
    WakeUp();
}

Vec3 RigidBody::AngularVelocity() const { return proxy_ ? FromBullet(proxy_->body->getAngularVelocity()) : Vec3::Zero(); }

void RigidBody::SetAngularVelocity(Vec3 velocity) {
    if (!InWorldAndDynamic()) return;
    proxy_->body->setAngularVelocity(ToBullet(velocity));
    WakeUp();
}

bool RigidBody::IsSleeping() const {
    // A body that has only asked to sleep (WANTS_DEACTIVATION) still counts as awake until its
    // whole island sleeps.
    return proxy_ && !isKinematic_ && proxy_->body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::Sleep() {
    if (!proxy_ || isKinematic_) return;
    btRigidBody& rb = *proxy_->body;
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    // The plain setActivationState ignores the request in some states, such as
    // DISABLE_DEACTIVATION; the forced call does not.
    rb.forceActivationState(ISLAND_SLEEPING);
    // Lets JudgeSleep notice a later wake by contact and restart the wait.
    proxy_->wasSleeping = true;
}

void RigidBody::WakeUp() {
    if (!proxy_ || isKinematic_) return;
    proxy_->body->activate(true);
    // With the old timer kept, a slow body could ask to sleep again in the very next step.
    proxy_->sleepTimer = 0;
    proxy_->wasSleeping = false;
}

// --- pushes

bool RigidBody::InWorldAndDynamic() {
    // Mass, inertia and the compound must be current before velocities are changed.
    if (world_) world_->Prepare();
    return proxy_ && !isKinematic_;
}

void RigidBody::ApplyForce(Vec3 force, ForceMode mode) {
    if (!InWorldAndDynamic()) return;
    btRigidBody& rb = *proxy_->body;
    const btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force: rb.applyCentralForce(f); break;
        // Bullet divides by the mass, so multiplying first cancels it: mass 2 and acceleration 3
        // give force 6, which is again 3 per second.
        case ForceMode::Acceleration: rb.applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: rb.applyCentralImpulse(f * mass_); break;
    }
    WakeUp();
}

void RigidBody::ApplyForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!InWorldAndDynamic()) return;
    btRigidBody& rb = *proxy_->body;
    const btVector3 f = ToBullet(force);
    // Bullet wants the arm from the centre of mass in world axes. A force (0, 10, 0) applied 2
    // units along x from it adds a torque of 20 about z.
    const btVector3 arm = ToBullet(worldPoint - WorldCenterOfMass());
    switch (mode) {
        case ForceMode::Force: rb.applyForce(f, arm); break;
        case ForceMode::Acceleration: rb.applyForce(f * mass_, arm); break;
        case ForceMode::Impulse: rb.applyImpulse(f, arm); break;
        case ForceMode::VelocityChange: rb.applyImpulse(f * mass_, arm); break;
    }
    WakeUp();
}

void RigidBody::ApplyTorque(Vec3 torque, ForceMode mode) {
    if (!InWorldAndDynamic()) return;
    btRigidBody& rb = *proxy_->body;
    const btVector3 t = ToBullet(torque);
    // Mass-independent modes turn an angular acceleration into a torque with the world inertia.
    auto throughInertia = [&rb, this](const btVector3& v) {
        // Read from right to left: turn v into body axes, multiply each axis by its inertia, turn
        // back. Bullet's inverse inertia then cancels this, leaving v as the change. Unrotated,
        // inertia (1, 2, 4) and v (0, 0, 3) give (0, 0, 12).
        const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
        return basis.scaled(ToBullet(proxy_->inertia)) * basis.transpose() * v;
    };
    switch (mode) {
        case ForceMode::Force: rb.applyTorque(t); break;
        case ForceMode::Acceleration: rb.applyTorque(throughInertia(t)); break;
        case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: rb.applyTorqueImpulse(throughInertia(t)); break;
    }
    WakeUp();
}

void RigidBody::ApplyExplosion(float strength, Vec3 centre, float radius, float upwardModifier, ForceMode mode) {
    if (!InWorldAndDynamic()) return;
    // The blast meets the body at its collider point nearest the centre; a centre inside the
    // body (or a body without colliders) takes the centre of mass instead.
    const Vec3 centreOfMass = WorldCenterOfMass();
    Vec3 point = centreOfMass;
    float nearest = std::numeric_limits<float>::infinity();
    for (const detail::ColliderProxy* solid : proxy_->solids) {
        const detail::PosedShape shape = detail::WorldShapeOf(*solid->component);
        // One collider holding the centre settles it, even if an earlier one had already offered a
        // nearer point.
        if (detail::Contains(shape, centre)) {
            point = centreOfMass;
            break;
        }
        const Vec3 candidate = detail::ClosestPoint(shape, centre);
        const float d = Vec3::Distance(candidate, centre);
        if (d < nearest) {
            nearest = d;
            point = candidate;
        }
    }
    const float distance = Vec3::Distance(point, centre);
    // A radius of zero or less means unlimited reach at full strength. With the blast inside the
    // body, the distance runs to the centre of mass and may still exceed a small radius.
    if (radius > 0 && distance > radius) return;
    // Strength 100, radius 10 and distance 4 give a falloff of 0.6, so a push of 60.
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // Only the direction uses the lowered centre; the reach is measured from the real one.
    const Vec3 direction = (point - (centre - Vec3::Up() * upwardModifier)).Normalized();
    // Pushing at the point, not the centre of mass, lets the blast spin the body too. For a point
    // at (1, 0, 0), a blast at the origin and upwardModifier 1, the direction is (1, 1, 0)
    // normalised, halfway between sideways and up.
    ApplyForceAtPosition(direction * (strength * falloff), point, mode);
}

}  // namespace Engine
