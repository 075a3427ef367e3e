/*
 * Gathers a room's debug lines into one list, appending to what the caller already has there.
 */
#include "gameplay/GizmoLines.h"

#include "gameplay/GizmosCube.h"
#include "gameplay/GizmosSphere.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

namespace OrvekGames::GamePlay {

void GizmoLines::Collect(Engine::Runtime& runtime, std::vector<Engine::DebugLine>& out) {
    Engine::PhysicsWorld& physics = runtime.Physics();
    // Leaving here also spares the two scene searches below, which would otherwise run just to
    // find markers that draw nothing.
    if (!physics.DebugViewEnabled()) return;
    physics.FillDebugLines(out);
    for (const GizmosCube* cube : runtime.GetScene().FindComponentsOfType<GizmosCube>()) cube->DrawGizmos(out);
    for (const GizmosSphere* sphere : runtime.GetScene().FindComponentsOfType<GizmosSphere>()) sphere->DrawGizmos(out);
}

}  // namespace OrvekGames::GamePlay
