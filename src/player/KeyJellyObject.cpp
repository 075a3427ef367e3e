/*
 * Keeps the arm that took the target and the connected mark, which SetJelly sets and nothing here
 * clears.
 */
#include "player/KeyJellyObject.h"

#include "platform/reflect/TypeRegistry.h"
#include "player/JellyManager.h"

namespace OrvekGames::Player {

void KeyJellyObject::DescribeFields(Engine::TypeBuilder<KeyJellyObject>& /*t*/) {}

void KeyJellyObject::SetJelly(JellyManager& arm) {
    jellyManager = arm;
    isConnected = true;
}

JELLY_COMPONENT(KeyJellyObject, "KeyJellyObject");

}  // namespace OrvekGames::Player
