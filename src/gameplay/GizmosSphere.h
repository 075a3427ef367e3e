#pragma once

#include <vector>

#include "platform/math/Rgba.h"
#include "platform/physics/DebugLine.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

/// A room designer's marker: a wire sphere at the node's world position, its radius half the
/// node's local x scale. Seen only in the physics debug view; it does nothing in play.
class GizmosSphere : public Engine::Component {
public:
    static constexpr int kSegments = 24;  // per circle

    Engine::Rgba color = {1.0f, 0.0f, 0.0f, 1.0f};

    /// Appends three great circles to `out` while the debug view is on; nothing otherwise.
    void DrawGizmos(std::vector<Engine::DebugLine>& out) const;

    static void DescribeFields(Engine::TypeBuilder<GizmosSphere>& t);
};
