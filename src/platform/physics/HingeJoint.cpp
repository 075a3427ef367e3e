/*
 * Keeps a hinge's settings and passes changes on while the joint is registered with a physics
 * world. Enabling adds it; disabling, destroying and the destructor all lead to LeaveWorld, where
 * a repeated call finds world_ null and does nothing. Setters for the connected body, anchor and
 * axis ask for a rebuild, while those for limits and spring only mark the settings as changed.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/PhysicsState.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneServices.h"

namespace Engine {

JELLY_COMPONENT(HingeJoint, "HingeJoint");

void JointLimits::DescribeFields(TypeBuilder<JointLimits>& t) {
    t.Field("min", &JointLimits::min)
        .Field("max", &JointLimits::max)
        .Field("bounciness", &JointLimits::bounciness)
        .Field("bounceMinVelocity", &JointLimits::bounceMinVelocity)
        .Field("contactDistance", &JointLimits::contactDistance);
}

void JointSpring::DescribeFields(TypeBuilder<JointSpring>& t) {
    t.Field("spring", &JointSpring::spring).Field("damper", &JointSpring::damper).Field("targetPosition", &JointSpring::targetPosition);
}

HingeJoint::~HingeJoint() { LeaveWorld(); }

void HingeJoint::DescribeFields(TypeBuilder<HingeJoint>& t) {
    t.Field("connectedBody", &HingeJoint::connectedBody_)
        .Field("anchor", &HingeJoint::anchor_)
        .Field("axis", &HingeJoint::axis_)
        .Field("useLimits", &HingeJoint::useLimits_)
        .Field("limits", &HingeJoint::limits_)
        .Field("useSpring", &HingeJoint::useSpring_)
        .Field("spring", &HingeJoint::spring_)
        .Field("enableCollision", &HingeJoint::enableCollision_);
}

void HingeJoint::OnEnable() { Services().physics->AddHinge(*this); }

void HingeJoint::OnDisable() { LeaveWorld(); }

void HingeJoint::OnDestroy() { LeaveWorld(); }

void HingeJoint::LeaveWorld() {
    if (world_) world_->RemoveHinge(*this);
}

void HingeJoint::SettingsChanged() {
    if (world_) world_->HingeChanged(*this, false);
}

// Passing true raises the proxy's rebuild flag instead of settingsDirty. It belongs to values that
// define where the joint sits, not how it behaves.
void HingeJoint::FramesChanged() {
    if (world_) world_->HingeChanged(*this, true);
}

void HingeJoint::SetConnectedBody(RigidBody* body) {
    // Held as a Ref, so ConnectedBody returns null once that body is destroyed. Passing null
    // empties the handle.
    connectedBody_ = Ref<RigidBody>(body);
    FramesChanged();
}

void HingeJoint::SetAnchor(Vec3 anchor) {
    anchor_ = anchor;
    FramesChanged();
}

void HingeJoint::SetAxis(Vec3 axis) {
    axis_ = axis;
    FramesChanged();
}

void HingeJoint::SetUseLimits(bool useLimits) {
    useLimits_ = useLimits;
    SettingsChanged();
}

void HingeJoint::SetLimits(const JointLimits& limits) {
    limits_ = limits;
    SettingsChanged();
}

void HingeJoint::SetUseSpring(bool useSpring) {
    useSpring_ = useSpring;
    SettingsChanged();
}

void HingeJoint::SetSpring(const JointSpring& spring) {
    spring_ = spring;
    SettingsChanged();
}

// The world sets and clears proxy_ and world_ together, so testing proxy_ is enough before going
// through world_.
float HingeJoint::Angle() const { return proxy_ ? world_->state_->HingeAngle(*proxy_) : 0.0f; }

float HingeJoint::AngularSpeed() const { return proxy_ ? world_->state_->HingeSpeed(*proxy_) : 0.0f; }

}  // namespace Engine
