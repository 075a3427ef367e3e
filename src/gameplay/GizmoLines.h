#pragma once

#include <vector>

#include "platform/physics/DebugLine.h"

namespace Engine {
class Runtime;
}

namespace OrvekGames::GamePlay {

/// What the debug view draws for a room: the physics world's own lines, then every designer's
/// marker (GizmosCube, GizmosSphere) active in the scene. Hand it to the presenter's debug line
/// source to see the markers beside the colliders.
class GizmoLines {
public:
    /// Appends to `out`; nothing while the physics debug view is off.
    static void Collect(Engine::Runtime& runtime, std::vector<Engine::DebugLine>& out);
};

}  // namespace OrvekGames::GamePlay
