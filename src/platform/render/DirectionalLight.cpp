/*
 * Binds the light's settings to content fields, takes its direction from its node, so turning the
 * node turns the light, and keeps it on the scene's list from OnEnable until OnDisable.
 */
#include "platform/render/DirectionalLight.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace Engine {

void DirectionalLight::DescribeFields(TypeBuilder<DirectionalLight>& b) {
    b.Field("color", &DirectionalLight::color_)
        .Field("intensity", &DirectionalLight::intensity_)
        .Field("shadows", &DirectionalLight::shadows_)
        .Field("shadowStrength", &DirectionalLight::shadowStrength_);
}

JELLY_COMPONENT(DirectionalLight, "DirectionalLight");

Vec3 DirectionalLight::Direction() const { return Node().Forward(); }

void DirectionalLight::OnEnable() { GetScene().Enlist(*this); }

void DirectionalLight::OnDisable() { GetScene().Delist(*this); }

}  // namespace Engine
