#include "player/PlayerManager.h"

#include "data/PlayerData.h"
#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::Player {

void PlayerManager::Init(GamePlay::LevelManager& /*levelManager*/, Data::PlayerData& data) { playerData = &data; }

void PlayerManager::StartGame(Data::PlayerData& data) {
    playerData = &data;
    health = data.healt;
    SetSkin(data.skinNumber, true);
}

void PlayerManager::StartControll() {}

void PlayerManager::SetSkin(int32_t number, bool /*inGame*/) { skinNumber = number; }

JELLY_COMPONENT(PlayerManager, "PlayerManager");

}  // namespace OrvekGames::Player
