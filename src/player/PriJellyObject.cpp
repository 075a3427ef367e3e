/*
 * Registers a marker component with no fields to expose; having it on a node is all it says.
 */
#include "player/PriJellyObject.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::Player {

void PriJellyObject::DescribeFields(Engine::TypeBuilder<PriJellyObject>& /*t*/) {}

JELLY_COMPONENT(PriJellyObject, "PriJellyObject");

}  // namespace OrvekGames::Player
