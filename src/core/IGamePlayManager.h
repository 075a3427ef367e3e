#pragma once

#include <memory>

#include "config/LevelResult.h"
#include "gameplay/EnemyManager.h"
#include "gameplay/LevelManager.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"
#include "player/PlayerManager.h"

namespace OrvekGames::Data {
class IDataManager;
class PlayerData;
}  // namespace OrvekGames::Data

namespace OrvekGames::GamePlay {

/// The referee of one room at a time: it owns the room's result, runs its clock and turns the player's
/// death, the rescue of the friend and each enemy's death into its own signals.
class IGamePlayManager : public Engine::Component {
public:
    Engine::Ref<Player::PlayerManager> playerManager;  // set in the editor

    Player::PlayerManager* GetPlayerManager() const { return playerManager.Get(); }
    /// The result of the current room; replaced only when a room's game starts.
    const std::shared_ptr<LevelResult>& GetLevelResult() const { return levelResult; }
    /// The root of the room being refereed (null before its game starts, or once it is gone).
    LevelManager* GetLevelManager() const { return levelManager.Get(); }

    /// The room is lost.
    virtual Engine::Signal<Player::PlayerManager&>& OnPlayerLose() = 0;
    /// An enemy of the room was destroyed.
    virtual Engine::Signal<EnemyManager&>& OnEnemyDestroyed() = 0;
    /// The room is won.
    virtual Engine::Signal<LevelManager&>& OnLevelPassed() = 0;

    /// Prepares the player body for the room.
    virtual void Init(LevelManager& room, Data::PlayerData& profile) = 0;
    /// Hands the character to the player.
    virtual void StartControll() = 0;
    /// Starts the room's game: remembers the room and the profile and creates a fresh result.
    virtual void StartGame(Data::PlayerData& profile, Data::IDataManager& dataManager, LevelManager& room);
    /// Ends the room: later wins and losses are not reported.
    virtual void StopGame() = 0;

    static void DescribeFields(Engine::TypeBuilder<IGamePlayManager>& t);

protected:
    IGamePlayManager() = default;

    Data::PlayerData* playerData = nullptr;
    Engine::Ref<LevelManager> levelManager;
    std::shared_ptr<LevelResult> levelResult = std::make_shared<LevelResult>();
};

}  // namespace OrvekGames::GamePlay
