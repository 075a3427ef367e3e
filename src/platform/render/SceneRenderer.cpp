/*
 * Draws a scene with OpenGL into the framebuffer that is bound when Render is called. Render picks
 * the camera, turns mesh renderers into draw items and shadow casters, fills the shadow map, then
 * draws opaque items, sky, transparent items and particles. The GL objects, the current view and
 * the lists passed between these steps live in one RendererState made by Init; until then settings
 * are only remembered and draw calls return at once. DrawLines uses the view Render leaves behind,
 * so it comes after it, and RenderView borrows the same lists for a second camera.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkyCover.h"
#include "platform/render/detail/GlShaders.h"
#include "platform/render/detail/RenderMath.h"
#include "platform/render/detail/RendererState.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace Engine {

using detail::CasterItem;
using detail::DrawItem;
using detail::RendererState;

namespace detail {

// Needs the GL context to be current still. glDeleteBuffers skips zero names by itself, so the
// three buffers go in one call without a test.
RendererState::~RendererState() {
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    if (shadowFramebuffer) glDeleteFramebuffers(1, &shadowFramebuffer);
    if (shadowTexture) glDeleteTextures(1, &shadowTexture);
    if (particleVao) glDeleteVertexArrays(1, &particleVao);
    if (overlayVao) glDeleteVertexArrays(1, &overlayVao);
    GLuint buffers[3] = {particleCorners, particleInstances, overlayBuffer};
    glDeleteBuffers(3, buffers);
}

}  // namespace detail

namespace {

// Lights the scene when it has no light of its own.
constexpr float kFallbackLight = 0.5f;
// At 60 frames per second this sweeps the mesh and texture cache about every 5 seconds.
constexpr int kSweepEveryFrames = 300;

// Takes the place of a missing material. It is one object for the whole run, so draw items can
// keep its address, and items that share it are grouped like those of any other material.
const Material& DefaultMaterial() {
    static const Material material;
    return material;
}

detail::MeshUniforms LookUpMeshUniforms(const detail::GlProgram& m) {
    // The braces fill MeshUniforms by position, so this list must keep the order of the struct's
    // members; a uniform added to one has to go in the same place in the other.
    detail::MeshUniforms u = {m.Uniform("uModel"), m.Uniform("uNormalMatrix"), m.Uniform("uViewProjection"),
                              m.Uniform("uShadowMatrix"), m.Uniform("uShadowNormalOffset"), m.Uniform("uUvScale"),
                              m.Uniform("uColor"), m.Uniform("uTexture"), m.Uniform("uEmissive"),
                              m.Uniform("uRim"), m.Uniform("uRimColor"), m.Uniform("uWrap"),
                              m.Uniform("uGloss"), m.Uniform("uLit"), m.Uniform("uLightDirection"),
                              m.Uniform("uLightColor"), m.Uniform("uAmbientSky"), m.Uniform("uAmbientGround"),
                              m.Uniform("uCameraPosition"), m.Uniform("uToEye"), m.Uniform("uFogColor"),
                              m.Uniform("uFogParams"),
                              m.Uniform("uShadowMap"), m.Uniform("uShadowStrength"), m.Uniform("uShadowTexel"),
                              m.Uniform("uShadowBias")};
    // Samplers never move: texture unit 0 for colour, 1 for the shadow map.
    m.Use();
    // Sampler values are stored in the program and need it in use while they are set. Once per
    // build is enough, and a rebuilt program gets them again because every build of a mesh program
    // comes through here.
    glUniform1i(u.texture, 0);
    glUniform1i(u.shadowMap, 1);
    glUseProgram(0);
    return u;
}

// One mesh program of `shading`, without and with a texture read; `defines` go before both stages
// (and the texture's before both stages of the textured one).
bool BuildMeshPair(RendererState& s, int shading, const std::string& defines, const char* vertex,
                   const std::string& fragment, std::string& error) {
    // Indexed by shading + textured * kTextured, so the names must stay in the order of those
    // program numbers.
    static const char* const kNames[RendererState::kMeshPrograms] = {
        "mesh", "mesh textured", "vertex-lit mesh", "vertex-lit mesh textured", "shadowed vertex-lit mesh",
        "shadowed vertex-lit mesh textured"};
    for (int textured = 0; textured <= 1; ++textured) {
        const int index = shading + textured * RendererState::kTextured;
        const std::string stageDefines = defines + (textured ? std::string(detail::kTexturedDefine) : std::string());
        // The pieces are joined as text, with the defines first so that the shader code after them
        // can test them. Only the vertex stage gets the shared vertex inputs.
        const std::string vertexSource = stageDefines + detail::kMeshVertexInputs + vertex;
        const std::string fragmentSource = stageDefines + fragment;
        if (!s.meshPrograms[index].Build(kNames[index], vertexSource.c_str(), fragmentSource.c_str(), error)) {
            return false;
        }
        // Locations belong to one linked program, so they are read again after each build instead
        // of being kept from the last.
        s.meshUniforms[index] = LookUpMeshUniforms(s.meshPrograms[index]);
    }
    return true;
}

// The per-pixel programs with soft (four-tap) or hard (one-tap) shadows.
bool BuildPixelLitPrograms(RendererState& s, bool softShadows, std::string& error) {
    using namespace detail;
    const std::string fragment = std::string(softShadows ? "" : kHardShadowsDefine) + kMeshFragmentShader;
    if (!BuildMeshPair(s, RendererState::kPixelLit, "", kMeshVertexShader, fragment, error)) return false;
    // Set only when both programs have been built: after a failure SetShadowQuality still sees a
    // difference and tries again on its next call.
    s.softShadows = softShadows;
    return true;
}

// Compiles all the programs and stops at the first failure with its message in error. softShadows
// has to be set beforehand, as it chooses the variant of the per-pixel pair.
bool BuildPrograms(RendererState& s, std::string& error) {
    using namespace detail;
    if (!BuildPixelLitPrograms(s, s.softShadows, error)) return false;
    if (!BuildMeshPair(s, RendererState::kVertexLit, "", kVertexLitVertexShader, kVertexLitFragmentShader, error) ||
        !BuildMeshPair(s, RendererState::kVertexLitShadowed, kShadowedDefine, kVertexLitVertexShader,
                       kVertexLitFragmentShader, error)) {
        return false;
    }
    if (!s.depthProgram.Build("depth", kDepthVertexShader, kDepthFragmentShader, error)) return false;
    if (!s.skyProgram.Build("sky", kSkyVertexShader, kSkyFragmentShader, error)) return false;
    if (!s.particleProgram.Build("particle", kParticleVertexShader, kParticleFragmentShader, error)) return false;
    if (!s.overlayProgram.Build("overlay", kOverlayVertexShader, kOverlayFragmentShader, error)) return false;

    const GlProgram& p = s.particleProgram;
    // Filled by position like the mesh uniforms, so the order must follow the struct's members.
    s.particle = {p.Uniform("uViewProjection"), p.Uniform("uCameraRight"), p.Uniform("uCameraUp"),
                  p.Uniform("uLook"), p.Uniform("uTexture"), p.Uniform("uUseTexture")};
    s.depthLightMatrix = s.depthProgram.Uniform("uLightMatrix");
    s.skyTop = s.skyProgram.Uniform("uTop");
    s.skyBottom = s.skyProgram.Uniform("uBottom");
    s.overlayMatrix = s.overlayProgram.Uniform("uMatrix");

    s.particleProgram.Use();
    glUniform1i(s.particle.texture, 0);
    glUseProgram(0);
    return true;
}

// Makes a square depth texture and the framebuffer that renders into it, deleting an earlier pair
// first so that a change of size does not leak one. It returns with framebuffer 0 bound, so a
// caller drawing elsewhere has to bind its own again.
bool BuildShadowMap(RendererState& s, int size, std::string& error) {
    if (s.shadowFramebuffer) glDeleteFramebuffers(1, &s.shadowFramebuffer);
    if (s.shadowTexture) glDeleteTextures(1, &s.shadowTexture);
    s.shadowSize = size;
    // The width of one texel in texture coordinates: a map of 1024 gives 1/1024, about 0.00098.
    s.shadowTexel = 1.0f / static_cast<float>(size);
    glGenTextures(1, &s.shadowTexture);
    glBindTexture(GL_TEXTURE_2D, s.shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a read returns the result of testing a reference depth against the
    // stored one, not the depth itself. Together with linear filtering, one read can blend the
    // results of neighbouring texels, which softens the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &s.shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, s.shadowTexture, 0);
    // The framebuffer has no colour attachment, so colour drawing and reading are switched off;
    // older desktop GL would otherwise report it as incomplete.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }
    return true;
}

void BuildStreams(RendererState& s) {
    // Holds no attributes. The sky is drawn with it because a core profile context refuses to draw
    // while no vertex array is bound.
    glGenVertexArrays(1, &s.emptyVao);

    // A unit quad as a triangle strip, instanced once per particle.
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &s.particleVao);
    glGenBuffers(1, &s.particleCorners);
    glGenBuffers(1, &s.particleInstances);
    glBindVertexArray(s.particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.particleCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // A divisor of 1 moves these attributes on once per particle instead of once per corner. Their
    // pointers are not set here, so that has to happen before the first instanced draw.
    for (GLuint a = 1; a <= 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);

    glGenVertexArrays(1, &s.overlayVao);
    glGenBuffers(1, &s.overlayBuffer);
    glBindVertexArray(s.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.overlayBuffer);
    glEnableVertexAttribArray(0);
    // A vertex is seven floats, 28 bytes: position at byte 0 and colour at byte 12. The vertex
    // array remembers overlayBuffer from these calls, so the buffer may be refilled later but must
    // keep its name.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

// A texture counts only once it has a size; an empty reference or a picture of 0 by 0 selects the
// untextured program.
bool HasTexture(const Material& m) {
    const Texture* texture = m.texture.Get();
    return texture && texture->Width() > 0 && texture->Height() > 0;
}

// Per-pixel light for what shows shadows, unless the tier lights everything at the vertices.
int ProgramFor(const RendererState& s, const Material& material, bool receiveShadows) {
    // Unlit materials and those that receive no shadows stay with this cheaper program. A lit,
    // textured receiver with pixel lighting on ends up as kPixelLit + kTextured.
    int program = RendererState::kVertexLit;
    if (material.lit && receiveShadows) {
        program = s.pixelLighting ? RendererState::kPixelLit : RendererState::kVertexLitShadowed;
    }
    return program + (HasTexture(material) ? RendererState::kTextured : 0);
}

// Goes by list order and returns null when none is active. The callers give null a meaning:
// fallback light, default settings, or no cover in front of the sky.
template <class T>
T* FirstActive(const std::vector<T*>& components) {
    for (T* c : components) {
        if (c->IsActiveAndEnabled()) return c;
    }
    return nullptr;
}

void SetupView(RendererState& s, const Camera& camera, float aspect) {
    detail::FrameView& f = s.frame;
    const SceneNode& node = camera.Node();
    Quat rotation = node.Rotation();
    f.view = camera.ViewMatrix();
    f.projection = camera.ProjectionMatrix(aspect);
    // The view matrix is applied first, then the projection. The frustum below is taken from this
    // product, so it must be computed before it.
    f.viewProjection = f.projection * f.view;
    f.cameraPosition = node.Position();
    f.cameraForward = rotation * Vec3::Forward();
    f.cameraRight = rotation * Vec3::Right();
    f.cameraUp = rotation * Vec3::Up();
    f.frustum.FromMatrix(f.viewProjection);
    // Tells DrawLines that there is a view to draw with.
    f.valid = true;
}

// Turns the scene's renderers into draw items (culled to the view) and shadow casters.
void CollectDraws(RendererState& s, Scene& scene, bool wantCasters) {
    // Clearing keeps the vectors' capacity, so a steady scene stops allocating. Draw items hold
    // bare material pointers and are good only until the scene changes, which is why the lists are
    // rebuilt for every view.
    s.opaque.clear();
    s.transparent.clear();
    s.casters.clear();
    const detail::FrameView& f = s.frame;
    for (MeshRenderer* r : scene.Listed<MeshRenderer>()) {
        if (!r->IsActiveAndEnabled()) continue;
        const std::shared_ptr<const Mesh>& mesh = r->GetMesh();
        if (!mesh || mesh->Indices().empty()) continue;
        Mat4 model = detail::NodeWorldMatrix(r->Node());
        Vec3 center = model.MultiplyPoint3x4(mesh->Bounds().center);
        // Tests a sphere instead of a box, as it holds under any rotation: extents of (1, 2, 2)
        // have length 3, and a largest axis scale of 2 makes the radius 6.
        float radius = mesh->Bounds().extents.Magnitude() * detail::MaxAxisScale(model);
        bool visible = f.frustum.SphereVisible(center, radius);
        bool casts = wantCasters && r->CastShadows();
        // Something outside the view can still throw a shadow into it, so a caster goes on and
        // adds caster items only. It is counted as culled at the end of the loop.
        if (!visible && !casts) {
            ++s.stats.culled;
            continue;
        }
        // Comes after the culling, so a mesh that is neither seen nor casting is not prepared for
        // this view.
        int slot = s.cache.PrepareMesh(mesh, s.stats);
        const std::vector<SubMesh>& subs = mesh->SubMeshes();
        const std::vector<Asset<Material>>& materials = r->Materials();
        // The longer list sets the number of draws and the shorter one repeats its last entry: one
        // submesh with three materials is drawn three times, and three submeshes with one material
        // share it.
        size_t draws = std::max(subs.size(), materials.size());
        // Without this, subs.size() - 1 below would wrap around to a huge index.
        if (subs.empty()) continue;
        float normal[9];
        detail::NormalMatrix(model, normal);
        // Measured along the view direction to the centre of the bounds, not as a straight
        // distance, so it is negative for a centre behind the camera. All submeshes of a renderer
        // share this one value for sorting.
        float depth = Vec3::Dot(center - f.cameraPosition, f.cameraForward);
        for (size_t i = 0; i < draws; ++i) {
            const SubMesh& sub = subs[std::min(i, subs.size() - 1)];
            const Material* material = nullptr;
            if (!materials.empty()) material = materials[std::min(i, materials.size() - 1)].Get();
            if (!material) material = &DefaultMaterial();
            // Transparent materials cast no shadow, even when their renderer asks for one.
            if (casts && !material->IsTransparent()) {
                s.casters.push_back(CasterItem{model, slot, sub.firstIndex, sub.indexCount, material->doubleSided,
                                               center, radius});
            }
            if (!visible) continue;
            DrawItem item;
            item.model = model;
            std::copy(normal, normal + 9, item.normalMatrix);
            item.material = material;
            item.meshSlot = slot;
            item.firstIndex = sub.firstIndex;
            item.indexCount = sub.indexCount;
            item.depth = depth;
            item.receiveShadows = r->ReceiveShadows();
            item.program = ProgramFor(s, *material, item.receiveShadows);
            (material->IsTransparent() ? s.transparent : s.opaque).push_back(item);
        }
        if (!visible) ++s.stats.culled;
    }
}

void ClearTarget(const Camera& camera) {
    // In every mode but Color the target starts out in the sky's bottom colour, which also remains
    // visible in any gap when a SkyCover keeps the sky from being painted.
    Rgba c = camera.Clear() == CameraClear::Color ? camera.Background() : camera.SkyBottom();
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The sky goes in after the opaque scene, on the far plane, so only the pixels nothing covers
// pay for it; behind scenery that hides it all (a SkyCover) it is not drawn at all.
void PaintSky(RendererState& s, const Scene& scene, const Camera& camera) {
    if (camera.Clear() != CameraClear::Sky || FirstActive(scene.Listed<SkyCover>())) return;
    glEnable(GL_DEPTH_TEST);
    // The clear left the far plane's depth in uncovered pixels and the sky lies at that same
    // depth, so the test must accept equal values; a strict less-than would reject the whole sky.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Stays off on return, which suits the transparent pass that Render runs next; culling is
    // switched back on below.
    glDepthMask(GL_FALSE);
    s.skyProgram.Use();
    Rgba top = camera.SkyTop(), bottom = camera.SkyBottom();
    glUniform3f(s.skyTop, top.r, top.g, top.b);
    glUniform3f(s.skyBottom, bottom.r, bottom.g, bottom.b);
    glBindVertexArray(s.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++s.stats.drawCalls;
    glEnable(GL_CULL_FACE);
}

// The frame's uniforms in one mesh program.
void SetFrameUniforms(RendererState& s, int program, const DirectionalLight* light, const RenderSettings* settings) {
    const detail::MeshUniforms& u = s.meshUniforms[program];
    const detail::FrameView& f = s.frame;
    s.meshPrograms[program].Use();
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, f.viewProjection.Data());
    glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, s.shadowMatrix.Data());
    // This offset and the bias below grow with the world size of a shadow texel, so a coarser map
    // gets more of both. A texel of 0.1 units gives an offset of 0.15 and, over a depth range of
    // 100, a bias of 0.05 / 100 = 0.0005. With shadows off both are 0 and the range is not read.
    glUniform1f(u.shadowNormalOffset, s.shadowsOn ? s.shadowWorldTexel * 1.5f : 0.0f);
    glUniform1f(u.shadowTexel, s.shadowTexel);
    glUniform1f(u.shadowBias, s.shadowsOn ? (0.5f * s.shadowWorldTexel) / s.shadowDepthRange : 0.0f);
    Vec3 toLight;
    Rgba lightColor;
    if (light) {
        // The light gives the direction it shines in, while the shader is handed the direction
        // towards it.
        toLight = -light->Direction();
        lightColor = light->Color() * light->Intensity();
    } else {
        // Light from above and a little behind the viewer: for a level camera the direction is
        // about 0.89 up and 0.45 back. Half a forward vector cannot cancel a whole up vector, so
        // there is always a length to normalize.
        toLight = (Vec3::Up() - f.cameraForward * 0.5f).Normalized();
        lightColor = Rgba::White() * kFallbackLight;
    }
    glUniform3f(u.lightDirection, toLight.x, toLight.y, toLight.z);
    glUniform3f(u.lightColor, lightColor.r, lightColor.g, lightColor.b);
    // Built once and tied to no scene; it serves only for the default values of its fields.
    static const RenderSettings kDefaults;
    const RenderSettings& rs = settings ? *settings : kDefaults;
    glUniform3f(u.ambientSky, rs.ambientSky.r, rs.ambientSky.g, rs.ambientSky.b);
    glUniform3f(u.ambientGround, rs.ambientGround.r, rs.ambientGround.g, rs.ambientGround.b);
    glUniform3f(u.cameraPosition, f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
    // One direction for the whole view, straight back along the camera's axis, and not a separate
    // one for each point.
    glUniform3f(u.toEye, -f.cameraForward.x, -f.cameraForward.y, -f.cameraForward.z);
    glUniform3f(u.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    // A start of 150 and an end of 600 send 1/450. The lower limit covers an end at or before the
    // start, which would divide by zero or turn the ramp around; fog then sets in almost at once
    // at fogStart.
    float span = std::max(rs.fogEnd - rs.fogStart, 1e-3f);
    glUniform3f(u.fogParams, rs.fogStart, 1.0f / span, rs.fog ? 1.0f : 0.0f);
}

void SetFrameUniforms(RendererState& s, const DirectionalLight* light, const RenderSettings* settings) {
    // Uniform values are kept per program, and the items of one view may use any of them, so each
    // program gets the full set.
    for (int program = 0; program < RendererState::kMeshPrograms; ++program) SetFrameUniforms(s, program, light, settings);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, s.shadowTexture);
    // Unit 0 must be active again, because SetMaterialUniforms binds the colour texture without
    // choosing a unit.
    glActiveTexture(GL_TEXTURE0);
}

// Expects the program that u belongs to to be in use and texture unit 0 to be active.
void SetMaterialUniforms(RendererState& s, const detail::MeshUniforms& u, const Material& m) {
    glUniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(u.emissive, m.emissive.r, m.emissive.g, m.emissive.b);
    glUniform1f(u.rim, m.rim);
    glUniform3f(u.rimColor, m.rimColor.r, m.rimColor.g, m.rimColor.b);
    glUniform1f(u.wrap, m.wrap);
    glUniform1f(u.gloss, m.gloss);
    glUniform1f(u.lit, m.lit ? 1.0f : 0.0f);
    glUniform2f(u.uvScale, m.textureScale.x, m.textureScale.y);
    glBindTexture(GL_TEXTURE_2D, s.cache.PrepareTexture(m.texture.Shared()));
    // Culling and blending are set for both outcomes, since the material before this one may have
    // left either state behind.
    if (m.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
    switch (m.blend) {
        case BlendMode::Opaque: glDisable(GL_BLEND); break;
        case BlendMode::Transparent:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
    }
}

// Follows s.order, which the sort function for this same list must have filled just before. The
// bound values mirror what GL holds, so only changes are sent, and they start out so that the
// first item sets everything.
void DrawItems(RendererState& s, const std::vector<DrawItem>& items, float shadowStrength) {
    const Material* boundMaterial = nullptr;
    int boundProgram = -1;
    int boundMesh = -1;
    float boundShadow = -1.0f;
    for (uint32_t index : s.order) {
        const DrawItem& item = items[index];
        const detail::MeshUniforms& u = s.meshUniforms[item.program];
        if (item.program != boundProgram) {
            s.meshPrograms[item.program].Use();
            boundProgram = item.program;
            // Material values and shadow strength live in the program, so after a switch they have
            // to be sent again even if the next item has the same ones. The vertex array does not
            // depend on the program and stays bound.
            boundMaterial = nullptr;
            boundShadow = -1.0f;
        }
        if (item.material != boundMaterial) {
            SetMaterialUniforms(s, u, *item.material);
            boundMaterial = item.material;
        }
        if (item.meshSlot != boundMesh) {
            glBindVertexArray(s.cache.Mesh(item.meshSlot).vao);
            boundMesh = item.meshSlot;
        }
        // An item that takes no shadows, or a view without a shadow map, gets strength 0 instead
        // of a different program.
        float shadow = item.receiveShadows && s.shadowsOn ? shadowStrength : 0.0f;
        if (shadow != boundShadow) {
            glUniform1f(u.shadowStrength, shadow);
            boundShadow = shadow;
        }
        glUniformMatrix4fv(u.model, 1, GL_FALSE, item.model.Data());
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, item.normalMatrix);
        // The last argument is a byte offset into the bound index buffer: a firstIndex of 36
        // becomes 144.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(item.firstIndex) * sizeof(uint32_t)));
        ++s.stats.drawCalls;
        s.stats.triangles += static_cast<int>(item.indexCount / 3);
    }
}

// Bands of depth along the view, a few character heights deep.
int DepthBand(float depth) { return static_cast<int>(std::floor(depth / 20.0f)); }

void SortOpaque(RendererState& s) {
    // Indices are sorted instead of the items, which carry two matrices each and are costly to
    // swap. Both sort functions write the same s.order, so each list has to be drawn before the
    // other is sorted.
    s.order.resize(s.opaque.size());
    for (uint32_t i = 0; i < s.order.size(); ++i) s.order[i] = i;
    const std::vector<DrawItem>& items = s.opaque;
    // Front to back, so the depth test rejects hidden pixels before they are shaded: on a weak GPU
    // shading is the frame's cost, state changes are not. Within a depth band, grouping by
    // material and mesh still saves the changes it can; far things (the backdrop) go last.
    std::sort(s.order.begin(), s.order.end(), [&items](uint32_t a, uint32_t b) {
        const DrawItem& x = items[a];
        const DrawItem& y = items[b];
        // Bands are 20 units deep and rounded down: depths 5 and 19 fall in band 0, 21 in band 1
        // and -3 in band -1.
        const int bandX = DepthBand(x.depth), bandY = DepthBand(y.depth);
        if (bandX != bandY) return bandX < bandY;
        if (x.program != y.program) return x.program < y.program;
        // Comparing addresses only brings equal materials together; which material goes first
        // means nothing and can differ between runs.
        if (x.material != y.material) return x.material < y.material;
        if (x.meshSlot != y.meshSlot) return x.meshSlot < y.meshSlot;
        return x.depth < y.depth;
    });
}

// Farthest first, because blending mixes each item with what is already in the picture. Items of
// equal depth, such as the submeshes of one renderer, come in no promised order.
void SortTransparent(RendererState& s) {
    s.order.resize(s.transparent.size());
    for (uint32_t i = 0; i < s.order.size(); ++i) s.order[i] = i;
    const std::vector<DrawItem>& items = s.transparent;
    std::sort(s.order.begin(), s.order.end(),
              [&items](uint32_t a, uint32_t b) { return items[a].depth > items[b].depth; });
}

}  // namespace

SceneRenderer::SceneRenderer() = default;
// Defined where RendererState is a complete type, as the owning pointer needs it to delete the
// state.
SceneRenderer::~SceneRenderer() = default;

// Needs a current GL context. Settings given earlier are copied in before anything is built, so
// the right shadow variant is compiled at once. On failure the state is dropped, and the other
// methods behave as if Init had not run.
bool SceneRenderer::Init(std::string& error) {
    state_ = std::make_unique<RendererState>();
    state_->softShadows = initialSoftShadows_;
    state_->pixelLighting = initialPixelLighting_;
    state_->clock.SetOn(passTiming_);
    if (!BuildPrograms(*state_, error) || !BuildShadowMap(*state_, initialShadowSize_, error)) {
        state_.reset();
        return false;
    }
    BuildStreams(*state_);
    return true;
}

// Both kinds of program are already built, so this compiles nothing; it changes what ProgramFor
// picks the next time draws are collected.
void SceneRenderer::SetPixelLighting(bool perPixel) {
    initialPixelLighting_ = perPixel;
    if (state_) state_->pixelLighting = perPixel;
}

// A size of 0 switches shadows off but keeps the current map, so switching back on at the same
// size rebuilds nothing. Once Init has run, only a map size or edge softness that differs from the
// present one costs any work.
bool SceneRenderer::SetShadowQuality(int mapSize, bool softEdges, std::string& error) {
    shadowsOn_ = mapSize > 0;
    if (!state_) {
        // A 0 is not stored, because Init builds a map even when shadows start out off and needs a
        // real size for it.
        if (mapSize > 0) initialShadowSize_ = mapSize;
        initialSoftShadows_ = softEdges;
        return true;
    }
    RendererState& s = *state_;
    if (mapSize > 0 && mapSize != s.shadowSize && !BuildShadowMap(s, mapSize, error)) return false;
    if (softEdges != s.softShadows && !BuildPixelLitPrograms(s, softEdges, error)) return false;
    return true;
}

void SceneRenderer::SetPassTiming(bool on) {
    passTiming_ = on;
    if (state_) state_->clock.SetOn(on);
}

// Gives zeros before Init. The reference points at live counters that the next Render resets, so
// copy whatever has to outlast the frame.
const RenderStats& SceneRenderer::Stats() const {
    static const RenderStats kNone;
    return state_ ? state_->stats : kNone;
}

void SceneRenderer::Render(Scene& scene, int width, int height) {
    if (!state_ || width <= 0 || height <= 0) return;
    RendererState& s = *state_;
    // The counts start over here and not in RenderView, whose draws are therefore added to those
    // of the frame before it.
    s.stats = {};
    s.clock.Start();
    PassTimes& times = s.stats.passes;
    GLint target = 0;
    // The shadow map is drawn in a framebuffer of its own, so the caller's is noted here and bound
    // again before any colour is drawn.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);

    Camera* camera = Camera::Pick(scene.Listed<Camera>());
    glViewport(0, 0, width, height);
    // Whatever drew last (the UI) may have left clipping on: clears and draws cover everything.
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the depth mask: if it were still off from earlier drawing, the old depth
    // values would survive the clear.
    glDepthMask(GL_TRUE);
    if (!camera) {
        // Makes DrawLines return early instead of drawing through the view of an earlier frame.
        s.frame.valid = false;
        glClearColor(0.12f, 0.12f, 0.13f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    SetupView(s, *camera, aspect);

    DirectionalLight* light = FirstActive(scene.Listed<DirectionalLight>());
    RenderSettings* settings = FirstActive(scene.Listed<RenderSettings>());

    // Decided before collecting, so that no casters are gathered for a map that will not be drawn.
    // A strength of 0 would show nothing and counts as no shadows.
    bool shadows = shadowsOn_ && light && light->Shadows() && light->ShadowStrength() > 0.0f;
    CollectDraws(s, scene, shadows);
    s.clock.Lap(times.collect);
    // Starts off for every frame, so a map and matrix left from an earlier one are not used when
    // the shadow pass is skipped.
    s.shadowsOn = false;
    if (shadows) detail::RenderShadowMap(s, *light, settings, *camera, aspect);
    s.clock.Lap(times.shadows);

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // our front faces wind clockwise (left-handed axes)
    glCullFace(GL_BACK);
    ClearTarget(*camera);

    // Has to follow the shadow pass, whose matrix and texel size go into these uniforms.
    SetFrameUniforms(s, light, settings);
    float shadowStrength = light ? light->ShadowStrength() : 0.0f;
    SortOpaque(s);
    DrawItems(s, s.opaque, shadowStrength);
    s.clock.Lap(times.opaque);
    PaintSky(s, scene, *camera);
    s.clock.Lap(times.sky);
    // Transparent items are still tested against the opaque depth but do not write their own, so
    // one of them cannot hide another.
    glDepthMask(GL_FALSE);
    SortTransparent(s);
    DrawItems(s, s.transparent, shadowStrength);
    glDisable(GL_BLEND);
    s.clock.Lap(times.transparent);

    detail::RenderParticles(s, scene);
    s.clock.Lap(times.particles);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    glUseProgram(0);
    // Frames without a camera return earlier and do not count towards the sweep.
    if (++s.framesSinceSweep >= kSweepEveryFrames) {
        s.framesSinceSweep = 0;
        s.cache.Sweep();
    }
}

// Takes seven floats per vertex, position then colour, and joins each pair of vertices into a
// line. The depth test is off, so lines show through walls. Without a valid view from the last
// Render nothing is drawn.
void SceneRenderer::DrawLines(const float* xyzrgba, int vertexCount) {
    if (!state_ || !state_->frame.valid || vertexCount < 2) return;
    RendererState& s = *state_;
    detail::UploadOverlay(s, xyzrgba, static_cast<size_t>(vertexCount) * 7);
    s.overlayProgram.Use();
    glUniformMatrix4fv(s.overlayMatrix, 1, GL_FALSE, s.frame.viewProjection.Data());
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(s.overlayVao);
    glDrawArrays(GL_LINES, 0, vertexCount);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// Takes eight floats per rectangle: x, y, width, height and colour, in pixels from the bottom left
// corner. Later rectangles cover earlier ones, since depth is not tested.
void SceneRenderer::DrawRects(const float* rects, int rectCount, int width, int height) {
    if (!state_ || rectCount <= 0) return;
    RendererState& s = *state_;
    s.overlayData.clear();
    for (int i = 0; i < rectCount; ++i) {
        const float* r = rects + static_cast<size_t>(i) * 8;
        float x0 = r[0], y0 = r[1], x1 = r[0] + r[2], y1 = r[1] + r[3];
        // Two triangles that share the diagonal, so a rectangle becomes 6 vertices or 42 floats.
        const float corners[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
        for (const auto& c : corners) {
            const float v[7] = {c[0], c[1], 0.0f, r[4], r[5], r[6], r[7]};
            s.overlayData.insert(s.overlayData.end(), v, v + 7);
        }
    }
    detail::UploadOverlay(s, s.overlayData.data(), s.overlayData.size());
    Mat4 pixels = Mat4::Orthographic(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
    s.overlayProgram.Use();
    glUniformMatrix4fv(s.overlayMatrix, 1, GL_FALSE, pixels.Data());
    glDisable(GL_DEPTH_TEST);
    // These corners run counter-clockwise while Render makes clockwise the front, so culling would
    // drop every rectangle.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(s.overlayVao);
    glDrawArrays(GL_TRIANGLES, 0, rectCount * 6);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}

// A second view over the finished frame: the room's view (kept for the debug lines) is put back after.
void SceneRenderer::RenderView(Scene& scene, const Camera& camera, int x, int y, int width, int height) {
    if (!state_ || width <= 0 || height <= 0) return;
    RendererState& s = *state_;
    const detail::FrameView roomView = s.frame;
    SetupView(s, camera, static_cast<float>(width) / static_cast<float>(height));
    DirectionalLight* light = FirstActive(scene.Listed<DirectionalLight>());
    const RenderSettings* settings = FirstActive(scene.Listed<RenderSettings>());
    // Overwrites the lists of the main view, which Render has finished with by now. No casters are
    // wanted, as this view draws no shadow map.
    CollectDraws(s, scene, false);
    s.shadowsOn = false;

    glViewport(x, y, width, height);
    // A clear ignores the viewport but obeys the scissor box, so this limits the depth clear to
    // the view's own rectangle. Colour is not cleared, and the picture already there stays as the
    // background.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    SetFrameUniforms(s, light, settings);
    SortOpaque(s);
    // Strength 0 goes with the missing shadow pass; sky and particles are left out of this view as
    // well.
    DrawItems(s, s.opaque, 0.0f);
    glDepthMask(GL_FALSE);
    SortTransparent(s);
    DrawItems(s, s.transparent, 0.0f);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
    s.frame = roomView;
}

}  // namespace Engine
