/*
 * Builds a wire box by numbering its corners 0 to 7, one bit per axis, and joining the pairs that
 * differ in one bit.
 */
#include "gameplay/GizmosCube.h"

#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"

void GizmosCube::DescribeFields(Engine::TypeBuilder<GizmosCube>& t) { t.Field("color", &GizmosCube::color); }

void GizmosCube::DrawGizmos(std::vector<Engine::DebugLine>& out) const {
    if (!GetRuntime().Physics().DebugViewEnabled()) return;
    const Engine::Vec3 centre = Node().Position();
    const Engine::Vec3 half = Node().LocalScale() * 0.5f;
    // A set bit picks the positive side: corner 5 (binary 101) lies at +x, -y, +z.
    auto corner = [&](int i) {
        return centre + Engine::Vec3{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                     (i & 4) ? half.z : -half.z};
    };
    // Each edge joins two corners that differ in one axis bit.
    for (int i = 0; i < 8; ++i) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Each edge is met from both ends; keeping only the end with the bit clear leaves 12
            // of the 24 pairs.
            if (i & bit) continue;
            out.push_back({corner(i), corner(i | bit), color});
        }
    }
}

JELLY_COMPONENT(GizmosCube, "GizmosCube");
