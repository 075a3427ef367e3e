#include "core/GamePlayManager.h"

#include "data/PlayerData.h"
#include "platform/core/Runtime.h"
#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::GamePlay {

void GamePlayManager::OnCreate() {
    outcomes.reserve(kOutcomesReserved);
    stepsDone = GetRuntime().OnStepsDone().SubscribeScoped([this] { RaiseOutcomes(); });
    Player::PlayerManager* player = GetPlayerManager();
    if (!player) return;
    playerConnections.push_back(player->OnDestroyed.SubscribeScoped([this] { outcomes.push_back({Outcome::Lost, {}}); }));
    playerConnections.push_back(
        player->OnHitFriend.SubscribeScoped([this](FriendManager&) { outcomes.push_back({Outcome::Won, {}}); }));
    playerConnections.push_back(player->OnAddStar.SubscribeScoped([this] { outcomes.push_back({Outcome::Star, {}}); }));
}

void GamePlayManager::OnUpdate() {
    // Scaled frame time: a paused game (time scale 0) adds nothing.
    if (clockRunning) timer += GetRuntime().Clock().DeltaTime();
}

void GamePlayManager::RaiseOutcomes() {
    // A handler may list more (a body destroyed by what a win set off): the loop reads each by index.
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const StepOutcome outcome = outcomes[i];
        Raise(outcome);
    }
    outcomes.clear();
    RaiseHeldMines();
}

void GamePlayManager::Raise(const StepOutcome& outcome) {
    switch (outcome.what) {
        case Outcome::Lost:
            if (gameIsEnded) return;
            if (Player::PlayerManager* body = GetPlayerManager()) onPlayerLose.Raise(*body);
            return;
        case Outcome::Won:
            if (gameIsEnded) return;
            if (LevelManager* room = levelManager.Get()) onLevelPassed.Raise(*room);
            return;
        case Outcome::Kill:
            // Not guarded by the end: a kill after the win is still reported (it pays nothing).
            if (EnemyManager* enemy = outcome.enemy.Get()) onEnemyDestroyed.Raise(*enemy);
            return;
        case Outcome::Star:
            // Stars still count after the room has ended; the best stars were written at the win.
            levelResult->stars += 1;
            if (playerData) playerData->Update(false);
            return;
    }
}

void GamePlayManager::RaiseHeldMines() {
    const Player::PlayerManager* player = GetPlayerManager();
    const int32_t held = player ? player->HeldMines() : 0;
    if (held == heldMines) return;
    heldMines = held;
    onHeldMinesChanged.Raise(held);
}

void GamePlayManager::Init(LevelManager& room, Data::PlayerData& profile) {
    if (Player::PlayerManager* player = GetPlayerManager()) player->Init(room, profile);
}

void GamePlayManager::StartControll() {
    if (!gameIsEnded) {
        timer = 0.0f;
        clockRunning = true;
    }
    if (Player::PlayerManager* player = GetPlayerManager()) player->StartControll();
}

void GamePlayManager::StartGame(Data::PlayerData& profile, Data::IDataManager& dataManager, LevelManager& room) {
    IGamePlayManager::StartGame(profile, dataManager, room);
    timer = 0.0f;
    clockRunning = false;
    gameIsEnded = false;
    outcomes.clear();
    levelResult->stars = 0;
    if (Player::PlayerManager* player = GetPlayerManager()) player->StartGame(profile);
    WatchEnemies(room);
}

void GamePlayManager::WatchEnemies(LevelManager& room) {
    enemyConnections.clear();
    enemyManagers.clear();
    // Only enemies on active nodes now; one switched on later is not watched.
    for (EnemyManager* enemy : room.Node().GetComponentsInChildren<EnemyManager>(false)) {
        enemyManagers.emplace_back(enemy);
        // The signal lives in the enemy, so the enemy exists whenever this handler runs.
        enemyConnections.push_back(enemy->OnDestroyed.SubscribeScoped(
            [this, enemy] { outcomes.push_back({Outcome::Kill, Engine::Ref<EnemyManager>(enemy)}); }));
    }
}

void GamePlayManager::StopGame() {
    gameIsEnded = true;
    clockRunning = false;
    levelResult->gameTime = static_cast<int32_t>(timer);
}

void GamePlayManager::DescribeFields(Engine::TypeBuilder<GamePlayManager>& t) { t.Inherit<IGamePlayManager>(); }

JELLY_COMPONENT(GamePlayManager, "GamePlayManager");

}  // namespace OrvekGames::GamePlay
