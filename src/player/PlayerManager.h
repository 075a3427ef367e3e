#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"

namespace OrvekGames::Data {
class PlayerData;
}
namespace OrvekGames::GamePlay {
class FriendManager;
class LevelManager;
}  // namespace OrvekGames::GamePlay

namespace OrvekGames::Player {

/// The player's character: its health, its death and the signals through which the room learns what
/// happened to it.
///
/// Minimal form: the signals and the operations the game flow and the referee call, with only the
/// bookkeeping they rely on; bodies, arms, camera, effects and skins are completed by the player work.
class PlayerManager : public Engine::Component {
public:
    Engine::Signal<> OnDestroyed;                          // health ended at or below 0
    Engine::Signal<> OnAddStar;                            // a star was picked up
    Engine::Signal<> OnTakeDamage;
    Engine::Signal<> OnBoomBomb;                           // a mine blew a wall apart
    Engine::Signal<> OnHeal;
    Engine::Signal<GamePlay::FriendManager&> OnHitFriend;  // the friend was reached

    /// Prepares the character for the room: bodies held still, arms built, camera parked at the pivot.
    void Init(GamePlay::LevelManager& levelManager, Data::PlayerData& playerData);
    /// Takes the room's starting health from the profile and shows its skin.
    void StartGame(Data::PlayerData& playerData);
    /// Frees the bodies and hands control to the player.
    void StartControll();
    /// Shows a skin; in play (`inGame`) also recolours the arms and hair.
    void SetSkin(int32_t skinNumber, bool inGame);

    float GetHealth() const { return health; }
    int32_t GetSkinNumber() const { return skinNumber; }

private:
    Data::PlayerData* playerData = nullptr;
    float health = 2.0f;
    int32_t skinNumber = 0;
};

}  // namespace OrvekGames::Player
