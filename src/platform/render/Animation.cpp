/*
 * Plays one keyframe clip at a time on a node and its children. Both Play overloads choose a clip
 * and hand it to Start, which rewinds and drops the old binding. Each update passes a frame delta
 * to Advance, which binds if needed, moves the time and writes the pose through the player.
 * Advance does nothing while playing_ is false, so stopping leaves the last pose in place.
 */
#include "platform/render/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/reflect/TypeRegistry.h"

namespace Engine {

void Animation::DescribeFields(TypeBuilder<Animation>& b) {
    b.Field("clip", &Animation::clip_)
        .Field("clips", &Animation::clips_)
        .Field("playOnStart", &Animation::playOnStart_)
        .Field("speed", &Animation::speed_)
        .Field("unscaledTime", &Animation::unscaledTime_);
}

JELLY_COMPONENT(Animation, "Animation");

// Room for the largest clip's tracks while the room loads, so the first Play in play binds without
// allocating.
void Animation::OnInstantiated() {
    size_t tracks = clip_ ? clip_->tracks.size() : 0;
    for (const Asset<AnimationClip>& c : clips_) {
        if (c) tracks = std::max(tracks, c->tracks.size());
    }
    player_.Reserve(tracks);
}

void Animation::OnEnable() {
    // A clip still playing carries on from its time when the component is enabled again; a stopped
    // or finished one gives way to the default clip from its start.
    if (playOnStart_ && !playing_) Play();
}

void Animation::OnUpdate() {
    const FrameClock& clock = GetRuntime().Clock();
    Advance(unscaledTime_ ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

bool Animation::Play() { return Start(clip_.Shared()); }

bool Animation::Play(const std::string& name) { return Start(FindClip(name)); }

bool Animation::Start(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return false;
    current_ = std::move(clip);
    // Binding waits for the first pose: Play may run while the node's children are still being
    // created.
    player_.Unbind();
    time_ = 0.0f;
    playing_ = true;
    return true;
}

void Animation::Stop() { playing_ = false; }

bool Animation::IsPlaying(const std::string& name) const { return playing_ && current_ && current_->name == name; }

std::shared_ptr<const AnimationClip> Animation::FindClip(const std::string& name) const {
    if (clip_ && clip_->name == name) return clip_.Shared();
    for (const Asset<AnimationClip>& c : clips_) {
        if (c && c->name == name) return c.Shared();
    }
    return nullptr;
}

void Animation::Advance(float dt) {
    if (!playing_ || !current_) return;
    if (!player_.IsBound()) player_.Bind(current_, Node());
    time_ += dt * speed_;
    float length = current_->length;
    float sampleAt = time_;
    if (current_->loop && length > 0.0f) {
        // fmod keeps the sign of the time, so for a length of 2, 5.0 wraps to 1.0, while -0.5
        // stays -0.5 and is lifted to 1.5 below.
        time_ = std::fmod(time_, length);
        if (time_ < 0.0f) time_ += length;
        sampleAt = time_;
    } else if (time_ >= length) {
        // Clamping makes the last frame land exactly on the end pose, however far the delta
        // overshot.
        time_ = length;
        sampleAt = length;
        playing_ = false;
    }
    player_.Apply(sampleAt);
}

}  // namespace Engine
