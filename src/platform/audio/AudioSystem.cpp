#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/device/Clock.h"
#include "platform/device/FrameClock.h"
#include "platform/device/Log.h"

namespace Engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
// One source per clip: a room's worth of simultaneous sounds fits with room to spare.
constexpr int kMixChannels = 32;
// Music in Ogg Vorbis streams through the mixer's one music stream, recorded as the slot after the
// channels: a song is decoded as it plays, never whole into memory.
constexpr int kMusicSlot = kMixChannels;

void HaltSlot(int slot) {
    if (slot == kMusicSlot) {
        Mix_HaltMusic();
    } else {
        Mix_HaltChannel(slot);
    }
}

void PauseSlot(int slot, bool pause) {
    if (slot == kMusicSlot) {
        if (pause) Mix_PauseMusic();
        else Mix_ResumeMusic();
    } else {
        if (pause) Mix_Pause(slot);
        else Mix_Resume(slot);
    }
}

bool SlotPlaying(int slot) { return slot == kMusicSlot ? Mix_PlayingMusic() != 0 : Mix_Playing(slot) != 0; }

void SetSlotVolume(int slot, int volume) {
    if (slot == kMusicSlot) {
        Mix_VolumeMusic(volume);
    } else {
        Mix_Volume(slot, volume);
    }
}

// SDL_mixer is one mixer per process, so its channels and open count are process state: every
// AudioSystem shares them and marks the channels it started.
struct ChannelOwner {
    const AudioSystem* system = nullptr;
    uint64_t token = 0;
    float volume = 1;
    bool music = false;
};

struct Mixer {
    int openCount = 0;
    std::string driver;
    uint64_t lastToken = 0;
    std::vector<ChannelOwner> owners;
};

Mixer& TheMixer() {
    static Mixer mixer;
    return mixer;
}

bool OpenMixerOnCurrentDriver() {
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) return false;
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kMixChannels);
    return true;
}

// Starts SDL audio on `driver`, or on SDL's own choice (the environment's SDL_AUDIODRIVER) when null.
// The driver is forced over the environment, then the environment rules again.
bool StartSdlAudio(const char* driver) {
    if (driver != nullptr) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    const bool up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
#if SDL_VERSION_ATLEAST(2, 24, 0)
    if (driver != nullptr) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
#else
    if (driver != nullptr) SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
#endif
    return up;
}

// Headless runs never touch the system's device: the dummy driver is chosen before SDL audio starts.
// A windowed run tries the system's device first and falls back to the dummy driver.
bool OpenMixer(bool headless, std::string& driver) {
    const bool audioWasUp = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    bool audioUp = StartSdlAudio(headless && !audioWasUp ? "dummy" : nullptr);
    bool open = audioUp && OpenMixerOnCurrentDriver();
    if (!open) {
        const std::string reason = SDL_GetError();
        if (audioUp) {
            open = SDL_AudioInit("dummy") == 0 && OpenMixerOnCurrentDriver();
        } else {
            audioUp = StartSdlAudio("dummy");
            open = audioUp && OpenMixerOnCurrentDriver();
        }
        Log::Warningf("audio: no audio device (%s); %s", reason.c_str(),
                      open ? "using the dummy driver" : "no sound at all");
    }
    if (!open) {
        if (audioUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driver = name != nullptr ? name : "";
    return true;
}

void CloseMixer() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int ToMixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct AudioSystem::Impl {
    struct CachedChunk {
        const AudioClip* key = nullptr;
        std::weak_ptr<const AudioClip> clip;  // tells a live clip from a new one at a reused address
        Mix_Chunk* chunk = nullptr;           // null when the clip would not decode
    };

    bool holdsMixer = false;
    bool openFailed = false;
    std::vector<CachedChunk> chunks;
    // The song on the music stream, and the clip whose bytes it reads from as it plays.
    Mix_Music* music = nullptr;
    std::shared_ptr<const AudioClip> musicClip;

    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    Mix_Music* MusicFor(const std::shared_ptr<const AudioClip>& clip);
    void FreeMusic();
    void FreeChunks();
};

Mix_Music* AudioSystem::Impl::MusicFor(const std::shared_ptr<const AudioClip>& clip) {
    if (musicClip == clip && music != nullptr) return music;
    FreeMusic();
    const std::string& bytes = clip->FileBytes();
    music = Mix_LoadMUS_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (music == nullptr) {
        Log::Warningf("audio: song %s does not decode (%s)", clip->Name().c_str(), SDL_GetError());
        return nullptr;
    }
    musicClip = clip;
    return music;
}

void AudioSystem::Impl::FreeMusic() {
    if (music != nullptr) {
        Mix_HaltMusic();
        Mix_FreeMusic(music);
    }
    music = nullptr;
    musicClip.reset();
}

Mix_Chunk* AudioSystem::Impl::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    for (auto it = chunks.begin(); it != chunks.end();) {
        if (it->clip.expired()) {
            if (it->chunk != nullptr) Mix_FreeChunk(it->chunk);
            it = chunks.erase(it);
        } else if (it->key == clip.get()) {
            return it->chunk;
        } else {
            ++it;
        }
    }
    const std::string& bytes = clip->FileBytes();
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (chunk == nullptr) Log::Warningf("audio: clip %s does not decode (%s)", clip->Name().c_str(), SDL_GetError());
    chunks.push_back({clip.get(), clip, chunk});
    return chunk;
}

void AudioSystem::Impl::FreeChunks() {
    for (CachedChunk& c : chunks) {
        if (c.chunk != nullptr) Mix_FreeChunk(c.chunk);
    }
    chunks.clear();
}

AudioSystem::AudioSystem(const FrameClock* frameClock, bool isHeadless, bool withSound)
    : impl(std::make_unique<Impl>()), clock(frameClock), headless(isHeadless), sound(withSound) {}

AudioSystem::~AudioSystem() {
    if (!impl->holdsMixer) return;
    Mixer& mixer = TheMixer();
    for (size_t ch = 0; ch < mixer.owners.size(); ++ch) {
        if (mixer.owners[ch].system != this) continue;
        HaltSlot(static_cast<int>(ch));
        mixer.owners[ch] = {};
    }
    impl->FreeMusic();
    impl->FreeChunks();
    if (--mixer.openCount == 0) {
        CloseMixer();
        mixer.driver.clear();
    }
}

bool AudioSystem::OpenDevice() {
    if (impl->holdsMixer) return true;
    if (impl->openFailed || !sound) return false;
    Mixer& mixer = TheMixer();
    if (mixer.openCount == 0) {
        if (!OpenMixer(headless, mixer.driver)) {
            impl->openFailed = true;
            return false;
        }
        mixer.owners.assign(kMixChannels + 1, {});
    }
    ++mixer.openCount;
    impl->holdsMixer = true;
    return true;
}

bool AudioSystem::DeviceOpen() const { return impl->holdsMixer; }

const std::string& AudioSystem::DriverName() const {
    static const std::string kNone;
    return impl->holdsMixer ? TheMixer().driver : kNone;
}

double AudioSystem::WallNow() const {
    // Headless real time is the sum of the frame times, so pauses there are measured on the frame clock.
    if (headless) return clock != nullptr ? clock->RealTime() : 0.0;
    return RealTimeSinceStartup();
}

double AudioSystem::Now() const {
    if (clock == nullptr) return 0;
    if (paused) return pausedAtAudio;
    // Between a resume and the next frame the frame clock still reads the old frame: never run backwards.
    return std::max(clock->RealTime() - pausedTotal, pausedAtAudio);
}

void AudioSystem::Pause() {
    if (paused) return;
    pausedAtAudio = Now();
    pausedAtWall = WallNow();
    paused = true;
    if (!impl->holdsMixer) return;
    const Mixer& mixer = TheMixer();
    for (size_t ch = 0; ch < mixer.owners.size(); ++ch) {
        if (mixer.owners[ch].system == this) PauseSlot(static_cast<int>(ch), true);
    }
}

void AudioSystem::Resume() {
    if (!paused) return;
    pausedTotal += WallNow() - pausedAtWall;
    paused = false;
    if (!impl->holdsMixer) return;
    const Mixer& mixer = TheMixer();
    for (size_t ch = 0; ch < mixer.owners.size(); ++ch) {
        if (mixer.owners[ch].system == this) PauseSlot(static_cast<int>(ch), false);
    }
}

void AudioSystem::SetSoundVolume(float volume) {
    soundVolume = std::clamp(volume, 0.0f, 1.0f);
    ApplyMasterVolumes();
}

void AudioSystem::SetMusicVolume(float volume) {
    musicVolume = std::clamp(volume, 0.0f, 1.0f);
    ApplyMasterVolumes();
}

void AudioSystem::ApplyMasterVolumes() {
    if (!impl->holdsMixer) return;
    const Mixer& mixer = TheMixer();
    for (size_t ch = 0; ch < mixer.owners.size(); ++ch) {
        const ChannelOwner& owner = mixer.owners[ch];
        if (owner.system != this) continue;
        SetSlotVolume(static_cast<int>(ch), ToMixVolume(owner.volume * (owner.music ? musicVolume : soundVolume)));
    }
}

AudioSystem::Voice AudioSystem::Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume,
                                      bool music) {
    if (!clip || !clip->HasSound() || !OpenDevice()) return {};
    // Ogg Vorbis is what songs are built as (effects are PCM): they stream.
    if (clip->FileEncoding() == AudioClip::Encoding::OggVorbis) return StartMusic(clip, loop, volume, music);
    Mix_Chunk* chunk = impl->ChunkFor(clip);
    if (chunk == nullptr) return {};
    Mixer& mixer = TheMixer();
    // The channel is picked here rather than by the mixer so its volume is set before the first sample.
    int channel = -1;
    for (int ch = 0; ch < kMixChannels && channel < 0; ++ch) {
        if (Mix_Playing(ch) == 0) channel = ch;
    }
    if (channel < 0) return {};
    Mix_Volume(channel, ToMixVolume(volume * (music ? musicVolume : soundVolume)));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) return {};
    if (paused) Mix_Pause(channel);
    const uint64_t token = ++mixer.lastToken;
    mixer.owners[static_cast<size_t>(channel)] = {this, token, volume, music};
    return {channel, token};
}

AudioSystem::Voice AudioSystem::StartMusic(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume,
                                           bool music) {
    Mixer& mixer = TheMixer();
    // One stream: a new song takes it over from whichever was playing (ours or another system's).
    ChannelOwner& previous = mixer.owners[static_cast<size_t>(kMusicSlot)];
    if (previous.system != nullptr && previous.system != this) {
        Mix_HaltMusic();
        previous = {};
    }
    Mix_Music* song = impl->MusicFor(clip);
    if (song == nullptr) return {};
    Mix_VolumeMusic(ToMixVolume(volume * (music ? musicVolume : soundVolume)));
    if (Mix_PlayMusic(song, loop ? -1 : 1) != 0) return {};
    if (paused) Mix_PauseMusic();
    const uint64_t token = ++mixer.lastToken;
    mixer.owners[static_cast<size_t>(kMusicSlot)] = {this, token, volume, music};
    return {kMusicSlot, token};
}

void AudioSystem::Stop(Voice voice) {
    if (voice.channel < 0 || !impl->holdsMixer) return;
    ChannelOwner& owner = TheMixer().owners[static_cast<size_t>(voice.channel)];
    if (owner.token != voice.token) return;
    HaltSlot(voice.channel);
    owner = {};
}

bool AudioSystem::Active(Voice voice) const {
    if (voice.channel < 0 || !impl->holdsMixer) return false;
    const ChannelOwner& owner = TheMixer().owners[static_cast<size_t>(voice.channel)];
    return owner.token == voice.token && SlotPlaying(voice.channel);
}

void AudioSystem::SetVolume(Voice voice, float volume, bool music) {
    if (voice.channel < 0 || !impl->holdsMixer) return;
    ChannelOwner& owner = TheMixer().owners[static_cast<size_t>(voice.channel)];
    if (owner.token != voice.token) return;
    owner.volume = volume;
    owner.music = music;
    SetSlotVolume(voice.channel, ToMixVolume(volume * (music ? musicVolume : soundVolume)));
}

}  // namespace Engine
