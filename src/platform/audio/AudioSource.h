#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/reflect/Asset.h"
#include "platform/scene/Component.h"

namespace Engine {

template <class T>
class TypeBuilder;

/// Plays one clip on the node it sits on. Whether it is playing follows the audio clock, not the device:
/// after Play it is playing until the clip's length has passed (forever while looping), and not after Stop,
/// on a real device, on the dummy driver and with no mixer at all alike. Switching the component off or
/// destroying it stops the sound.
class AudioSource : public Component {
public:
    Asset<AudioClip> clip;
    bool loop = false;
    /// 0 to 1, times the system's sound or music volume.
    float volume = 1;
    /// Plays once the component starts.
    bool playOnStart = false;
    /// Counts as music for the master volumes (background tracks) rather than as a sound effect.
    bool music = false;

    static void DescribeFields(TypeBuilder<AudioSource>& type);

    /// Starts the clip from its beginning (again, if it was playing). Does nothing without a clip.
    void Play();
    /// Silences it at once; IsPlaying is false from now on.
    void Stop();
    /// True from Play until the clip's length has passed on the audio clock (until Stop when looping).
    bool IsPlaying() const;
    /// Looping on keeps a playing clip going; off lets it end at the end of the current pass.
    void SetLoop(bool looping);
    bool Loop() const { return loop; }
    void SetVolume(float value);
    void SetClip(Asset<AudioClip> newClip);
    /// The clip's length in seconds, 0 without a clip.
    float Length() const;
    /// Seconds into the current pass of the clip; 0 when not playing.
    float PlaybackTime() const;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioSystem& System() const;
    double ClipLength() const;
    /// Clears the playing flag when a one-shot pass has run out.
    void SettleEnded();

    bool playing = false;
    double startTime = 0;  // audio clock at the start of the current pass
    AudioSystem::Voice voice;
};

}  // namespace Engine
