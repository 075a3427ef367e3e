#pragma once

#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace Engine {

/// The scene's sun: light travelling along its node's forward axis. One is used (the first
/// active one); without any, the scene is lit from above-front at half strength.
///
/// Content fields: color, intensity, shadows, shadowStrength (0 none .. 1 black).
class DirectionalLight : public Component {
public:
    static void DescribeFields(TypeBuilder<DirectionalLight>& b);

    Rgba Color() const { return color_; }
    void SetColor(Rgba color) { color_ = color; }
    float Intensity() const { return intensity_; }
    bool Shadows() const { return shadows_; }
    float ShadowStrength() const { return shadowStrength_; }
    /// The unit direction the light travels in, in world space.
    Vec3 Direction() const;

protected:
    // On the scene's list of lightss while alive, so the renderer finds it without a scan.
    void OnEnable() override;
    void OnDisable() override;

private:
    Rgba color_ = {1.0f, 0.96f, 0.9f, 1};
    float intensity_ = 1.0f;
    bool shadows_ = true;
    float shadowStrength_ = 0.55f;
};

}  // namespace Engine
