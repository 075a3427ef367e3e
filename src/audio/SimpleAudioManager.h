#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "audio/IAudioManager.h"
#include "platform/object/Ref.h"
#include "platform/scene/SceneNode.h"
#include "platform/tasks/TimedTask.h"

namespace OrvekGames::Audio {

/// The game's audio manager: every source sits on one node, "AudioContainer", at the scene root,
/// made on the first request of a scene (and again if it was destroyed). Sources are found by
/// their clip's name, so two clips of one name share the first one's source.
class SimpleAudioManager final : public IAudioManager {
public:
    static void DescribeFields(Engine::TypeBuilder<SimpleAudioManager>& t);

    Engine::AudioSource* GetBackMusic() override;
    Engine::AudioSource* GetUIButtons() override;
    Engine::AudioSource* GetDamages() override;
    Engine::AudioSource* GetEnemyAttack() override;
    Engine::AudioSource* GetBoom() override;
    Engine::AudioSource* GetHeal() override;
    Engine::AudioSource* GetMagnit() override;
    Engine::AudioSource* GetCoinsDroppings() override;
    Engine::AudioSource* GetRunnerFinish() override;
    Engine::AudioSource* GetBackMusic(int32_t index) override;
    void PlayGameBackMusic(int32_t startIndex) override;
    void StopGameBackMusic() override;

    /// The node carrying the sources (null before the first request of the scene).
    Engine::SceneNode* AudioContainer() const { return audioContainer.Get(); }

protected:
    Engine::AudioSource* GetAudio(const Engine::Asset<Engine::AudioClip>& clip) override;

private:
    void EnsureContainer();
    void Register(const Engine::Asset<Engine::AudioClip>& clip, bool loop);
    Engine::TimedTask Playlist(int32_t startIndex);

    std::optional<std::map<std::string, Engine::Ref<Engine::AudioSource>>> audios;  // by clip name
    Engine::Ref<Engine::SceneNode> audioContainer;
    Engine::TimedTask playlistTask;
    Engine::Ref<Engine::AudioSource> playlistTrack;  // the track the playlist started last
};

}  // namespace OrvekGames::Audio
