#pragma once

#include <vector>

#include "platform/math/Mat4.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"

namespace Engine {

class Scene;

/// What a camera paints before the scene: one colour, or a vertical gradient sky.
enum class CameraClear { Color,
                         Sky };

/// A perspective camera at its node, looking along the node's forward (+Z) axis. The game's
/// camera is turned 180° about Y, so it looks along world −Z and screen right is world −X.
///
/// Content fields: fieldOfView (vertical, degrees), designAspect (width / height the view was
/// framed at; 0 keeps the vertical field on every screen), nearClip, farClip, clear ("color" |
/// "sky"), background, skyTop, skyBottom, depth (the highest-depth active camera draws).
class Camera : public Component {
public:
    static void DescribeFields(TypeBuilder<Camera>& b);

    /// The active, enabled camera with the highest depth (the first of equals), or null.
    static Camera* Main(const Scene& scene);
    /// The same choice among the given cameras.
    static Camera* Pick(const std::vector<Camera*>& cameras);

    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    void SetDesignAspect(float aspect) { designAspect_ = aspect; }
    /// The vertical field of view on a screen of this width / height: the authored one, grown on
    /// screens narrower than the design aspect so the designed width stays in view (a tall phone
    /// sees more above and below, never less at the sides).
    float FieldOfViewFor(float aspect) const;
    float NearClip() const { return nearClip_; }
    float FarClip() const { return farClip_; }
    void SetClipPlanes(float nearClip, float farClip);
    CameraClear Clear() const { return clear_; }
    Rgba Background() const { return background_; }
    Rgba SkyTop() const { return skyTop_; }
    Rgba SkyBottom() const { return skyBottom_; }
    void SetBackground(Rgba color);
    void SetSky(Rgba top, Rgba bottom);
    int Depth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }

    /// World to view space (the inverse of the node's world pose, scale ignored).
    Mat4 ViewMatrix() const;
    /// View to GL clip space for a viewport of the given width / height.
    Mat4 ProjectionMatrix(float aspect) const;

    /// A world point in screen pixels of a width × height screen, origin at the bottom-left;
    /// z is the distance in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world, float width, float height) const;
    /// The same on the device's current screen.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// The ray from the camera through a pixel (bottom-left origin): its origin on the near
    /// plane and its unit direction.
    void ScreenPointToRay(Vec2 pixel, float width, float height, Vec3& origin, Vec3& direction) const;

protected:
    // On the scene's list of cameras while alive, so the renderer finds it without a scan.
    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView_ = 60.0f;
    float designAspect_ = 0.0f;
    float nearClip_ = 0.3f;
    float farClip_ = 1000.0f;
    CameraClear clear_ = CameraClear::Sky;
    Rgba background_ = {0.19f, 0.3f, 0.47f, 1};
    Rgba skyTop_ = {0.45f, 0.7f, 0.95f, 1};
    Rgba skyBottom_ = {0.85f, 0.93f, 1.0f, 1};
    int depth_ = 0;
};

}  // namespace Engine
