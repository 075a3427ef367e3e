#pragma once

#include <vector>

#include "platform/physics/DebugLine.h"

namespace Engine::detail {

class PhysicsState;

/// Wireframes of every collider where Bullet holds it, then the recorded rays.
void AppendDebugLines(const PhysicsState& state, std::vector<DebugLine>& out);

}  // namespace Engine::detail
