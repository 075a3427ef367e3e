/*
 * Draws the scene's particle effects as instanced, camera-facing quads and fills the buffer for
 * overlay vertices. Active effects are collected and sorted far to near, their particles are
 * packed into one array, and that array is uploaded once before each effect gets its own draw
 * call. The batches, the packed floats and the buffer capacities live in the shared renderer
 * state. The frame view must be set beforehand, as sorting, sparks and the shader uniforms read
 * the camera from it.
 */
#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/detail/RenderMath.h"
#include "platform/render/detail/RendererState.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace Engine::detail {

namespace {

// Three vec4 attributes; the packing order, the offsets in the draw loop and the particle vertex
// shader must change together.
constexpr int kFloatsPerParticle = 12;

// Writes one effect's particles as instances: centre and height, colour, turn and width.
void WriteInstances(RendererState& s, const ParticleEffect& effect) {
    const FrameView& f = s.frame;
    Mat4 toWorld;
    if (!effect.worldSpace) {
        const SceneNode& node = effect.Node();
        // A scale of one keeps the node's own scale out of the particles' positions.
        toWorld = Mat4::TRS(node.Position(), node.Rotation(), Vec3::One());
    }
    for (const Particle& p : effect.Particles()) {
        float life = p.age / p.lifetime;
        Rgba color = p.color * effect.ColorOverLife(life);
        float height = p.size * effect.SizeOverLife(life);
        // Flutter narrows this width by phase: 0 gives full width, 0.25 leaves 0.15 of it and 0.5
        // is full again.
        float width = height;
        Vec3 center = effect.worldSpace ? p.position : toWorld.MultiplyPoint3x4(p.position);
        float turn = p.rotation * Mathf::kDeg2Rad;
        // A spark ignores its own rotation and lies along its motion as seen on screen. With
        // height 0.2, stretch 0.1 and a screen velocity of (3, 4), the width is 0.2 + 0.1 * 5 =
        // 0.7; flying straight at the camera it shrinks to a square.
        if (effect.look == ParticleLook::Spark) {
            Vec3 velocity = effect.worldSpace ? p.velocity : toWorld.MultiplyDirection(p.velocity);
            float vx = Vec3::Dot(velocity, f.cameraRight), vy = Vec3::Dot(velocity, f.cameraUp);
            turn = std::atan2(vy, vx);
            width = height + effect.stretch * std::sqrt(vx * vx + vy * vy);
        } else if (effect.flutter > 0.0f) {
            // Confetti shows its edge every half flip.
            width *= 0.15f + 0.85f * std::fabs(std::cos(p.phase * 2.0f * Mathf::kPi));
        }
        const float v[kFloatsPerParticle] = {center.x, center.y, center.z, height, color.r, color.g, color.b, color.a,
                                             std::cos(turn), std::sin(turn), width, 0.0f};
        s.particleData.insert(s.particleData.end(), v, v + kFloatsPerParticle);
    }
}

}  // namespace

void RenderParticles(RendererState& s, Scene& scene) {
    s.batches.clear();
    s.particleData.clear();
    const FrameView& f = s.frame;
    for (ParticleEffect* e : scene.Listed<ParticleEffect>()) {
        if (!e->IsActiveAndEnabled() || e->ParticleCount() == 0) continue;
        // Depth is taken at the node, so effects are ordered as wholes and the particles within
        // one keep their list order.
        float depth = Vec3::Dot(e->Node().Position() - f.cameraPosition, f.cameraForward);
        s.batches.push_back({e, depth, 0, 0});
    }
    if (s.batches.empty()) return;
    std::sort(s.batches.begin(), s.batches.end(),
              [](const RendererState::ParticleBatch& a, const RendererState::ParticleBatch& b) {
                  return a.depth > b.depth;
              });
    for (RendererState::ParticleBatch& b : s.batches) {
        b.first = static_cast<int>(s.particleData.size() / kFloatsPerParticle);
        WriteInstances(s, *b.effect);
        b.count = static_cast<int>(s.particleData.size() / kFloatsPerParticle) - b.first;
    }

    size_t bytes = s.particleData.size() * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, s.particleInstances);
    // At least doubling keeps reallocations rare: from 1000 bytes, a need of 1200 allocates 2000
    // and a need of 3000 allocates 3000.
    if (bytes > s.particleCapacity) {
        s.particleCapacity = std::max(bytes, s.particleCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.particleCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), s.particleData.data());

    s.particleProgram.Use();
    glUniformMatrix4fv(s.particle.viewProjection, 1, GL_FALSE, f.viewProjection.Data());
    glUniform3f(s.particle.cameraRight, f.cameraRight.x, f.cameraRight.y, f.cameraRight.z);
    glUniform3f(s.particle.cameraUp, f.cameraUp.x, f.cameraUp.y, f.cameraUp.z);
    glEnable(GL_DEPTH_TEST);
    // Particles are still hidden by the scene, but without depth writes they cannot cut holes in
    // those blended after them.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(s.particleVao);
    const GLsizei stride = kFloatsPerParticle * sizeof(float);
    for (const RendererState::ParticleBatch& b : s.batches) {
        const ParticleEffect& e = *b.effect;
        glBlendFunc(GL_SRC_ALPHA, e.blend == ParticleBlend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glUniform1i(s.particle.look, static_cast<int>(e.look));
        glUniform1f(s.particle.useTexture, e.texture ? 1.0f : 0.0f);
        glBindTexture(GL_TEXTURE_2D, s.cache.PrepareTexture(e.texture.Shared()));
        // The attributes are pointed at the batch's first instance, since GL 3.3 and ES 3.0 have
        // no base-instance draw. With a 48-byte stride, a batch starting at particle 2 begins at
        // byte 96. The pointers refer to whatever is bound to GL_ARRAY_BUFFER, so the instance
        // buffer must still be bound.
        uintptr_t base = static_cast<uintptr_t>(b.first) * stride;
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 4 * sizeof(float)));
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 8 * sizeof(float)));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, b.count);
        ++s.stats.drawCalls;
        s.stats.particles += b.count;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Overwrites the buffer from its start, so each upload replaces the vertices of the one before,
// and leaves it bound to GL_ARRAY_BUFFER.
void UploadOverlay(RendererState& s, const float* data, size_t floatCount) {
    size_t bytes = floatCount * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, s.overlayBuffer);
    if (bytes > s.overlayCapacity) {
        s.overlayCapacity = std::max(bytes, s.overlayCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.overlayCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace Engine::detail
