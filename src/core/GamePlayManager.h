#pragma once

#include <vector>

#include "core/IGamePlayManager.h"

namespace OrvekGames::GamePlay {

/// The game's referee. A loss or a win is reported at most once per room: the game flow stops the room
/// inside its handler of the first.
class GamePlayManager final : public IGamePlayManager {
public:
    Engine::Signal<Player::PlayerManager&>& OnPlayerLose() override { return onPlayerLose; }
    Engine::Signal<EnemyManager&>& OnEnemyDestroyed() override { return onEnemyDestroyed; }
    Engine::Signal<LevelManager&>& OnLevelPassed() override { return onLevelPassed; }

    void Init(LevelManager& room, Data::PlayerData& profile) override;
    /// Hands control to the player and starts the room's clock: time on the start screen, in the
    /// settings or in the store before PLAY is not the player's time.
    void StartControll() override;
    /// Also resets the clock (stopped until StartControll) and watches every enemy on an active node of the room.
    void StartGame(Data::PlayerData& profile, Data::IDataManager& dataManager, LevelManager& room) override;
    /// Stops the clock and fixes the result's whole seconds.
    void StopGame() override;

    bool IsGameEnded() const { return gameIsEnded; }
    float GetTimer() const { return timer; }
    bool IsClockRunning() const { return clockRunning; }
    /// The enemies watched since the room's game started.
    const std::vector<Engine::Ref<EnemyManager>>& GetEnemyManagers() const { return enemyManagers; }

    static void DescribeFields(Engine::TypeBuilder<GamePlayManager>& t);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void WatchEnemies(LevelManager& room);

    bool gameIsEnded = false;
    float timer = 0.0f;         // seconds since the player pressed PLAY
    bool clockRunning = false;  // between StartControll and StopGame
    std::vector<Engine::Ref<EnemyManager>> enemyManagers;

    Engine::Signal<Player::PlayerManager&> onPlayerLose;
    Engine::Signal<EnemyManager&> onEnemyDestroyed;
    Engine::Signal<LevelManager&> onLevelPassed;
    std::vector<Engine::ScopedConnection> playerConnections;
    std::vector<Engine::ScopedConnection> enemyConnections;
};

}  // namespace OrvekGames::GamePlay
