/*
 * Makes a single pass over the mesh renderers below the node at start; those disabled at that
 * moment are skipped and keep their setting.
 */
#include "gameplay/ReceiveShadowOff.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::Optimization {

void ReceiveShadowOff::OnStart() {
    for (Engine::MeshRenderer* renderer : Node().GetComponentsInChildren<Engine::MeshRenderer>()) {
        if (renderer->Enabled()) renderer->SetReceiveShadows(false);
    }
}

JELLY_COMPONENT(ReceiveShadowOff, "ReceiveShadowOff");

}  // namespace OrvekGames::Optimization
