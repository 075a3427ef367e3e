/*
 * Turns a node's pose and the lens settings into view and projection matrices, and converts
 * between world points and screen pixels with them. Cameras enlist in their scene while enabled,
 * and Main picks one from that list. Both conversions start from the same projection and view
 * product, one applying it and the other its inverse, so a round trip needs the same width and
 * height.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/math/Mathf.h"
#include "platform/math/Trig.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace Engine {

void Camera::DescribeFields(TypeBuilder<Camera>& b) {
    b.Field("fieldOfView", &Camera::fieldOfView_)
        .Field("designAspect", &Camera::designAspect_)
        .Field("nearClip", &Camera::nearClip_)
        .Field("farClip", &Camera::farClip_)
        .Enum("clear", &Camera::clear_,
              {{"color", static_cast<int>(CameraClear::Color)}, {"sky", static_cast<int>(CameraClear::Sky)}})
        .Field("background", &Camera::background_)
        .Field("skyTop", &Camera::skyTop_)
        .Field("skyBottom", &Camera::skyBottom_)
        .Field("depth", &Camera::depth_);
}

JELLY_COMPONENT(Camera, "Camera");

Camera* Camera::Main(const Scene& scene) { return Pick(scene.Listed<Camera>()); }

void Camera::OnEnable() { GetScene().Enlist(*this); }

void Camera::OnDisable() { GetScene().Delist(*this); }

Camera* Camera::Pick(const std::vector<Camera*>& cameras) {
    Camera* best = nullptr;
    for (Camera* c : cameras) {
        if (!c->IsActiveAndEnabled()) continue;
        // The comparison is strict, so the earliest listed camera wins a tie: depths 0, 1, 1 pick
        // the second. The result is null when no camera is active.
        if (!best || c->depth_ > best->depth_) best = c;
    }
    return best;
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
    nearClip_ = nearClip;
    farClip_ = farClip;
}

void Camera::SetBackground(Rgba color) {
    background_ = color;
    clear_ = CameraClear::Color;
}

void Camera::SetSky(Rgba top, Rgba bottom) {
    skyTop_ = top;
    skyBottom_ = bottom;
    clear_ = CameraClear::Sky;
}

Mat4 Camera::ViewMatrix() const { return Mat4::View(Node().Position(), Node().Rotation()); }

float Camera::FieldOfViewFor(float aspect) const {
    // The negated tests also catch NaN. Screens at least as wide as the design keep the vertical
    // angle and show more at the sides.
    if (!(designAspect_ > 0) || !(aspect > 0) || aspect >= designAspect_) return fieldOfView_;
    // Same half-width as at the design aspect: tan(v/2) * aspect = tan(v0/2) * designAspect.
    const float halfTan = Trig::Tan(fieldOfView_ * Mathf::kDeg2Rad * 0.5f) * designAspect_ / aspect;
    // For 60 degrees designed at 16:9 and shown at 4:3, halfTan is 0.577 * 1.778 / 1.333 = 0.770,
    // which gives about 75 degrees.
    return 2.0f * Trig::Atan(halfTan) * Mathf::kRad2Deg;
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    const float safeAspect = aspect > 0 ? aspect : 1.0f;
    return Mat4::Perspective(FieldOfViewFor(safeAspect), safeAspect, nearClip_, farClip_);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, float width, float height) const {
    Mat4 viewProjection = ProjectionMatrix(width / height) * ViewMatrix();
    float w = 0;
    Vec3 ndc = viewProjection.MultiplyPoint(world, &w);
    // Maps -1..1 onto the screen size, so an x of 0.5 at width 800 gives 600. The third component
    // is w, not the normalized depth.
    return {(ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height, w};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Device& device = GetRuntime().GetDevice();
    return WorldToScreenPoint(world, static_cast<float>(device.ScreenWidth()), static_cast<float>(device.ScreenHeight()));
}

void Camera::ScreenPointToRay(Vec2 pixel, float width, float height, Vec3& origin, Vec3& direction) const {
    Mat4 inverse = Mat4::Inverse(ProjectionMatrix(width / height) * ViewMatrix());
    Vec2 ndc = {pixel.x / width * 2.0f - 1.0f, pixel.y / height * 2.0f - 1.0f};
    Vec3 nearPoint = inverse.MultiplyPoint({ndc.x, ndc.y, -1.0f});
    Vec3 farPoint = inverse.MultiplyPoint({ndc.x, ndc.y, 1.0f});
    // The ray starts at the unprojected near point, not at the camera's own position.
    origin = nearPoint;
    direction = (farPoint - nearPoint).Normalized();
}

}  // namespace Engine
