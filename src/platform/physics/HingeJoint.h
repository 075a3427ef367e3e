#pragma once

#include "platform/math/Vec3.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace Engine {

class PhysicsWorld;
class RigidBody;
namespace detail {
class PhysicsState;
struct HingeProxy;
}

/// How far a hinge may turn, in degrees from its rest pose.
struct JointLimits {
    float min = 0;                // degrees, −180 to 180
    float max = 0;                // degrees, −180 to 180
    float bounciness = 0;         // restitution at a limit, 0 to 1
    float bounceMinVelocity = 0;  // world units per second at the limit below which it does not bounce
    float contactDistance = 0;    // kept for content files; the simulation does not use it

    static void DescribeFields(TypeBuilder<JointLimits>& t);
};

/// A spring that turns a hinge toward a target angle: torque = spring·(target − angle) − damper·speed,
/// angles in radians.
struct JointSpring {
    float spring = 0;
    float damper = 0;
    float targetPosition = 0;  // degrees from the rest pose

    static void DescribeFields(TypeBuilder<JointSpring>& t);
};

/// A hinge between the body on this node and `connectedBody` (null: the world). The axis and
/// anchor are in this node's local space. The pose when the joint first takes part in a step is
/// its rest pose, angle 0; the angle is positive for a turn about the axis in our rotation sense
/// (the sense of Quat::AngleAxis).
class HingeJoint final : public Component {
public:
    HingeJoint() = default;
    ~HingeJoint() override;

    RigidBody* ConnectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(RigidBody* body);
    Vec3 Anchor() const { return anchor_; }
    void SetAnchor(Vec3 anchor);
    Vec3 Axis() const { return axis_; }
    void SetAxis(Vec3 axis);

    bool UseLimits() const { return useLimits_; }
    void SetUseLimits(bool useLimits);
    const JointLimits& Limits() const { return limits_; }
    void SetLimits(const JointLimits& limits);

    bool UseSpring() const { return useSpring_; }
    void SetUseSpring(bool useSpring);
    const JointSpring& Spring() const { return spring_; }
    void SetSpring(const JointSpring& spring);

    /// The current angle in degrees from the rest pose, 0 before the joint's first step.
    float Angle() const;
    /// The current turning speed about the axis, degrees per second.
    float AngularSpeed() const;

    static void DescribeFields(TypeBuilder<HingeJoint>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class detail::PhysicsState;
    void LeaveWorld();
    void SettingsChanged();
    void FramesChanged();

    Ref<RigidBody> connectedBody_;
    Vec3 anchor_;
    Vec3 axis_ = {1, 0, 0};
    bool useLimits_ = false;
    JointLimits limits_;
    bool useSpring_ = false;
    JointSpring spring_;
    bool enableCollision_ = false;  // whether the two hinged bodies collide with each other

    PhysicsWorld* world_ = nullptr;
    detail::HingeProxy* proxy_ = nullptr;
};

}  // namespace Engine
