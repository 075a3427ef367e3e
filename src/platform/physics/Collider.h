#pragma once

#include "platform/math/Vec3.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace Engine {

class PhysicsWorld;
class RigidBody;
namespace detail {
class PhysicsState;
struct ColliderProxy;
}

/// The geometry a collider stands for, in its node's space before the node's scale.
struct ColliderShape {
    enum class Kind { Box,
                      Sphere,
                      Capsule };
    Kind kind = Kind::Box;
    Vec3 size = {1, 1, 1};  // box: full edge lengths
    float radius = 0.5f;    // sphere and capsule
    float height = 2.0f;    // capsule: end to end, caps included
    int axis = 1;           // capsule: 0 along X, 1 along Y, 2 along Z
};

/// Base of the box, sphere and capsule colliders. A collider with a body on its node, or on an
/// ancestor without a nearer body, moves with that body; one without any body is static.
/// A trigger reports overlaps instead of pushing back. Disabling the component (or
/// deactivating its node) takes it out of the world; its trigger pairs end without an exit.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// Offset of the shape's centre in the node's local space (scaled with the node).
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);

    /// The body this collider moves with, or null for a static collider.
    RigidBody* AttachedBody() const;
    /// The point of this collider nearest to `worldPoint`; the point itself when it lies inside.
    Vec3 ClosestPoint(Vec3 worldPoint) const;
    /// True when `worldPoint` lies inside this collider or on its surface.
    bool Contains(Vec3 worldPoint) const;

    /// The collider's geometry, unscaled.
    virtual ColliderShape Shape() const = 0;

    static void DescribeFields(TypeBuilder<Collider>& t);

protected:
    Collider() = default;

    void OnInstantiated() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Subclasses call this when a field of their geometry changes at run time.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class detail::PhysicsState;
    void LeaveWorld();

    bool isTrigger_ = false;
    Vec3 center_;

    PhysicsWorld* world_ = nullptr;           // set while the collider is in the world
    detail::ColliderProxy* proxy_ = nullptr;  // the world's record of it
};

}  // namespace Engine
