#pragma once

#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace Engine {

/// Settings for a whole subtree of UI: its opacity, whether its controls take input and whether its
/// pictures stop the pointer. Groups multiply down the tree unless one ignores its parents.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// The opacity the node is drawn with: the product of the alphas of the enabled groups on it and above
    /// it, stopping after a group that ignores its parents.
    static float AlphaOf(const SceneNode& node);
    /// False when an enabled group on or above the node is not interactable.
    static bool InteractableAt(const SceneNode& node);
    /// False when an enabled group on or above the node does not block raycasts.
    static bool BlocksRaycastsAt(const SceneNode& node);

    static void DescribeFields(TypeBuilder<CanvasGroup>& t);
};

}  // namespace Engine
