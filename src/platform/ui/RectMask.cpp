/*
 * Registers a component that has no fields to describe.
 */
#include "platform/ui/RectMask.h"

#include "platform/reflect/TypeRegistry.h"

namespace Engine {

JELLY_COMPONENT(RectMask, "RectMask");

}  // namespace Engine
