/*
 * Starts a room's game by storing the room, the profile and a result of its own.
 */
#include "core/IGamePlayManager.h"

namespace OrvekGames::GamePlay {

void IGamePlayManager::StartGame(Data::PlayerData& profile, Data::IDataManager& /*dataManager*/, LevelManager& room) {
    levelManager = &room;
    playerData = &profile;
    // Replaced, not reset: a holder of the last room's result keeps its values.
    levelResult = std::make_shared<LevelResult>();
}

void IGamePlayManager::DescribeFields(Engine::TypeBuilder<IGamePlayManager>& t) {
    t.Field("playerManager", &IGamePlayManager::playerManager).Required();
}

}  // namespace OrvekGames::GamePlay
