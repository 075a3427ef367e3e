/*
 * Init replaces the settings object, so references must be taken again afterwards.
 */
#include "data/ISettingsManager.h"

#include "data/IDataManager.h"

namespace OrvekGames::Settings {

void ISettingsManager::Init(Data::IDataManager& dataManager) { settingsData = dataManager.GetSettingsData(); }

}  // namespace OrvekGames::Settings
