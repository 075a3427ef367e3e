#include "core/GamePlayManager.h"

#include "data/PlayerData.h"
#include "platform/core/Runtime.h"
#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::GamePlay {

void GamePlayManager::OnCreate() {
    Player::PlayerManager* player = GetPlayerManager();
    if (!player) return;
    playerConnections.push_back(player->OnDestroyed.SubscribeScoped([this] {
        if (gameIsEnded) return;
        if (Player::PlayerManager* body = GetPlayerManager()) onPlayerLose.Raise(*body);
    }));
    playerConnections.push_back(player->OnHitFriend.SubscribeScoped([this](FriendManager&) {
        if (gameIsEnded) return;
        if (LevelManager* room = levelManager.Get()) onLevelPassed.Raise(*room);
    }));
    // Stars still count after the room has ended; the best stars were written at the win.
    playerConnections.push_back(player->OnAddStar.SubscribeScoped([this] {
        levelResult->stars += 1;
        if (playerData) playerData->Update(false);
    }));
}

void GamePlayManager::OnUpdate() {
    // Scaled frame time: a paused game (time scale 0) adds nothing.
    if (clockRunning) timer += GetRuntime().Clock().DeltaTime();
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
        enemyConnections.push_back(
            enemy->OnDestroyed.SubscribeScoped([this, enemy] { onEnemyDestroyed.Raise(*enemy); }));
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
