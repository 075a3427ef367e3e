/*
 * Makes audio sources on demand and runs the background playlist. A sound request passes its clip
 * to GetAudio, which ensures the container node exists, looks the clip up by name and registers a
 * source if there is none. The playlist is a task that takes its tracks through the same path. It
 * shares IsPlayingSounds, the track index and the current source with the start and stop methods.
 */
#include "audio/SimpleAudioManager.h"

#include <string>

#include "config/AudioConfig.h"
#include "platform/device/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace OrvekGames::Audio {

namespace {

// Stands in when there is no configuration, so the getters can still go through GetAudio, which
// makes the container and returns null.
const Engine::Asset<Engine::AudioClip> kNoClip;

}  // namespace

void SimpleAudioManager::DescribeFields(Engine::TypeBuilder<SimpleAudioManager>& t) { t.Inherit<IAudioManager>(); }

void SimpleAudioManager::EnsureContainer() {
    // Both are needed: the map outlives a destroyed container node, and its entries would then
    // refer to sources that went with it.
    if (audios && audioContainer) return;
    audioContainer = &GetScene().CreateNode("AudioContainer");
    // Replaces an existing map with an empty one, so sources are registered afresh on the new
    // node.
    audios.emplace();
    if (!audioConfig) return;
    // Sources of the sounds nothing in a room asks for early, so that they exist from the start.
    Register(audioConfig->GetDamages(), false);
    Register(audioConfig->GetCoinsDroppings(), false);
    Register(audioConfig->GetUiButtons(), false);
}

void SimpleAudioManager::Register(const Engine::Asset<Engine::AudioClip>& clip, bool loop) {
    if (!clip) return;
    Engine::AudioSource& source = audioContainer->AddComponent<Engine::AudioSource>();
    // Keeps a new source silent until a caller plays it.
    source.playOnStart = false;
    source.SetClip(clip);
    source.SetLoop(loop);
    // emplace leaves an existing entry alone, so the first source registered under a name stays
    // the one that is found.
    audios->emplace(clip->Name(), &source);
}

Engine::AudioSource* SimpleAudioManager::GetAudio(const Engine::Asset<Engine::AudioClip>& clip) {
    EnsureContainer();
    if (!clip) return nullptr;
    // The lookup comes first because Register adds a component each time it is given a clip.
    if (audios->find(clip->Name()) == audios->end()) Register(clip, false);
    return (*audios)[clip->Name()].Get();
}

Engine::AudioSource* SimpleAudioManager::GetBackMusic() { return GetBackMusic(0); }

Engine::AudioSource* SimpleAudioManager::GetBackMusic(int32_t index) {
    if (index < 0 || index >= TrackCount()) {
        Engine::Log::Error("Background music has no track " + std::to_string(index));
        return nullptr;
    }
    // The range check also covers a missing configuration: TrackCount is then 0, so no index gets
    // this far.
    return GetAudio(audioConfig->GetRunnerBackMusic()[static_cast<size_t>(index)]);
}

Engine::AudioSource* SimpleAudioManager::GetUIButtons() { return GetAudio(audioConfig ? audioConfig->GetUiButtons() : kNoClip); }
Engine::AudioSource* SimpleAudioManager::GetDamages() { return GetAudio(audioConfig ? audioConfig->GetDamages() : kNoClip); }
Engine::AudioSource* SimpleAudioManager::GetEnemyAttack() {
    return GetAudio(audioConfig ? audioConfig->GetEnemyAttack() : kNoClip);
}
Engine::AudioSource* SimpleAudioManager::GetBoom() { return GetAudio(audioConfig ? audioConfig->GetBoom() : kNoClip); }
Engine::AudioSource* SimpleAudioManager::GetHeal() { return GetAudio(audioConfig ? audioConfig->GetHeal() : kNoClip); }
Engine::AudioSource* SimpleAudioManager::GetMagnit() { return GetAudio(audioConfig ? audioConfig->GetMagnir() : kNoClip); }
Engine::AudioSource* SimpleAudioManager::GetCoinsDroppings() {
    return GetAudio(audioConfig ? audioConfig->GetCoinsDroppings() : kNoClip);
}
Engine::AudioSource* SimpleAudioManager::GetRunnerFinish() {
    return GetAudio(audioConfig ? audioConfig->GetRunnerFinish() : kNoClip);
}

void SimpleAudioManager::PlayGameBackMusic(int32_t startIndex) {
    // A new playlist replaces a running one rather than playing over it.
    playlistTask.Stop();
    // Stopping the task does not stop the sound it started, and that source is set to loop, so it
    // is silenced separately.
    if (Engine::AudioSource* track = playlistTrack.Get()) track->Stop();
    // Set before the task starts, because Playlist's loop runs only while this is true.
    IsPlayingSounds = true;
    playlistTask = StartTask(Playlist(startIndex));
}

void SimpleAudioManager::StopGameBackMusic() {
    IsPlayingSounds = false;
    playlistTask.Stop();
    if (Engine::AudioSource* track = playlistTrack.Get()) track->Stop();
}

// Plays one track per pass and stores the following index before waiting. With three tracks and a
// start at 2, it plays 2, stores 3 as 0, and goes on with 0, 1 and 2.
Engine::TimedTask SimpleAudioManager::Playlist(int32_t startIndex) {
    SetCheckedIndex(startIndex);
    while (IsPlayingSounds) {
        const int32_t track = checkedIndex;
        SetCheckedIndex(track + 1);
        Engine::Ref<Engine::AudioSource> source(GetBackMusic(track));
        if (!source) co_return;  // no playlist to play
        // Lets the start and stop methods reach the sounding track from outside the task.
        playlistTrack = source;
        source->Play();
        source->SetLoop(true);
        // Looping keeps the source sounding through this wait; the timer, not the end of the clip,
        // decides when the track changes.
        co_await Engine::WaitSeconds(source->Length());
        // The source may have been destroyed during the wait.
        if (source) source->Stop();
    }
}

}  // namespace OrvekGames::Audio

JELLY_COMPONENT(OrvekGames::Audio::SimpleAudioManager, "SimpleAudioManager");
