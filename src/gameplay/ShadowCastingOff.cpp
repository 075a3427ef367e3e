/*
 * Switches shadow casting off once, at start, for the enabled mesh renderers under the node; one
 * enabled later goes on casting as it was set.
 */
#include "gameplay/ShadowCastingOff.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::Optimization {

void ShadowCastingOff::OnStart() {
    for (Engine::MeshRenderer* renderer : Node().GetComponentsInChildren<Engine::MeshRenderer>()) {
        if (renderer->Enabled()) renderer->SetCastShadows(false);
    }
}

JELLY_COMPONENT(ShadowCastingOff, "ShadowCastingOff");

}  // namespace OrvekGames::Optimization
