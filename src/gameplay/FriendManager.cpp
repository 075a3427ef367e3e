#include "gameplay/FriendManager.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::GamePlay {

JELLY_COMPONENT(FriendManager, "FriendManager");

}  // namespace OrvekGames::GamePlay
