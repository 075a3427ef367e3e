/*
 * Turns collider shapes and node scales into plain dimensions, and answers geometric questions
 * about them. ScaleShape makes the ShapeDims that the other functions take, and PoseInAncestor
 * supplies the frame, so WorldShapeOf joins the two for a collider. Point queries move the point
 * into the shape's own frame, where the shape is centred at the origin, and work there; ray
 * queries expect a ray already in that frame. Nothing is cached, so a result holds only until the
 * node or shape changes.
 */
#include "platform/physics/detail/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/scene/SceneNode.h"

namespace Engine::detail {

namespace {

// Mirroring by a negative scale does not change a size, so only magnitudes are used.
Vec3 AbsScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

float MaxComponent(Vec3 v) { return std::max(v.x, std::max(v.y, v.z)); }

// An axis other than 0 or 2 falls back to up, which is also the default in ShapeDims.
Vec3 AxisVector(int axis) {
    if (axis == 0) return Vec3::Right();
    if (axis == 2) return Vec3::Forward();
    return Vec3::Up();
}

// The capsule's core segment point nearest to `local`, in the capsule's frame.
Vec3 NearestOnSegment(const ShapeDims& dims, Vec3 local) {
    Vec3 axis = AxisVector(dims.axis);
    float t = Mathf::Clamp(Vec3::Dot(local, axis), -dims.halfSegment, dims.halfSegment);
    return axis * t;
}

// Points inside come back unchanged and points outside are pulled onto the surface. The comparison
// with the radius comes before the division, so a point exactly at the centre never divides by
// zero.
Vec3 ClosestLocal(const ShapeDims& dims, Vec3 local) {
    switch (dims.kind) {
        case ColliderShape::Kind::Box: {
            const Vec3& h = dims.halfExtents;
            return {Mathf::Clamp(local.x, -h.x, h.x), Mathf::Clamp(local.y, -h.y, h.y), Mathf::Clamp(local.z, -h.z, h.z)};
        }
        case ColliderShape::Kind::Sphere: {
            float d = local.Magnitude();
            return d <= dims.radius ? local : local * (dims.radius / d);
        }
        case ColliderShape::Kind::Capsule: {
            Vec3 core = NearestOnSegment(dims, local);
            Vec3 out = local - core;
            float d = out.Magnitude();
            return d <= dims.radius ? local : core + out * (dims.radius / d);
        }
    }
    return local;
}

}  // namespace

ShapeDims ScaleShape(const ColliderShape& shape, Vec3 lossyScale) {
    const Vec3 s = AbsScale(lossyScale);
    ShapeDims dims;
    dims.kind = shape.kind;
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            // Size (2, 1, 0) under scale (1, -3, 1) gives half extents (1, 1.5, 0), and the floor
            // below lifts the last to 0.001.
            Vec3 h = Vec3::Scale(AbsScale(shape.size), s) * 0.5f;
            dims.halfExtents = Vec3::Max(h, {kMinHalfSize, kMinHalfSize, kMinHalfSize});
            break;
        }
        case ColliderShape::Kind::Sphere:
            // A sphere cannot become an ellipsoid, so the largest scale component sets its radius.
            dims.radius = std::max(std::fabs(shape.radius) * MaxComponent(s), kMinHalfSize);
            break;
        case ColliderShape::Kind::Capsule: {
            const int axis = Mathf::Clamp(shape.axis, 0, 2);
            // The radius follows the larger scale of the two directions across the axis; the scale
            // along the axis affects only the length.
            float across = 0;
            for (int i = 0; i < 3; ++i) {
                if (i != axis) across = std::max(across, s[i]);
            }
            dims.axis = axis;
            dims.radius = std::max(std::fabs(shape.radius) * across, kMinHalfSize);
            // The height includes both caps. Height 2 and radius 0.5 with scale 2 along the axis
            // and 1 across give 2 - 0.5 = 1.5. A height shorter than the diameter gives 0, and the
            // capsule becomes a sphere.
            dims.halfSegment = std::max(0.0f, std::fabs(shape.height) * s[axis] * 0.5f - dims.radius);
            break;
        }
    }
    return dims;
}

void PoseInAncestor(const SceneNode& node, const SceneNode* ancestor, Vec3 localPoint, Vec3& position,
                    Quat& rotation) {
    Vec3 p = localPoint;
    Quat q = Quat::Identity();
    // Each step carries the point from a node's space into its parent's by scaling, then rotating,
    // then translating; another order would misplace children of scaled nodes. The rotation
    // gathers parents on the left. When the ancestor is the node itself the loop does not run, and
    // the rotation stays identity.
    for (const SceneNode* n = &node; n && n != ancestor; n = n->Parent()) {
        p = n->LocalPosition() + n->LocalRotation() * Vec3::Scale(n->LocalScale(), p);
        q = n->LocalRotation() * q;
    }
    // The chain stopped at the ancestor's local (scaled) space; bodies work in unscaled frames.
    if (ancestor) p = Vec3::Scale(ancestor->LossyScale(), p);
    position = p;
    rotation = q;
}

PosedShape WorldShapeOf(const Collider& collider) {
    const SceneNode& node = collider.Node();
    PosedShape posed;
    posed.dims = ScaleShape(collider.Shape(), node.LossyScale());
    PoseInAncestor(node, nullptr, collider.Center(), posed.position, posed.rotation);
    return posed;
}

Vec3 ClosestPoint(const PosedShape& shape, Vec3 point) {
    const Quat inverse = Quat::Inverse(shape.rotation);
    // The offset is taken before rotating, since the shape turns about its own position; the
    // return line undoes the two steps in reverse.
    const Vec3 local = inverse * (point - shape.position);
    return shape.position + shape.rotation * ClosestLocal(shape.dims, local);
}

bool ContainsLocal(const ShapeDims& dims, Vec3 local) {
    switch (dims.kind) {
        case ColliderShape::Kind::Box:
            return std::fabs(local.x) <= dims.halfExtents.x && std::fabs(local.y) <= dims.halfExtents.y &&
                   std::fabs(local.z) <= dims.halfExtents.z;
        case ColliderShape::Kind::Sphere:
            return local.SqrMagnitude() <= dims.radius * dims.radius;
        case ColliderShape::Kind::Capsule:
            return (local - NearestOnSegment(dims, local)).SqrMagnitude() <= dims.radius * dims.radius;
    }
    return false;
}

bool Contains(const PosedShape& shape, Vec3 point) {
    return ContainsLocal(shape.dims, Quat::Inverse(shape.rotation) * (point - shape.position));
}

namespace {

// Clips the ray against three slabs and keeps the latest entry and the earliest exit. With half
// extents 1, origin (-3, 0, 0) and direction (1, 0, 0), the x slab gives 2 and 4, the other slabs
// are parallel and contain the origin, and the hit is at distance 2 with normal (-1, 0, 0).
bool RayBox(const Vec3& h, Vec3 o, Vec3 d, float maxDistance, float& distance, Vec3& normal) {
    float entry = 0;
    float leave = maxDistance;
    int enteringAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > h[i]) return false;  // parallel to this slab and outside it
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        // A negative direction component meets the positive face first, so the two distances are
        // put in order.
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > entry) {
            entry = t1;
            enteringAxis = i;
        }
        leave = std::min(leave, t2);
        // This also rejects a box behind the ray, whose exit is negative while the entry starts at
        // 0, and a box beyond maxDistance.
        if (entry > leave) return false;
    }
    if (enteringAxis < 0) return false;  // the origin lies inside
    distance = entry;
    normal = Vec3::Zero();
    normal[enteringAxis] = d[enteringAxis] > 0 ? -1.0f : 1.0f;
    return true;
}

// The nearer meeting of the ray with a sphere at `centre`, if it lies ahead.
bool RaySphere(Vec3 centre, float r, Vec3 o, Vec3 d, float& distance, Vec3& normal) {
    const Vec3 m = o - centre;
    // With d of unit length the quadratic's leading term is 1, so b and c suffice. c is positive
    // when the origin is outside the sphere.
    const float b = Vec3::Dot(m, d);
    const float c = m.SqrMagnitude() - r * r;
    if (c > 0 && b > 0) return false;  // outside and pointing away
    const float discriminant = b * b - c;
    if (discriminant < 0) return false;
    // The smaller root is the entry point. A negative one means that the surface was crossed
    // behind the origin.
    const float t = -b - std::sqrt(discriminant);
    if (t < 0) return false;
    distance = t;
    normal = (m + d * t) / r;
    return true;
}

bool RayCapsule(const ShapeDims& dims, Vec3 o, Vec3 d, float maxDistance, float& distance, Vec3& normal) {
    const Vec3 axis = AxisVector(dims.axis);
    const float r = dims.radius;
    float best = maxDistance;
    bool found = false;
    // The side: the ray against the infinite cylinder, kept where it lies between the caps.
    const Vec3 op = o - axis * Vec3::Dot(o, axis);
    const Vec3 dp = d - axis * Vec3::Dot(d, axis);
    const float a = dp.SqrMagnitude();
    // A ray parallel to the axis has no component across it and can enter only through a cap, so
    // the division by a is skipped.
    if (a > 1e-12f) {
        const float b = Vec3::Dot(op, dp);
        const float c = op.SqrMagnitude() - r * r;
        const float discriminant = b * b - a * c;
        if (discriminant >= 0) {
            const float t = (-b - std::sqrt(discriminant)) / a;
            const float along = Vec3::Dot(o + d * t, axis);
            if (t >= 0 && t <= best && std::fabs(along) <= dims.halfSegment) {
                best = t;
                normal = (op + dp * t) / r;
                found = true;
            }
        }
    }
    // Whole spheres are tested rather than halves. From outside the capsule, a ray reaching the
    // inner half of a sphere has already crossed the side or the other sphere at a smaller
    // distance, so the minimum in best is still right.
    for (float end : {-dims.halfSegment, dims.halfSegment}) {
        float t;
        Vec3 n;
        if (RaySphere(axis * end, r, o, d, t, n) && t <= best) {
            best = t;
            normal = n;
            found = true;
        }
    }
    if (found) distance = best;
    return found;
}

}  // namespace

bool RayHitLocal(const ShapeDims& dims, Vec3 origin, Vec3 direction, float maxDistance, float& distance, Vec3& normal) {
    // The shape tests rely on this check. An origin in a capsule's cylindrical part but outside
    // its cap spheres would otherwise hit the hidden inner half of a cap.
    if (ContainsLocal(dims, origin)) return false;
    bool hit = false;
    switch (dims.kind) {
        case ColliderShape::Kind::Box:
            hit = RayBox(dims.halfExtents, origin, direction, maxDistance, distance, normal);
            break;
        case ColliderShape::Kind::Sphere:
            hit = RaySphere(Vec3::Zero(), dims.radius, origin, direction, distance, normal);
            break;
        case ColliderShape::Kind::Capsule:
            hit = RayCapsule(dims, origin, direction, maxDistance, distance, normal);
            break;
    }
    // RaySphere knows no limit, so the range is checked here. On a miss distance and normal may
    // already be overwritten and must not be used.
    return hit && distance <= maxDistance;
}

float Volume(const ShapeDims& dims) {
    switch (dims.kind) {
        case ColliderShape::Kind::Box:
            return 8.0f * dims.halfExtents.x * dims.halfExtents.y * dims.halfExtents.z;
        case ColliderShape::Kind::Sphere:
            return 4.0f / 3.0f * Mathf::kPi * dims.radius * dims.radius * dims.radius;
        case ColliderShape::Kind::Capsule: {
            const float r = dims.radius;
            // The two caps together make one full sphere, added to a cylinder as long as the core
            // segment.
            return Mathf::kPi * r * r * (2.0f * dims.halfSegment) + 4.0f / 3.0f * Mathf::kPi * r * r * r;
        }
    }
    return 0;
}

Vec3 LocalInertia(const ShapeDims& dims, float mass) {
    switch (dims.kind) {
        case ColliderShape::Kind::Box: {
            const Vec3 e = dims.halfExtents * 2.0f;
            // Mass 12 with full edges (1, 2, 3) gives k = 1 and moments (13, 10, 5).
            const float k = mass / 12.0f;
            return {k * (e.y * e.y + e.z * e.z), k * (e.x * e.x + e.z * e.z), k * (e.x * e.x + e.y * e.y)};
        }
        case ColliderShape::Kind::Sphere: {
            const float i = 0.4f * mass * dims.radius * dims.radius;
            return {i, i, i};
        }
        case ColliderShape::Kind::Capsule: {
            // A cylinder and two half spheres sharing the mass by volume.
            const float r = dims.radius;
            const float length = 2.0f * dims.halfSegment;
            const float cylinderVolume = Mathf::kPi * r * r * length;
            const float sphereVolume = 4.0f / 3.0f * Mathf::kPi * r * r * r;
            const float total = cylinderVolume + sphereVolume;
            // The guard avoids 0 / 0 when the radius is zero; the whole mass then goes to the
            // spherical part.
            const float mc = total > 0 ? mass * cylinderVolume / total : 0;
            const float ms = mass - mc;
            const float along = mc * r * r * 0.5f + ms * 0.4f * r * r;
            // The last bracket is the parallel axis theorem for half spheres whose centres of mass
            // lie 3/8 r beyond the cylinder's ends. At length 0 it reduces to the sphere's 0.4 r *
            // r.
            const float across = mc * (3.0f * r * r + length * length) / 12.0f +
                                 ms * (0.4f * r * r + length * length * 0.25f + 0.375f * r * length);
            Vec3 inertia = {across, across, across};
            inertia[dims.axis] = along;
            return inertia;
        }
    }
    return {mass, mass, mass};
}

}  // namespace Engine::detail
