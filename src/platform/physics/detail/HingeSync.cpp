// Hinges as 6-DoF spring constraints: the hinge turns about the frame's X axis (index 3), every
// other degree of freedom is locked, the limits and the spring act on that one axis.

#include <algorithm>
#include <cmath>

#include "platform/device/Log.h"
#include "platform/math/Mathf.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/PhysicsState.h"
#include "platform/scene/SceneNode.h"

namespace Engine::detail {

namespace {

constexpr int kHingeAxis = 3;   // rotational X in Bullet's numbering (0–2 are linear)
constexpr int kHingeAngle = 0;  // the same axis in getAngle's numbering
// Bullet's angle of frame B relative to frame A turns against Quat::AngleAxis; a test pins this.
// Every angle, limit and target passes through this one sign.
constexpr float kAngleSign = -1.0f;

float Radians(float degrees) { return degrees * Mathf::kDeg2Rad; }

}  // namespace

void PhysicsState::SyncHinges() {
    for (auto& proxy : hinges_) {
        HingeProxy& hinge = *proxy;
        const HingeJoint& joint = *hinge.component;
        BodyProxy* own = BodyOn(joint.Node());
        RigidBody* connectedBody = joint.connectedBody_.Get();
        BodyProxy* connected = connectedBody ? connectedBody->proxy_ : nullptr;
        if (hinge.constraint && (own != hinge.own || connected != hinge.connected)) DropHinge(hinge);
        if (!own && !hinge.warnedNoBody) {
            Log::Warning("hinge joint on " + joint.Node().Path() + " has no body on its node; it holds nothing");
            hinge.warnedNoBody = true;
        }
        // A connected body that exists but is not simulated yet is waited for; one that was
        // destroyed leaves the hinge anchored to the world.
        if (!own || !own->inWorld || (connectedBody && (!connected || !connected->inWorld)) || own == connected) continue;
        if (!hinge.constraint || hinge.rebuild) BuildHinge(hinge);

        btGeneric6DofSpring2Constraint& constraint = *hinge.constraint;
        const bool ownMoved = !SameBits(own->comOffset, hinge.ownCom);
        const bool connectedMoved = connected && !SameBits(connected->comOffset, hinge.connectedCom);
        if (ownMoved || connectedMoved) {
            // Frames live in the bodies' centre-of-mass frames, which slid with the new centres.
            btTransform frameA = constraint.getFrameOffsetA();
            btTransform frameB = constraint.getFrameOffsetB();
            frameB.setOrigin(frameB.getOrigin() + ToBullet(hinge.ownCom - own->comOffset));
            if (connected) frameA.setOrigin(frameA.getOrigin() + ToBullet(hinge.connectedCom - connected->comOffset));
            constraint.setFrames(frameA, frameB);
            hinge.ownCom = own->comOffset;
            if (connected) hinge.connectedCom = connected->comOffset;
        }
        if (hinge.settingsDirty) ApplyHingeSettings(hinge);
        // Bullet wakes what a moving kinematic body touches, not what it drags along by a joint.
        if (own->movedByNode || (connected && connected->movedByNode)) {
            own->body->activate();
            if (connected) connected->body->activate();
        }

        constraint.calculateTransforms();
        hinge.worldAxis = FromBullet(constraint.getAxis(kHingeAngle));
        const JointLimits& limits = joint.Limits();
        if (joint.UseLimits() && limits.bounciness > 0 && limits.bounceMinVelocity > 0) {
            // Slow arrivals at a limit do not bounce; speed is that of the body's centre.
            const btVector3 anchor = constraint.getCalculatedTransformA().getOrigin();
            const btVector3 toCentre = own->body->getWorldTransform().getOrigin() - anchor;
            const btVector3 axis = constraint.getAxis(kHingeAngle);
            const float arm = static_cast<float>((toCentre - axis * toCentre.dot(axis)).length());
            const float speed = std::fabs(HingeSpeed(hinge)) * Mathf::kDeg2Rad * arm;
            constraint.setBounce(kHingeAxis, speed < limits.bounceMinVelocity ? 0.0f : Mathf::Clamp01(limits.bounciness));
        }
    }
}

void PhysicsState::BuildHinge(HingeProxy& hinge) {
    DropHinge(hinge);
    const HingeJoint& joint = *hinge.component;
    const SceneNode& node = joint.Node();
    BodyProxy* own = BodyOn(node);
    RigidBody* connectedBody = joint.connectedBody_.Get();
    BodyProxy* connected = connectedBody ? connectedBody->proxy_ : nullptr;

    Vec3 axis = node.TransformDirection(joint.Axis()).Normalized();
    if (axis == Vec3::Zero()) axis = node.Right();
    const btTransform frameInWorld = MakeTransform(node.TransformPoint(joint.Anchor()), Quat::FromToRotation(Vec3::Right(), axis));
    btRigidBody& bodyB = *own->body;
    const btTransform frameInB = bodyB.getWorldTransform().inverse() * frameInWorld;
    if (connected) {
        const btTransform frameInA = connected->body->getWorldTransform().inverse() * frameInWorld;
        hinge.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*connected->body, bodyB, frameInA, frameInB, RO_XYZ);
    } else {
        hinge.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(bodyB, frameInB, RO_XYZ);
    }
    // Nothing to exclude against the world; between two bodies only if asked.
    bullet_.World().addConstraint(hinge.constraint.get(), connected && !joint.enableCollision_);
    hinge.own = own;
    hinge.connected = connected;
    hinge.ownCom = own->comOffset;
    hinge.connectedCom = connected ? connected->comOffset : Vec3::Zero();
    hinge.worldAxis = axis;
    hinge.rebuild = false;
    hinge.settingsDirty = true;
    bodyB.activate(true);
    if (connected) connected->body->activate(true);
}

void PhysicsState::ApplyHingeSettings(HingeProxy& hinge) {
    const HingeJoint& joint = *hinge.component;
    btGeneric6DofSpring2Constraint& constraint = *hinge.constraint;
    for (int i = 0; i < 3; ++i) constraint.setLimit(i, 0, 0);
    constraint.setLimit(4, 0, 0);
    constraint.setLimit(5, 0, 0);

    const JointLimits& limits = joint.Limits();
    if (joint.UseLimits()) {
        float lo = kAngleSign * Radians(limits.min);
        float hi = kAngleSign * Radians(limits.max);
        if (lo > hi) std::swap(lo, hi);
        constraint.setLimit(kHingeAxis, lo, hi);
        constraint.setBounce(kHingeAxis, Mathf::Clamp01(limits.bounciness));
    } else {
        constraint.setLimit(kHingeAxis, 1, -1);  // lower above upper: free
        constraint.setBounce(kHingeAxis, 0);
    }

    const JointSpring& spring = joint.Spring();
    constraint.enableSpring(kHingeAxis, joint.UseSpring());
    constraint.setStiffness(kHingeAxis, spring.spring, false);
    constraint.setDamping(kHingeAxis, spring.damper, false);
    constraint.setEquilibriumPoint(kHingeAxis, kAngleSign * Radians(spring.targetPosition));
    hinge.settingsDirty = false;
    hinge.own->body->activate(true);
    if (hinge.connected) hinge.connected->body->activate(true);
}

void PhysicsState::DropHinge(HingeProxy& hinge) {
    if (!hinge.constraint) return;
    bullet_.World().removeConstraint(hinge.constraint.get());
    hinge.constraint.reset();
    hinge.rebuild = true;
}

float PhysicsState::HingeAngle(HingeProxy& hinge) const {
    if (!hinge.constraint) return 0;
    hinge.constraint->calculateTransforms();
    return kAngleSign * static_cast<float>(hinge.constraint->getAngle(kHingeAngle)) * Mathf::kRad2Deg;
}

float PhysicsState::HingeSpeed(const HingeProxy& hinge) const {
    if (!hinge.constraint || !hinge.own) return 0;
    btVector3 relative = hinge.own->body->getAngularVelocity();
    if (hinge.connected) relative -= hinge.connected->body->getAngularVelocity();
    return static_cast<float>(relative.dot(ToBullet(hinge.worldAxis))) * Mathf::kRad2Deg;
}

}  // namespace Engine::detail
