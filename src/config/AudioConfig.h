#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/Reflect.h"

namespace Engine {
class Random;
}

namespace OrvekGames::Audio {

/// The game's sound clips, authored in Configs/AudioConfig. A clip left out plays nothing.
class AudioConfig {
public:
    using Clip = Engine::Asset<Engine::AudioClip>;

    std::vector<Clip> runnerBackMusic;  // entry 0 is the music of the game; the whole list is the playlist
    Clip damages;
    Clip enemyAttack;  // the player taking damage
    Clip boom;         // a mine exploding on a wall
    Clip heal;
    Clip magnit;        // a star picked up
    Clip runnerFinish;  // a room won
    Clip coinsDroppings;
    Clip uiButtons;
    // The character's own feedback.
    Clip armShot;     // an arm shot out
    Clip armStick;    // its tip stuck to a surface
    Clip armRelease;  // an arm let go
    Clip landing;     // the body landed from a fall
    Clip goo;         // the body fell into goo

    const std::vector<Clip>& GetRunnerBackMusic() const { return runnerBackMusic; }
    const Clip& GetDamages() const { return damages; }
    const Clip& GetEnemyAttack() const { return enemyAttack; }
    const Clip& GetBoom() const { return boom; }
    const Clip& GetHeal() const { return heal; }
    const Clip& GetMagnir() const { return magnit; }
    const Clip& GetRunnerFinish() const { return runnerFinish; }
    const Clip& GetCoinsDroppings() const { return coinsDroppings; }
    const Clip& GetUiButtons() const { return uiButtons; }
    const Clip& GetArmShot() const { return armShot; }
    const Clip& GetArmStick() const { return armStick; }
    const Clip& GetArmRelease() const { return armRelease; }
    const Clip& GetLanding() const { return landing; }
    const Clip& GetGoo() const { return goo; }

    /// One of `clips` drawn uniformly, or no clip for an empty list.
    static Clip GetRandomClip(const std::vector<Clip>& clips, Engine::Random& random);

    static void DescribeFields(Engine::TypeBuilder<AudioConfig>& t);
};

}  // namespace OrvekGames::Audio
