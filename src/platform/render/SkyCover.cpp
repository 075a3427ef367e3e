/*
 * Keeps each enabled cover on its scene's list and takes it off when disabled.
 */
#include "platform/render/SkyCover.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace Engine {

JELLY_COMPONENT(SkyCover, "SkyCover");

void SkyCover::OnEnable() { GetScene().Enlist(*this); }

void SkyCover::OnDisable() { GetScene().Delist(*this); }

}  // namespace Engine
