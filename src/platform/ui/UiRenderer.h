#pragma once

#include <memory>

#include "platform/ui/UiDrawList.h"

namespace Engine {

class Runtime;
class Scene;
class Window;

/// Draws the UI with OpenGL (3.3 core or ES 3.0) over the scene: one shader for every quad (atlas
/// pictures, distance-field glyphs and icons with outlines, rounded rectangles computed per pixel,
/// clip rects), one draw call per run of quads on the same atlas page. Atlas pages go to the GPU when
/// they change.
class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Paints and draws the scene's UI into the bound framebuffer of `width` × `height` pixels. Needs the
    /// GL context current; false (logged once) when the shader cannot be built.
    bool Draw(Scene& scene, int width, int height);

    /// Makes the window's presenter draw the runtime's UI after the scene every frame. The renderer lives
    /// (and frees its GL objects) with the window's presenter.
    static void Install(Window& window, Runtime& runtime);

    /// What the last Draw drew.
    const UiDrawList& DrawList() const { return list_; }
    int LastDrawCalls() const { return drawCalls_; }

private:
    struct Gpu;
    bool EnsureGpu();

    std::unique_ptr<Gpu> gpu_;
    UiDrawList list_;
    int drawCalls_ = 0;
    bool failed_ = false;
};

}  // namespace Engine
