/*
 * Describes the component's fields by name to the type registry and keeps each enabled instance on
 * its scene's list, which is where SceneRenderer looks up the settings that light and fog a frame.
 */
#include "platform/render/RenderSettings.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"

namespace Engine {

void RenderSettings::DescribeFields(TypeBuilder<RenderSettings>& b) {
    b.Field("ambientSky", &RenderSettings::ambientSky)
        .Field("ambientGround", &RenderSettings::ambientGround)
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogStart", &RenderSettings::fogStart)
        .Field("fogEnd", &RenderSettings::fogEnd)
        .Field("shadowDistance", &RenderSettings::shadowDistance);
}

JELLY_COMPONENT(RenderSettings, "RenderSettings");

void RenderSettings::OnEnable() { GetScene().Enlist(*this); }

void RenderSettings::OnDisable() { GetScene().Delist(*this); }

}  // namespace Engine
