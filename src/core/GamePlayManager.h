#pragma once

#include <cstdint>
#include <vector>

#include "core/IGamePlayManager.h"

namespace OrvekGames::GamePlay {

/// The game's referee. What the character and the enemies do inside a fixed step (the friend
/// reached, the body destroyed, an enemy killed, a star taken) goes on a list in the order it
/// happened; the list is drained once a frame after the fixed steps (the runtime's OnStepsDone), and
/// only then are the referee's signals raised. A loss or a win is reported at most once per room:
/// the first of them drained ends the room, and the rest of the list then reports neither.
class GamePlayManager final : public IGamePlayManager {
public:
    Engine::Signal<Player::PlayerManager&>& OnPlayerLose() override { return onPlayerLose; }
    Engine::Signal<EnemyManager&>& OnEnemyDestroyed() override { return onEnemyDestroyed; }
    Engine::Signal<LevelManager&>& OnLevelPassed() override { return onLevelPassed; }
    /// The number of mines the character's arms hold changed (raised at the drain, with the new count).
    Engine::Signal<int32_t>& OnHeldMinesChanged() { return onHeldMinesChanged; }

    void Init(LevelManager& room, Data::PlayerData& profile) override;
    /// Hands control to the player and starts the room's clock: time on the start screen, in the
    /// settings or in the store before PLAY is not the player's time.
    void StartControll() override;
    /// Also resets the clock (stopped until StartControll), forgets outcomes not yet drained and
    /// watches every enemy on an active node of the room.
    void StartGame(Data::PlayerData& profile, Data::IDataManager& dataManager, LevelManager& room) override;
    /// Stops the clock and fixes the result's whole seconds.
    void StopGame() override;

    /// Raises the signals of the outcomes listed since the last drain, in the order they happened.
    /// The runtime calls it after the fixed steps; tests that raise the character's signals call it.
    void RaiseOutcomes();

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
    enum class Outcome : uint8_t { Won,
                                   Lost,
                                   Kill,
                                   Star };
    struct StepOutcome {
        Outcome what;
        Engine::Ref<EnemyManager> enemy;  // the one killed (Kill only)
    };
    /// Room for the outcomes of a busy frame without growing in play.
    static constexpr size_t kOutcomesReserved = 32;

    void WatchEnemies(LevelManager& room);
    void Raise(const StepOutcome& outcome);
    void RaiseHeldMines();

    bool gameIsEnded = false;
    float timer = 0.0f;         // seconds since the player pressed PLAY
    bool clockRunning = false;  // between StartControll and StopGame
    int32_t heldMines = 0;      // the count last raised by OnHeldMinesChanged
    std::vector<Engine::Ref<EnemyManager>> enemyManagers;
    std::vector<StepOutcome> outcomes;  // listed in the steps, drained after them

    Engine::Signal<Player::PlayerManager&> onPlayerLose;
    Engine::Signal<EnemyManager&> onEnemyDestroyed;
    Engine::Signal<LevelManager&> onLevelPassed;
    Engine::Signal<int32_t> onHeldMinesChanged;
    Engine::ScopedConnection stepsDone;
    std::vector<Engine::ScopedConnection> playerConnections;
    std::vector<Engine::ScopedConnection> enemyConnections;
};

}  // namespace OrvekGames::GamePlay
