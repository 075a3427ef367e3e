#pragma once

#include "platform/math/Rgba.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace Engine {

/// Scene-wide look: hemisphere ambient light (sky colour from above, ground colour from below),
/// linear distance fog and how far from the camera shadows reach. The first active one counts;
/// a scene without one gets these defaults.
///
/// Content fields: ambientSky, ambientGround, fog, fogColor, fogStart, fogEnd, shadowDistance.
class RenderSettings : public Component {
public:
    static void DescribeFields(TypeBuilder<RenderSettings>& b);

    Rgba ambientSky = {0.42f, 0.46f, 0.55f, 1};
    Rgba ambientGround = {0.3f, 0.27f, 0.25f, 1};
    bool fog = false;
    Rgba fogColor = {0.8f, 0.88f, 0.95f, 1};
    float fogStart = 150.0f;  // distance from the camera where fog begins
    float fogEnd = 600.0f;    // distance where only fog is seen
    float shadowDistance = 250.0f;

protected:
    // On the scene's list of settingss while alive, so the renderer finds it without a scan.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
