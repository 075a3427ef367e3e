#pragma once

#include <vector>

#include "platform/math/Rgba.h"
#include "platform/physics/DebugLine.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

/// A room designer's marker: a wire box at the node's world position, its size the node's local
/// scale. Seen only in the physics debug view; it does nothing in play.
class GizmosCube : public Engine::Component {
public:
    Engine::Rgba color = {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

    /// Appends the box's twelve edges to `out` while the debug view is on; nothing otherwise.
    void DrawGizmos(std::vector<Engine::DebugLine>& out) const;

    static void DescribeFields(Engine::TypeBuilder<GizmosCube>& t);
};
