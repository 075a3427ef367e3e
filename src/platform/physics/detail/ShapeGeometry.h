#pragma once

// Plain geometry of collider shapes: scaled dimensions, closest points, containment, volume and
// inertia. No Bullet here, so components and the world share one definition of each shape.

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/physics/Collider.h"

namespace Engine {
class SceneNode;
}

namespace Engine::detail {

/// A shape's dimensions after the node's scale, in world units.
struct ShapeDims {
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    Vec3 halfExtents;       // box
    float radius = 0;       // sphere, capsule
    float halfSegment = 0;  // capsule: half the distance between the two cap centres
    int axis = 1;           // capsule
};

/// A shape placed in the world (or in any frame the caller chooses).
struct PosedShape {
    ShapeDims dims;
    Vec3 position;
    Quat rotation;
};

/// The smallest half size we build; thinner shapes make the solver unstable.
inline constexpr float kMinHalfSize = 0.001f;

ShapeDims ScaleShape(const ColliderShape& shape, Vec3 lossyScale);

/// The pose of `localPoint` of `node` in `ancestor`'s unscaled frame (the world when null),
/// with the node's rotation relative to that frame. `ancestor` must be the node or one of its
/// ancestors.
void PoseInAncestor(const SceneNode& node, const SceneNode* ancestor, Vec3 localPoint, Vec3& position,
                    Quat& rotation);

/// The collider as it stands in the world now, read from its node.
PosedShape WorldShapeOf(const Collider& collider);

/// The point of the shape nearest to `point` (the point itself when it lies inside).
Vec3 ClosestPoint(const PosedShape& shape, Vec3 point);
bool Contains(const PosedShape& shape, Vec3 point);
/// Same, for a point already in the shape's own frame.
bool ContainsLocal(const ShapeDims& dims, Vec3 localPoint);

/// Where a ray from `origin` along the unit `direction` (both in the shape's own frame) first
/// meets the surface, within `maxDistance`: the distance along the ray and the outward normal.
/// A ray that starts inside meets nothing.
bool RayHitLocal(const ShapeDims& dims, Vec3 origin, Vec3 direction, float maxDistance, float& distance, Vec3& normal);

float Volume(const ShapeDims& dims);
/// Principal moments of inertia of a solid shape of `mass`, about its centre, in its own frame.
Vec3 LocalInertia(const ShapeDims& dims, float mass);

}  // namespace Engine::detail
