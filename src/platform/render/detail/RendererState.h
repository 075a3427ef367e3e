#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/math/Mat4.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec3.h"
#include "platform/render/RenderStats.h"
#include "platform/render/detail/GlProgram.h"
#include "platform/render/detail/GpuCache.h"
#include "platform/render/detail/PassClock.h"

namespace Engine {
class Camera;
class DirectionalLight;
class Material;
class MeshRenderer;
class ParticleEffect;
class RenderSettings;
class Scene;
}  // namespace Engine

namespace Engine::detail {

/// One sub-mesh of one renderer with one material, ready to draw.
struct DrawItem {
    Mat4 model;
    float normalMatrix[9];
    const Material* material = nullptr;
    int meshSlot = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    float depth = 0.0f;  // along the view, for sorting
    bool receiveShadows = true;
    int program = 0;  // index into RendererState::meshPrograms
};

struct CasterItem {
    Mat4 model;
    int meshSlot = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool doubleSided = false;
    Vec3 center;
    float radius = 0.0f;
};

/// Six planes of a view volume (inward normals); a sphere is inside unless fully behind one.
struct Frustum {
    float planes[6][4];
    void FromMatrix(const Mat4& viewProjection);
    bool SphereVisible(const Vec3& center, float radius) const;
};

struct MeshUniforms {
    GLint model, normalMatrix, viewProjection, shadowMatrix, shadowNormalOffset, uvScale;
    GLint color, texture, emissive, rim, rimColor, wrap, gloss, lit;
    GLint lightDirection, lightColor, ambientSky, ambientGround, cameraPosition, toEye, fogColor, fogParams;
    GLint shadowMap, shadowStrength, shadowTexel, shadowBias;
};

struct ParticleUniforms {
    GLint viewProjection, cameraRight, cameraUp, look, texture, useTexture;
};

/// What one frame knows about its camera and light, shared by the passes.
struct FrameView {
    Mat4 view;
    Mat4 projection;
    Mat4 viewProjection;
    Vec3 cameraPosition;
    Vec3 cameraForward;
    Vec3 cameraRight;
    Vec3 cameraUp;
    Frustum frustum;
    bool valid = false;
};

/// Everything the renderer keeps between frames: programs, GPU copies, the shadow map and the
/// working lists (cleared, never shrunk, so frames stop allocating once they have grown).
struct RendererState {
    // The mesh programs: light worked out per pixel with the shadow map (kPixelLit) or at the vertices,
    // for what receives no shadow (kVertexLit) or, on the low tier, with one shadow compare a pixel
    // (kVertexLitShadowed); each without and with (+ kTextured) a texture read.
    static constexpr int kPixelLit = 0;
    static constexpr int kVertexLit = 2;
    static constexpr int kVertexLitShadowed = 4;
    static constexpr int kTextured = 1;
    static constexpr int kMeshPrograms = 6;
    bool pixelLighting = true;
    GlProgram meshPrograms[kMeshPrograms];
    MeshUniforms meshUniforms[kMeshPrograms]{};
    GlProgram depthProgram;
    GlProgram skyProgram;
    GlProgram particleProgram;
    GlProgram overlayProgram;
    ParticleUniforms particle{};
    GLint depthLightMatrix = -1;
    GLint skyTop = -1, skyBottom = -1;
    GLint overlayMatrix = -1;

    GpuCache cache;
    GLuint emptyVao = 0;

    // Shadow map: its size and the mesh shader's taps follow the quality tier.
    static constexpr int kDefaultShadowSize = 1024;
    int shadowSize = kDefaultShadowSize;
    bool softShadows = true;
    GLuint shadowTexture = 0;
    GLuint shadowFramebuffer = 0;
    Mat4 shadowMatrix;
    float shadowTexel = 1.0f / kDefaultShadowSize;
    float shadowWorldTexel = 0.0f;
    float shadowDepthRange = 1.0f;
    bool shadowsOn = false;

    // Particles: one unit quad and a streaming instance buffer.
    GLuint particleVao = 0;
    GLuint particleCorners = 0;
    GLuint particleInstances = 0;
    size_t particleCapacity = 0;
    std::vector<float> particleData;
    struct ParticleBatch {
        ParticleEffect* effect;
        float depth;
        int first;
        int count;
    };
    std::vector<ParticleBatch> batches;

    // Overlay lines and rectangles.
    GLuint overlayVao = 0;
    GLuint overlayBuffer = 0;
    size_t overlayCapacity = 0;
    std::vector<float> overlayData;

    // Working lists.
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    std::vector<uint32_t> order;
    std::vector<CasterItem> casters;

    FrameView frame;
    RenderStats stats;
    PassClock clock;
    int framesSinceSweep = 0;

    ~RendererState();
};

/// The passes, each in its own file.
void RenderShadowMap(RendererState& s, const DirectionalLight& light, const RenderSettings* settings,
                     const Camera& camera, float aspect);
void RenderParticles(RendererState& s, Scene& scene);
void UploadOverlay(RendererState& s, const float* data, size_t floatCount);

}  // namespace Engine::detail
