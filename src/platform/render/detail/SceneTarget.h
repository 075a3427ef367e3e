#pragma once

#include <epoxy/gl.h>

#include "platform/render/detail/GlProgram.h"

namespace Engine::detail {

/// The offscreen target the 3D scene draws into when it is drawn below the window's resolution,
/// with multisampling or with smoothed edges: colour and depth at the scene's size (multisampled when asked), resolved and
/// stretched onto the window's framebuffer with a linear filter, under the UI; or, for smoothed
/// edges, at the window's size and drawn through the pass that stands in for multisampling.
class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    /// Makes the buffers for `width` × `height` with `samples` (0: none), keeping them when they
    /// already fit; false when the driver refuses them (the caller then draws straight to the window).
    bool Ensure(int width, int height, int samples);
    /// Binds the framebuffer the scene draws into.
    void Bind() const;
    /// Resolves the multisampled picture and stretches it over `windowFramebuffer` (one textured
    /// triangle: on a software GPU much cheaper than a scaled blit), or at full size draws it
    /// through the edge-smoothing pass; leaves that framebuffer bound.
    void PresentTo(GLuint windowFramebuffer, int windowWidth, int windowHeight, bool smoothEdges) const;
    int Samples() const { return samples_; }

private:
    void Release();
    bool BuildPrograms();
    /// `picture` over the bound framebuffer's width × height, stretched or edge-smoothed.
    void DrawOver(GLuint picture, int pictureWidth, int pictureHeight, int width, int height, bool smoothEdges) const;

    int width_ = 0;
    int height_ = 0;
    int samples_ = -1;
    GLuint drawFramebuffer_ = 0;  // the scene draws here: multisampled when samples_ > 0
    GLuint drawColor_ = 0;        // a renderbuffer when multisampled, else the picture texture itself
    GLuint drawDepth_ = 0;
    GLuint resolveFramebuffer_ = 0;  // single-sampled copy of a multisampled picture
    GLuint picture_ = 0;             // the texture stretched over the window
    GlProgram stretch_;
    GLint stretchPicture_ = -1;
    GlProgram smooth_;
    GLint smoothPicture_ = -1;
    GLint smoothLast_ = -1;
    GLuint emptyVao_ = 0;
};

}  // namespace Engine::detail
