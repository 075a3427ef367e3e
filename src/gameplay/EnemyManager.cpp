#include "gameplay/EnemyManager.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::GamePlay {

JELLY_COMPONENT(EnemyManager, "EnemyManager");

}  // namespace OrvekGames::GamePlay
