#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TimedTask.h"

namespace OrvekGames::Audio {

class AudioConfig;

/// The game's sounds: one audio source per clip, made on first use, which callers play, stop, loop
/// or ask whether it is playing; a background-music playlist over the configured music; and a task
/// that plays one sound after another. The sources are null when their clip is missing.
class IAudioManager : public Engine::Component {
public:
    Engine::Asset<AudioConfig> audioConfig;  // set in the editor
    bool IsPlayingSounds = false;            // the background playlist is running

    static void DescribeFields(Engine::TypeBuilder<IAudioManager>& t);

    /// Index of the next playlist track. Setting a negative value or one past the last track stores 0.
    int32_t CheckedIndex() const { return checkedIndex; }
    void SetCheckedIndex(int32_t value);

    /// The music of the game (playlist entry 0).
    virtual Engine::AudioSource* GetBackMusic() = 0;
    virtual Engine::AudioSource* GetUIButtons() = 0;
    virtual Engine::AudioSource* GetDamages() = 0;
    virtual Engine::AudioSource* GetEnemyAttack() = 0;
    virtual Engine::AudioSource* GetBoom() = 0;
    virtual Engine::AudioSource* GetHeal() = 0;
    virtual Engine::AudioSource* GetMagnit() = 0;
    virtual Engine::AudioSource* GetCoinsDroppings() = 0;
    virtual Engine::AudioSource* GetRunnerFinish() = 0;
    /// The character's feedback: an arm shot, stuck and let go, a landing and a fall into goo (null
    /// when the configuration has no clip).
    Engine::AudioSource* GetArmShot();
    Engine::AudioSource* GetArmStick();
    Engine::AudioSource* GetArmRelease();
    Engine::AudioSource* GetLanding();
    Engine::AudioSource* GetGoo();
    /// Playlist entry `index` (null outside the playlist).
    virtual Engine::AudioSource* GetBackMusic(int32_t index) = 0;
    /// Plays the playlist from `startIndex` (0 when out of range), each track for its length, round
    /// and round until stopped.
    virtual void PlayGameBackMusic(int32_t startIndex) = 0;
    /// Ends the playlist and silences its current track at once.
    virtual void StopGameBackMusic() = 0;

    /// Plays `newAudio` `deltaTime` seconds after `currentAudio` has finished, as a task of this
    /// manager. Without `newAudio` nothing is played.
    Engine::TimedTask PlaeyAfter(Engine::AudioSource* currentAudio, Engine::AudioSource* newAudio, float deltaTime);

protected:
    IAudioManager() = default;

    /// The source of `clip`, made on first request; null without a clip.
    virtual Engine::AudioSource* GetAudio(const Engine::Asset<Engine::AudioClip>& clip) = 0;
    /// Number of playlist tracks (0 without a configuration).
    int32_t TrackCount() const;

    int32_t checkedIndex = 0;
};

}  // namespace OrvekGames::Audio
