/*
 * Holds the parts of the audio manager that do not depend on how sources are made: the playlist
 * index, the character's sounds and delayed playback. The sound getters pick a clip from the
 * configuration and leave the source to the derived class's GetAudio.
 */
#include "audio/IAudioManager.h"

#include "config/AudioConfig.h"
#include "platform/object/Ref.h"

namespace OrvekGames::Audio {

namespace {

// Polls once a frame until the current sound stops. A missing current sound ends that wait at
// once, so only the delay remains.
Engine::TimedTask PlayAfterTask(Engine::Ref<Engine::AudioSource> currentAudio, Engine::Ref<Engine::AudioSource> newAudio,
                                float deltaTime) {
    while (newAudio && currentAudio && currentAudio->IsPlaying()) co_await Engine::NextFrame();
    if (!newAudio) co_return;
    co_await Engine::WaitSeconds(deltaTime);
    // Tested again because the source may have been destroyed during the delay.
    if (newAudio) newAudio->Play();
}

}  // namespace

void IAudioManager::DescribeFields(Engine::TypeBuilder<IAudioManager>& t) {
    t.Field("audioConfig", &IAudioManager::audioConfig);
}

int32_t IAudioManager::TrackCount() const {
    return audioConfig ? static_cast<int32_t>(audioConfig->GetRunnerBackMusic().size()) : 0;
}

void IAudioManager::SetCheckedIndex(int32_t value) {
    // With three tracks, 2 is kept while 3 and -1 become 0. With no tracks the upper limit is -1,
    // so every value becomes 0.
    checkedIndex = (value < 0 || value > TrackCount() - 1) ? 0 : value;
}

Engine::AudioSource* IAudioManager::GetArmShot() { return audioConfig ? GetAudio(audioConfig->GetArmShot()) : nullptr; }
Engine::AudioSource* IAudioManager::GetArmStick() { return audioConfig ? GetAudio(audioConfig->GetArmStick()) : nullptr; }
Engine::AudioSource* IAudioManager::GetArmRelease() {
    return audioConfig ? GetAudio(audioConfig->GetArmRelease()) : nullptr;
}
Engine::AudioSource* IAudioManager::GetLanding() { return audioConfig ? GetAudio(audioConfig->GetLanding()) : nullptr; }
Engine::AudioSource* IAudioManager::GetGoo() { return audioConfig ? GetAudio(audioConfig->GetGoo()) : nullptr; }

Engine::TimedTask IAudioManager::PlaeyAfter(Engine::AudioSource* currentAudio, Engine::AudioSource* newAudio,
                                            float deltaTime) {
    return StartTask(PlayAfterTask(currentAudio, newAudio, deltaTime));
}

}  // namespace OrvekGames::Audio
