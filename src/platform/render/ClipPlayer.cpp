/*
 * Plays one animation clip on a node tree. Bind turns each track's path into a node once and keeps
 * the pairs in bindings_; Apply then samples those tracks and writes local position, rotation or
 * scale. For a cross-fade, CaptureBlendStart has to run after Bind and before the first Apply with
 * a weight below 1, because Bind discards earlier captures.
 */
#include "platform/render/ClipPlayer.h"

#include "platform/device/Log.h"
#include "platform/scene/SceneNode.h"

namespace Engine {

void ClipPlayer::Bind(std::shared_ptr<const AnimationClip> clip, SceneNode& root) {
    clip_ = std::move(clip);
    bindings_.clear();
    if (!clip_) return;
    for (const AnimationTrack& track : clip_->tracks) {
        SceneNode* node = root.Find(track.path);
        if (!node) {
            Log::Warningf("animation \"%s\" on %s: no node at \"%s\"; that track is skipped", clip_->name.c_str(),
                          root.Path().c_str(), track.path.c_str());
            continue;
        }
        Binding binding;
        binding.node = Ref<SceneNode>(node);
        // Points into clip_->tracks, so it is valid only while clip_ holds the clip; Bind and
        // Unbind therefore change both members together.
        binding.track = &track;
        bindings_.push_back(binding);
    }
}

void ClipPlayer::Unbind() {
    clip_.reset();
    bindings_.clear();
}

void ClipPlayer::CaptureBlendStart() {
    for (Binding& b : bindings_) {
        SceneNode* node = b.node.Get();
        if (!node) continue;
        switch (b.track->property) {
            case AnimatedProperty::Position: b.fromValue = node->LocalPosition(); break;
            case AnimatedProperty::Rotation: b.fromRotation = node->LocalRotation(); break;
            case AnimatedProperty::Scale: b.fromValue = node->LocalScale(); break;
        }
    }
}

void ClipPlayer::Apply(float time, float weight) {
    bool blending = weight < 1.0f;
    for (const Binding& b : bindings_) {
        SceneNode* node = b.node.Get();
        if (!node) continue;
        Vec3 value = b.track->Sample(time);
        switch (b.track->property) {
            case AnimatedProperty::Position:
                // At weight 0.25 a captured x of 0 and a sampled x of 4 give 1.
                node->SetLocalPosition(blending ? Vec3::LerpUnclamped(b.fromValue, value, weight) : value);
                break;
            case AnimatedProperty::Rotation: {
                // Rotation tracks store Euler angles, turned into a quaternion first so that the
                // blend can slerp.
                Quat q = Quat::Euler(value);
                node->SetLocalRotation(blending ? Quat::Slerp(b.fromRotation, q, weight) : q);
                break;
            }
            case AnimatedProperty::Scale:
                node->SetLocalScale(blending ? Vec3::LerpUnclamped(b.fromValue, value, weight) : value);
                break;
        }
    }
}

}  // namespace Engine
