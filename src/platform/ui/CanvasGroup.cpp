/*
 * Answers opacity and input questions for a node by walking from it up through its parents and
 * combining the enabled groups met on the way. Nothing is cached, so a changed group takes effect
 * at the next query, and each query pays for its own walk. The three walks share one shape, and a
 * change to the stopping rule belongs in all of them.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"

namespace Engine {

JELLY_COMPONENT(CanvasGroup, "CanvasGroup");

void CanvasGroup::DescribeFields(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

float CanvasGroup::AlphaOf(const SceneNode& node) {
    float alpha = 1.0f;
    for (const SceneNode* n = &node; n; n = n->Parent()) {
        const CanvasGroup* group = n->GetComponent<CanvasGroup>();
        if (!group || !group->Enabled()) continue;
        alpha *= group->alpha;
        // Tested after the group's own alpha is applied: 0.5 under an ignoring 0.8 gives 0.4,
        // whatever lies above.
        if (group->ignoreParentGroups) break;
    }
    return alpha;
}

bool CanvasGroup::InteractableAt(const SceneNode& node) {
    for (const SceneNode* n = &node; n; n = n->Parent()) {
        const CanvasGroup* group = n->GetComponent<CanvasGroup>();
        if (!group || !group->Enabled()) continue;
        if (!group->interactable) return false;
        if (group->ignoreParentGroups) break;
    }
    return true;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneNode& node) {
    for (const SceneNode* n = &node; n; n = n->Parent()) {
        const CanvasGroup* group = n->GetComponent<CanvasGroup>();
        if (!group || !group->Enabled()) continue;
        if (!group->blocksRaycasts) return false;
        if (group->ignoreParentGroups) break;
    }
    return true;
}

}  // namespace Engine
