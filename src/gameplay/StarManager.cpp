#include "gameplay/StarManager.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::GamePlay {

JELLY_COMPONENT(StarManager, "StarManager");

}  // namespace OrvekGames::GamePlay
