/*
 * Describes the sound clips to the reflection layer, registers the config type and offers a random
 * pick from a list of clips.
 */
#include "config/AudioConfig.h"

#include "platform/device/Random.h"
#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::Audio {

AudioConfig::Clip AudioConfig::GetRandomClip(const std::vector<Clip>& clips, Engine::Random& random) {
    // Returns before the draw, since an empty list has no valid index.
    if (clips.empty()) return {};
    // The upper bound must be exclusive: three clips give Range(0, 3) and indexes 0 to 2.
    return clips[static_cast<size_t>(random.Range(0, static_cast<int>(clips.size())))];
}

void AudioConfig::DescribeFields(Engine::TypeBuilder<AudioConfig>& t) {
    // These strings follow the members, not the getters: the clip returned by GetMagnir is listed
    // as "magnit".
    t.Field("runnerBackMusic", &AudioConfig::runnerBackMusic)
        .Field("damages", &AudioConfig::damages)
        .Field("enemyAttack", &AudioConfig::enemyAttack)
        .Field("boom", &AudioConfig::boom)
        .Field("heal", &AudioConfig::heal)
        .Field("magnit", &AudioConfig::magnit)
        .Field("runnerFinish", &AudioConfig::runnerFinish)
        .Field("coinsDroppings", &AudioConfig::coinsDroppings)
        .Field("uiButtons", &AudioConfig::uiButtons)
        .Field("armShot", &AudioConfig::armShot)
        .Field("armStick", &AudioConfig::armStick)
        .Field("armRelease", &AudioConfig::armRelease)
        .Field("landing", &AudioConfig::landing)
        .Field("goo", &AudioConfig::goo);
}

JELLY_CONFIG(AudioConfig, "AudioConfig");

}  // namespace OrvekGames::Audio
