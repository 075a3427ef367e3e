/*
 * Registers the profile manager by name; its behaviour comes from IPlayerProfileManager.
 */
#include "data/GloobPlayerProfileManager.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::Data {

JELLY_COMPONENT(GloobPlayerProfileManager, "GloobPlayerProfileManager");

}  // namespace OrvekGames::Data
