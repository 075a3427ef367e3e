/*
 * Approximates a sphere with three circles of short straight segments around the node's position,
 * skipping the work while the debug view is off.
 */
#include "gameplay/GizmosSphere.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"

void GizmosSphere::DescribeFields(Engine::TypeBuilder<GizmosSphere>& t) {
    t.Field("color", &GizmosSphere::color);
}

void GizmosSphere::DrawGizmos(std::vector<Engine::DebugLine>& out) const {
    if (!GetRuntime().Physics().DebugViewEnabled()) return;
    const Engine::Vec3 centre = Node().Position();
    const float radius = Node().LocalScale().x * 0.5f;
    // A full turn in radians split into 24 segments, or 15 degrees each.
    constexpr float kStep = 6.28318530718f / kSegments;
    // One circle in each axis plane: the point at angle a is (cos a, sin a) in the plane's two axes.
    auto point = [&](int plane, int i) {
        const float c = radius * std::cos(kStep * static_cast<float>(i));
        const float s = radius * std::sin(kStep * static_cast<float>(i));
        // Plane 0 is xy, 1 is yz and the rest is xz.
        switch (plane) {
            case 0: return centre + Engine::Vec3{c, s, 0.0f};
            case 1: return centre + Engine::Vec3{0.0f, c, s};
            default: return centre + Engine::Vec3{c, 0.0f, s};
        }
    };
    for (int plane = 0; plane < 3; ++plane) {
        // The last segment ends at point 24, a full turn from point 0, which closes the circle.
        // The three circles add 72 lines.
        for (int i = 0; i < kSegments; ++i) out.push_back({point(plane, i), point(plane, i + 1), color});
    }
}

JELLY_COMPONENT(GizmosSphere, "GizmosSphere");
