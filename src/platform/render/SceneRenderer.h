#pragma once

#include <memory>
#include <string>

#include "platform/render/RenderStats.h"

namespace Engine {

class Camera;
class Scene;

namespace detail {
struct RendererState;
}

/// Draws a scene through its main camera with OpenGL: sky, shadow map from the directional
/// light, opaque meshes sorted by material and mesh, transparent meshes back to front, then
/// particles. Frames allocate nothing once the working lists have grown. Needs a current GL
/// context for its whole life (the window owns one).
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Builds the shaders and GPU objects; false with the reason when the context cannot.
    bool Init(std::string& error);
    /// Draws into the current framebuffer, a viewport of width × height pixels. A scene without
    /// an active camera is painted dark grey.
    void Render(Scene& scene, int width, int height);
    /// Draws the scene through `camera` into the pixel rectangle (x, y, width, height) of the current
    /// framebuffer, over what is there: only depth is cleared inside the rectangle, and no shadows or
    /// particles are drawn (a model preview on a screen). Adds its cost to Stats.
    void RenderView(Scene& scene, const Camera& camera, int x, int y, int width, int height);
    /// The light's depth map of `mapSize` texels a side (0: no shadows), filtered with four taps
    /// (`softEdges`) or one; rebuilds what changed (false with the reason when the context refuses).
    /// Before Init it only says what Init builds.
    bool SetShadowQuality(int mapSize, bool softEdges, std::string& error);
    /// Light worked out per pixel for what receives shadows (true), or at the vertices with one
    /// shadow compare a pixel (the low tier's cheap light).
    void SetPixelLighting(bool perPixel);
    /// Times each pass of Render into Stats().passes, waiting for the GPU after each (a benchmark's
    /// breakdown: it stalls the pipeline, so the game leaves it off).
    void SetPassTiming(bool on);
    /// The cost of the last Render.
    const RenderStats& Stats() const;

    /// Draws world-space lines (the physics debug view) with the last frame's camera.
    void DrawLines(const float* xyzrgba, int vertexCount);
    /// Draws screen rectangles in pixels (origin bottom-left): x, y, w, h, r, g, b, a each.
    void DrawRects(const float* rects, int rectCount, int width, int height);

private:
    std::unique_ptr<detail::RendererState> state_;
    int initialShadowSize_ = 1024;
    bool initialSoftShadows_ = true;
    bool shadowsOn_ = true;
    bool initialPixelLighting_ = true;
    bool passTiming_ = false;
};

}  // namespace Engine
