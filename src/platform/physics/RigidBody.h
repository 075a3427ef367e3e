#pragma once

#include "platform/math/Vec3.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace Engine {

class PhysicsWorld;
namespace detail {
class PhysicsState;
struct BodyProxy;
}

/// How a push changes a body's velocity (Δt is the fixed step, m the mass).
enum class ForceMode {
    Force,          // Δv = F·Δt/m, in the next step (the default)
    Acceleration,   // Δv = a·Δt, whatever the mass
    Impulse,        // Δv = J/m, at once
    VelocityChange  // Δv = v, at once, whatever the mass
};

/// A simulated body. It gathers the colliders of its node and of child nodes without a body of
/// their own. A dynamic body moves its node after every fixed step; a kinematic one follows its
/// node, still pushing dynamic bodies and driving joints. Moving a dynamic body's node from code
/// moves the body there (its velocity is kept).
///
/// Forces pile up until the next fixed step and act in it only; impulses and velocity changes
/// act at once. Pushing, setting a velocity or moving the node wakes a sleeping body. Everything
/// acts only while the body is in the world (its node active, the component enabled).
class RigidBody final : public Component {
public:
    RigidBody() = default;
    ~RigidBody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    bool IsKinematic() const { return isKinematic_; }
    /// Switching to kinematic stops the body; switching back starts it from rest.
    void SetKinematic(bool kinematic);
    bool UsesGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    /// Linear drag: each step the velocity is divided by 1 + drag·Δt.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    /// Per-axis factors on linear and angular motion: 0 locks the axis.
    Vec3 LinearFactor() const { return linearFactor_; }
    void SetLinearFactor(Vec3 factor);
    Vec3 AngularFactor() const { return angularFactor_; }
    void SetAngularFactor(Vec3 factor);
    /// Holds the body to the plane of play: it moves in x and y and turns about z only.
    void LockToPlane();

    /// The centre of mass in the node's local space: computed from the colliders until it is
    /// set, then kept until ResetCenterOfMass.
    Vec3 CenterOfMass() const;
    void SetCenterOfMass(Vec3 local);
    void ResetCenterOfMass();
    Vec3 WorldCenterOfMass() const;

    /// Velocity of the centre of mass, world units per second.
    Vec3 LinearVelocity() const;
    void SetLinearVelocity(Vec3 velocity);
    /// Angular velocity in radians per second about world axes.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);

    /// True once the body has stayed below its sleep threshold for a while (and nothing woke it).
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    /// Mass-normalised kinetic energy under which the body counts as resting.
    float SleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float threshold) { sleepThreshold_ = threshold; }

    void ApplyForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Force plus the torque (worldPoint − centre of mass) × force.
    void ApplyForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void ApplyTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// A blast at `centre`: full strength at the centre fading linearly to nothing at `radius`
    /// (0: no fading), measured to the body's nearest collider point, pushing that point away
    /// from a centre lowered by `upwardModifier` so the body is also thrown upward.
    void ApplyExplosion(float strength, Vec3 centre, float radius, float upwardModifier = 0,
                        ForceMode mode = ForceMode::Force);

    static void DescribeFields(TypeBuilder<RigidBody>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class detail::PhysicsState;
    void LeaveWorld();
    bool InWorldAndDynamic();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    Vec3 linearFactor_ = {1, 1, 1};
    Vec3 angularFactor_ = {1, 1, 1};
    bool automaticCenterOfMass_ = true;
    Vec3 centerOfMass_;  // used when automaticCenterOfMass_ is false
    float sleepThreshold_ = 0.005f;

    PhysicsWorld* world_ = nullptr;
    detail::BodyProxy* proxy_ = nullptr;
};

}  // namespace Engine
