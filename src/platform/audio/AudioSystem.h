#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class AudioClip;
class FrameClock;

/// The sound output: SDL_mixer on the system's audio device, or on SDL's dummy driver headless and when no
/// device opens, so a machine without sound hardware runs exactly like one with it. The mixer opens on the
/// first sound (or at OpenDevice) and closes with the last AudioSystem of the process.
///
/// Whether a source is playing is decided on the audio clock (Now), never by asking the device, so game
/// logic that waits for a sound behaves the same on every driver and repeats exactly in headless runs.
class AudioSystem {
public:
    /// `clock` is the runtime's frame clock (without one, sounds never end on their own); headless systems
    /// use the dummy driver. A system without `sound` never opens the mixer at all: sources keep their
    /// timing on the audio clock and make no sound (headless runs that are not about audio).
    explicit AudioSystem(const FrameClock* clock = nullptr, bool headless = true, bool sound = true);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Opens the mixer now rather than at the first sound. Falls back to the dummy driver when the system's
    /// device cannot open; false when not even that works, or for a system without sound (sources then keep
    /// their timing, silently).
    bool OpenDevice();
    bool DeviceOpen() const;
    /// The SDL audio driver in use ("dummy", "pulseaudio", "alsa", ...); empty while no mixer is open.
    const std::string& DriverName() const;

    /// Seconds on the audio clock: the frame clock's real time less the time spent paused. Frozen while
    /// paused; the same all through one frame.
    double Now() const;

    /// The app goes to the background: every sound holds where it is and the audio clock stops.
    void Pause();
    /// Sounds carry on from where they were paused.
    void Resume();
    bool Paused() const { return paused; }

    /// Master volumes in [0, 1] (clamped), applied at once to the sounds playing.
    void SetSoundVolume(float volume);
    float SoundVolume() const { return soundVolume; }
    void SetMusicVolume(float volume);
    float MusicVolume() const { return musicVolume; }

private:
    friend class AudioSource;

    /// A sound on one mixer channel; the token tells it from a later sound on the same channel.
    struct Voice {
        int channel = -1;
        uint64_t token = 0;
    };
    struct Impl;

    /// Starts the clip on a free channel (opening the mixer if needed); an empty voice when silent.
    Voice Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume, bool music);
    /// Streams an Ogg Vorbis song on the mixer's music stream (decoded as it plays); `music` picks
    /// the master volume it follows.
    Voice StartMusic(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume, bool music);
    void Stop(Voice voice);
    /// The voice's channel still plays its sound (paused counts as playing).
    bool Active(Voice voice) const;
    void SetVolume(Voice voice, float volume, bool music);
    double WallNow() const;
    void ApplyMasterVolumes();

    std::unique_ptr<Impl> impl;
    const FrameClock* clock;
    bool headless;
    bool sound;
    bool paused = false;
    double pausedTotal = 0;  // audio-clock seconds lost to pauses
    double pausedAtWall = 0;
    double pausedAtAudio = 0;
    float soundVolume = 1;
    float musicVolume = 1;
};

}  // namespace Engine
