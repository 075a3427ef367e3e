/*
 * Registers the vertical layout group under its component name.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/reflect/TypeRegistry.h"

namespace Engine {

JELLY_COMPONENT(VerticalLayoutGroup, "VerticalLayoutGroup");

}  // namespace Engine
