/*
 * Registers the row layout under the name "HorizontalLayoutGroup" for the reflection system.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/reflect/TypeRegistry.h"

namespace Engine {

JELLY_COMPONENT(HorizontalLayoutGroup, "HorizontalLayoutGroup");

}  // namespace Engine
