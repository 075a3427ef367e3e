#pragma once

#include <string>
#include <vector>

#include "platform/reflect/Asset.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/ClipPlayer.h"
#include "platform/scene/Component.h"

namespace Engine {

/// Plays transform clips on its node and the nodes below it: the default clip, or any of its
/// clips by name (the "state"). A clip that does not loop stops on its last pose; Stop leaves the
/// pose where it is.
///
/// Content fields: clip (the default), clips (more, by name), playOnStart, speed, unscaledTime
/// (keep playing while the game's time is paused).
class Animation : public Component {
public:
    static void DescribeFields(TypeBuilder<Animation>& b);

    /// Plays the default clip from its start; false when there is none.
    bool Play();
    /// Plays the clip called `name` from its start; false (nothing changes) when there is none.
    bool Play(const std::string& name);
    void Stop();
    bool IsPlaying() const { return playing_; }
    /// Playing, and the clip playing is called `name`.
    bool IsPlaying(const std::string& name) const;
    /// Seconds into the current clip.
    float Time() const { return time_; }

    /// The default clip, then `clips`, searched by name; null when none matches.
    std::shared_ptr<const AnimationClip> FindClip(const std::string& name) const;
    /// Adds a clip that Play(name) can find (clips built in code).
    void AddClip(Asset<AnimationClip> clip) { clips_.push_back(std::move(clip)); }
    void SetDefaultClip(Asset<AnimationClip> clip) { clip_ = std::move(clip); }

    /// Advances the playing clip by `dt` seconds and writes the pose (the frame update calls it).
    void Advance(float dt);

protected:
    void OnInstantiated() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    bool Start(std::shared_ptr<const AnimationClip> clip);

    Asset<AnimationClip> clip_;
    std::vector<Asset<AnimationClip>> clips_;
    bool playOnStart_ = true;
    float speed_ = 1.0f;
    bool unscaledTime_ = false;

    std::shared_ptr<const AnimationClip> current_;
    ClipPlayer player_;
    float time_ = 0.0f;
    bool playing_ = false;
};

}  // namespace Engine
