#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneServices.h"

namespace Engine {

void AudioSource::DescribeFields(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("playOnStart", &AudioSource::playOnStart)
        .Field("music", &AudioSource::music);
}

JELLY_COMPONENT(AudioSource, "AudioSource");

AudioSystem& AudioSource::System() const { return *Services().audio; }

double AudioSource::ClipLength() const { return clip ? clip->LengthExact() : 0.0; }

float AudioSource::Length() const { return static_cast<float>(ClipLength()); }

void AudioSource::Play() {
    Stop();
    if (!clip) return;
    AudioSystem& system = System();
    playing = true;
    startTime = system.Now();
    voice = system.Start(clip.Shared(), loop, volume, music);
}

void AudioSource::Stop() {
    playing = false;
    System().Stop(voice);
    voice = {};
}

bool AudioSource::IsPlaying() const {
    if (!playing) return false;
    if (loop) return true;
    return System().Now() - startTime < ClipLength();
}

void AudioSource::SettleEnded() {
    if (playing && !IsPlaying()) playing = false;
}

void AudioSource::SetLoop(bool looping) {
    SettleEnded();
    if (playing && loop && !looping) {
        // The pass under way is the last one: move the start to the beginning of that pass.
        const double length = ClipLength();
        const double elapsed = System().Now() - startTime;
        if (length > 0) startTime += std::floor(elapsed / length) * length;
    }
    loop = looping;
}

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    System().SetVolume(voice, volume, music);
}

void AudioSource::SetClip(Asset<AudioClip> newClip) {
    Stop();
    clip = std::move(newClip);
}

float AudioSource::PlaybackTime() const {
    if (!IsPlaying()) return 0;
    const double length = ClipLength();
    const double elapsed = System().Now() - startTime;
    return static_cast<float>(length > 0 ? std::fmod(elapsed, length) : 0.0);
}

void AudioSource::OnStart() {
    if (playOnStart) Play();
}

// Keeps the device in step with the audio clock: a pass that has run out is silenced, and a clip switched
// to looping after it started (the mixer cannot change that on a playing channel) is restarted looping.
void AudioSource::OnUpdate() {
    if (voice.channel < 0) return;
    AudioSystem& system = System();
    const bool logical = IsPlaying();
    const bool sounding = system.Active(voice);
    if (!logical) {
        if (sounding) system.Stop(voice);
        voice = {};
    } else if (loop && !sounding) {
        voice = system.Start(clip.Shared(), true, volume, music);
    }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace Engine
