/*
 * Init swaps in a newly loaded profile; earlier references and subscriptions stay with the old
 * object.
 */
#include "data/IPlayerProfileManager.h"

#include "data/IDataManager.h"

namespace OrvekGames::Data {

void IPlayerProfileManager::Init(IDataManager& dataManager) { playerData = dataManager.GetPlayerData(); }

}  // namespace OrvekGames::Data
