/*
 * Turns colliders and recorded rays into coloured world-space line segments. AppendDebugLines
 * finds each collider's frame, picks a colour from its state and gives a Pen to the routine for
 * its shape. Those routines work in the collider's local space, and Pen moves both ends of each
 * line into the world. Lines are added to the caller's list, which is not cleared first.
 */
#include "platform/physics/detail/DebugDraw.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/PhysicsState.h"

namespace Engine::detail {

namespace {

constexpr int kCircleSegments = 24;

const Rgba kStaticColour = {0.6f, 0.6f, 0.6f, 1};
const Rgba kDynamicColour = {0.2f, 0.9f, 0.3f, 1};
const Rgba kSleepingColour = {0.3f, 0.5f, 1.0f, 1};
const Rgba kKinematicColour = {1.0f, 0.85f, 0.2f, 1};
const Rgba kTriggerColour = {1.0f, 0.3f, 1.0f, 1};
const Rgba kRayHitColour = {1.0f, 0.2f, 0.2f, 1};
const Rgba kRayMissColour = {1.0f, 1.0f, 1.0f, 1};

// Holds a reference to the output list, so a Pen must not outlive it.
struct Pen {
    std::vector<DebugLine>& out;
    btTransform frame;
    Rgba colour;

    void Line(const btVector3& a, const btVector3& b) const {
        out.push_back({FromBullet(frame * a), FromBullet(frame * b), colour});
    }
    // A circle of `radius` about `centre` in the plane spanned by axes u and v (0 X, 1 Y, 2 Z),
    // from angle `from` to `to` (radians).
    void Arc(const btVector3& centre, int u, int v, float radius, float from, float to) const {
        // Pieces follow the angle covered: a full circle gets 24 and a half circle 12. At least
        // two keep a short arc from collapsing into a single chord.
        const int segments = std::max(2, static_cast<int>(kCircleSegments * std::fabs(to - from) / (2 * Mathf::kPi)));
        btVector3 previous;
        for (int i = 0; i <= segments; ++i) {
            // Computed afresh from i instead of adding up steps, so rounding errors do not build
            // up and a full circle closes.
            const float t = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
            btVector3 p = centre;
            p[u] += radius * std::cos(t);
            p[v] += radius * std::sin(t);
            if (i > 0) Line(previous, p);
            previous = p;
        }
    }
};

void DrawBox(const Pen& pen, const Vec3& halfExtents) {
    const btVector3 h = ToBullet(halfExtents);
    for (int k = 0; k < 3; ++k) {
        // The four edges along axis k, one for each sign pair of the other two axes.
        const int u = (k + 1) % 3;
        const int v = (k + 2) % 3;
        for (int signs = 0; signs < 4; ++signs) {
            // Bit 0 of signs picks the side on u and bit 1 the side on v. For k = 0, signs = 1
            // gives the edge along x at +h.y and -h.z.
            btVector3 a(0, 0, 0);
            a[u] = (signs & 1) ? h[u] : -h[u];
            a[v] = (signs & 2) ? h[v] : -h[v];
            btVector3 b = a;
            a[k] = -h[k];
            b[k] = h[k];
            pen.Line(a, b);
        }
    }
}

void DrawSphere(const Pen& pen, float r) {
    const btVector3 centre(0, 0, 0);
    pen.Arc(centre, 0, 1, r, 0, 2 * Mathf::kPi);
    pen.Arc(centre, 1, 2, r, 0, 2 * Mathf::kPi);
    pen.Arc(centre, 0, 2, r, 0, 2 * Mathf::kPi);
}

void DrawCapsule(const Pen& pen, const ShapeDims& dims) {
    const int a = dims.axis;
    // The two axes across the capsule: for axis 1 (Y), u is 2 and v is 0.
    const int u = (a + 1) % 3;
    const int v = (a + 2) % 3;
    const float r = dims.radius;
    btVector3 top(0, 0, 0);
    btVector3 bottom(0, 0, 0);
    top[a] = dims.halfSegment;
    bottom[a] = -dims.halfSegment;
    pen.Arc(top, u, v, r, 0, 2 * Mathf::kPi);
    pen.Arc(bottom, u, v, r, 0, 2 * Mathf::kPi);
    for (int side = 0; side < 4; ++side) {
        btVector3 offset(0, 0, 0);
        // Sides 0 and 1 lie at +r and -r on u, sides 2 and 3 likewise on v.
        offset[side < 2 ? u : v] = (side % 2 == 0) ? r : -r;
        pen.Line(top + offset, bottom + offset);
    }
    // Each cap as two half circles bulging out along the axis.
    for (int w : {u, v}) {
        // The sine along the axis is positive from 0 to pi and negative from pi to two pi, so the
        // top cap bulges up and the bottom one down.
        pen.Arc(top, w, a, r, 0, Mathf::kPi);
        pen.Arc(bottom, w, a, r, Mathf::kPi, 2 * Mathf::kPi);
    }
}

Rgba ColourOf(const ColliderProxy& collider) {
    // Tested first, so a trigger riding on a body shows as a trigger whatever the body is doing.
    if (collider.isTrigger) return kTriggerColour;
    // Must come before the tests below, which read through owner.
    if (!collider.owner) return kStaticColour;
    if (collider.owner->kinematicInWorld) return kKinematicColour;
    if (collider.owner->body->getActivationState() == ISLAND_SLEEPING) return kSleepingColour;
    return kDynamicColour;
}

}  // namespace

void AppendDebugLines(const PhysicsState& state, std::vector<DebugLine>& out) {
    for (const auto& collider : state.Colliders()) {
        btTransform frame;
        if (collider->object) {
            frame = collider->object->getWorldTransform();
        } else if (collider->owner && collider->owner->inWorld && collider->childIndex >= 0) {
            // A solid part has no object of its own. The body's transform sits at the centre of
            // mass and the child transforms are relative to that, so their product is the
            // collider's world pose.
            frame = collider->owner->body->getWorldTransform() *
                    collider->owner->compound->getChildTransform(collider->childIndex);
        } else {
            continue;  // not built yet
        }
        const Pen pen{out, frame, ColourOf(*collider)};
        switch (collider->dims.kind) {
            case ColliderShape::Kind::Box: DrawBox(pen, collider->dims.halfExtents); break;
            case ColliderShape::Kind::Sphere: DrawSphere(pen, collider->dims.radius); break;
            case ColliderShape::Kind::Capsule: DrawCapsule(pen, collider->dims); break;
        }
    }
    state.ForEachRay([&out](const RayRecord& ray) {
        // Ray ends are used as recorded, with no frame applied.
        out.push_back({ray.from, ray.to, ray.hit ? kRayHitColour : kRayMissColour});
    });
}

}  // namespace Engine::detail
