/*
 * Registers the concrete settings manager, whose Init only forwards to the base class to load the
 * record.
 */
#include "data/SimpleSettingsManager.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::Settings {

void SimpleSettingsManager::Init(Data::IDataManager& dataManager) { ISettingsManager::Init(dataManager); }

JELLY_COMPONENT(SimpleSettingsManager, "SimpleSettingsManager");

}  // namespace OrvekGames::Settings
