/*
 * Reaches the scene and its services through the owning node, and turns changes of the enabled
 * flag into enable and disable callbacks. The node must be set before the accessors are used.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace Engine {

Scene& Component::GetScene() const { return node_->GetScene(); }

Runtime& Component::GetRuntime() const { return node_->GetScene().GetRuntime(); }

const SceneServices& Component::Services() const { return node_->GetScene().Services(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || !IsAlive()) return;
    enabled_ = enabled;
    // On an inactive node only the flag changes; no callback runs here.
    if (!node_->ActiveInHierarchy()) return;
    if (enabled) {
        if (!live_) {
            // live_ changes before the callback, so a SetEnabled call made from inside OnEnable
            // sees the new state and can disable again.
            live_ = true;
            ComponentCallbacks::Enable(*this);
            GetScene().QueueStart(*this);
        }
    } else if (live_) {
        live_ = false;
        ComponentCallbacks::Disable(*this);
    }
}

bool Component::IsActiveAndEnabled() const { return IsAlive() && enabled_ && node_->ActiveInHierarchy(); }

}  // namespace Engine
