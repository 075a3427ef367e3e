/*
 * Fits an orthographic box around what the camera sees, looking along the light, and draws the
 * casters' depth into the shadow map. The box is measured in light space, stretched back towards
 * the light for casters, then snapped to whole texels before any matrix is built from it. The
 * resulting matrix, texel size and depth range go into RendererState along with shadowsOn. The
 * caster list must be filled beforehand, and the shadow framebuffer is still bound on return.
 */
#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/detail/RendererState.h"
#include "platform/scene/SceneNode.h"

namespace Engine::detail {

namespace {

// The light-space box holding the camera's view out to the shadow distance.
void FitShadowBox(const Camera& camera, float aspect, float shadowDistance, const Mat4& lightView, Vec3& lo,
                  Vec3& hi) {
    const SceneNode& node = camera.Node();
    Vec3 eye = node.Position();
    Quat rotation = node.Rotation();
    float nearZ = camera.NearClip();
    // The far end stays at least one unit beyond the near one. With near 0.3 and far 500, a shadow
    // distance of 40 gives 40, and a distance of 0 gives 1.3.
    float farZ = std::max(nearZ + 1.0f, std::min(camera.FarClip(), shadowDistance));
    float tanHalf = std::tan(camera.FieldOfViewFor(aspect) * Mathf::kDeg2Rad * 0.5f);
    // Starting inside out lets the first corner replace both bounds.
    lo = Vec3::One() * Mathf::kInfinity;
    hi = Vec3::One() * -Mathf::kInfinity;
    for (float z : {nearZ, farZ}) {
        float halfH = z * tanHalf, halfW = halfH * aspect;
        for (int corner = 0; corner < 4; ++corner) {
            // Bit 0 of corner picks the side and bit 1 the height: 0 is lower left, 3 is upper
            // right.
            Vec3 view = {(corner & 1) ? halfW : -halfW, (corner & 2) ? halfH : -halfH, z};
            Vec3 light = lightView.MultiplyPoint3x4(eye + rotation * view);
            lo = Vec3::Min(lo, light);
            hi = Vec3::Max(hi, light);
        }
    }
}

}  // namespace

void RenderShadowMap(RendererState& s, const DirectionalLight& light, const RenderSettings* settings,
                     const Camera& camera, float aspect) {
    Vec3 direction = light.Direction();
    // A light without a direction draws nothing and leaves the shadow state in s as it was.
    if (direction.SqrMagnitude() < 1e-8f) return;
    // A look rotation needs an up vector that is not parallel to the direction, so a nearly
    // vertical light uses Forward.
    Vec3 up = std::fabs(direction.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
    // The light's view sits at the world origin, not at the camera, so the texel grid used for
    // snapping stays put while the camera moves.
    Mat4 lightView = Mat4::View(Vec3::Zero(), Quat::LookRotation(direction, up));
    float distance = settings ? settings->shadowDistance : RenderSettings{}.shadowDistance;

    Vec3 lo, hi;
    FitShadowBox(camera, aspect, distance, lightView, lo, hi);
    // Casters between the light and the view still throw shadows into it: reach back to them.
    for (const CasterItem& c : s.casters) {
        Vec3 p = lightView.MultiplyPoint3x4(c.center);
        // Casters beside the box cannot throw a shadow into it along the light, so they must not
        // stretch its depth.
        if (p.x + c.radius < lo.x || p.x - c.radius > hi.x || p.y + c.radius < lo.y || p.y - c.radius > hi.y) continue;
        lo.z = std::min(lo.z, p.z - c.radius);
    }
    lo.z -= 1.0f;

    // Whole-unit sizes and texel-snapped corners keep shadow edges from crawling as the camera
    // glides.
    const float size = static_cast<float>(s.shadowSize);
    // The box is square: spans of 37.2 and 21 give an extent of 38, and with a 1024 map a texel of
    // about 0.037.
    float extent = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y));
    float texel = extent / size;
    lo.x = std::floor(lo.x / texel) * texel;
    lo.y = std::floor(lo.y / texel) * texel;
    hi.x = lo.x + extent;
    hi.y = lo.y + extent;

    Mat4 projection = Mat4::Orthographic(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z);
    Mat4 lightMatrix = projection * lightView;
    // Clip coordinates run from -1 to 1 and texture coordinates from 0 to 1, so this halves and
    // then shifts: -1 becomes 0 and 1 stays 1.
    Mat4 toTexture = Mat4::Translation({0.5f, 0.5f, 0.5f}) * Mat4::Scale({0.5f, 0.5f, 0.5f});
    s.shadowMatrix = toTexture * lightMatrix;
    s.shadowWorldTexel = texel;
    s.shadowDepthRange = std::max(hi.z - lo.z, 1e-3f);
    s.shadowsOn = true;

    Frustum box;
    box.FromMatrix(lightMatrix);
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFramebuffer);
    glViewport(0, 0, s.shadowSize, s.shadowSize);
    // Clearing depth obeys the depth mask, so the mask has to be on first.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, so that lit surfaces do not shadow
    // themselves.
    glPolygonOffset(1.5f, 2.0f);
    s.depthProgram.Use();
    int boundMesh = -1;
    bool culling = true;
    glEnable(GL_CULL_FACE);
    for (const CasterItem& c : s.casters) {
        if (!box.SphereVisible(c.center, c.radius)) continue;
        if (c.meshSlot != boundMesh) {
            glBindVertexArray(s.cache.Mesh(c.meshSlot).vao);
            boundMesh = c.meshSlot;
        }
        // The two flags being equal means the current culling state is wrong for this caster;
        // otherwise the state change is saved.
        if (c.doubleSided == culling) {
            culling = !c.doubleSided;
            if (culling) {
                glEnable(GL_CULL_FACE);
            } else {
                glDisable(GL_CULL_FACE);
            }
        }
        Mat4 m = lightMatrix * c.model;
        glUniformMatrix4fv(s.depthLightMatrix, 1, GL_FALSE, m.Data());
        // The offset is in bytes: firstIndex 300 starts at byte 1200.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * sizeof(uint32_t)));
        ++s.stats.drawCalls;
        ++s.stats.shadowCasters;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The last caster may have been double-sided and left culling off.
    glEnable(GL_CULL_FACE);
}

}  // namespace Engine::detail
