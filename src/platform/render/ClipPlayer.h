#pragma once

#include <memory>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/object/Ref.h"
#include "platform/render/AnimationClip.h"

namespace Engine {

class SceneNode;

/// Writes an animation clip's pose onto the nodes below an animated node. Tracks are bound to
/// their nodes once (on Bind), so sampling each frame walks no paths and allocates nothing.
class ClipPlayer {
public:
    /// Binds `clip`'s tracks to the nodes at their paths below `root`; tracks whose node is
    /// missing are skipped with a warning.
    void Bind(std::shared_ptr<const AnimationClip> clip, SceneNode& root);
    void Unbind();
    /// Makes room for clips of up to `tracks` tracks.
    void Reserve(size_t tracks) { bindings_.reserve(tracks); }
    const AnimationClip* Clip() const { return clip_.get(); }
    bool IsBound() const { return clip_ != nullptr; }

    /// Remembers the current pose of every bound property, the start of a cross-fade.
    void CaptureBlendStart();
    /// Writes the clip's pose at `time`; a weight below 1 blends from the captured pose.
    void Apply(float time, float weight = 1.0f);

private:
    struct Binding {
        Ref<SceneNode> node;
        const AnimationTrack* track = nullptr;
        Vec3 fromValue;
        Quat fromRotation;
    };
    std::shared_ptr<const AnimationClip> clip_;
    std::vector<Binding> bindings_;
};

}  // namespace Engine
