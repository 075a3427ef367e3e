#pragma once

#include <functional>
#include <vector>

#include "platform/core/Presenter.h"
#include "platform/physics/DebugLine.h"
#include "platform/render/RenderStats.h"
#include "platform/render/SceneRenderer.h"

namespace Engine {

class ViewportCamera;
class Window;

/// Draws a frame in the window (phase 7 of Runtime::Frame): the scene through its main camera,
/// then the UI through the hook the UI toolkit installs, then the debug overlay when it is on
/// (F3 in the window, or WindowOptions::debugOverlay): a frame-time graph and the physics debug
/// view (collider wireframes and recent rays), or the lines of a source set here instead.
class ScenePresenter final : public Presenter {
public:
    explicit ScenePresenter(Window& window);

    void Present(Runtime& runtime) override;

    /// Called after the scene each frame, with the window's framebuffer bound (the UI draws here).
    void SetUiDrawer(std::function<void()> draw) { uiDrawer_ = std::move(draw); }
    /// Replaces the physics world as the source of the overlay's world-space lines.
    void SetDebugLineSource(std::function<void(std::vector<DebugLine>&)> source) { lineSource_ = std::move(source); }

    void SetOverlayVisible(bool visible) { overlay_ = visible; }
    bool OverlayVisible() const { return overlay_; }
    void ToggleOverlay() { overlay_ = !overlay_; }
    /// Real seconds the last frame took (the main loop reports it for the frame-time graph).
    void RecordFrameTime(float seconds);

    SceneRenderer& Renderer() { return renderer_; }
    const RenderStats& Stats() const { return renderer_.Stats(); }

private:
    friend class Window;
    void DrawOverlay(Runtime& runtime, int width, int height);

    static constexpr int kFrameHistory = 120;
    Window& window_;
    SceneRenderer renderer_;
    std::function<void()> uiDrawer_;
    std::function<void(std::vector<DebugLine>&)> lineSource_;
    std::vector<DebugLine> lines_;
    std::vector<ViewportCamera*> viewports_;
    std::vector<float> lineData_;
    std::vector<float> rectData_;
    float frameTimes_[kFrameHistory] = {};
    int frameCursor_ = 0;
    bool overlay_ = false;
    bool physicsViewOn_ = false;
};

}  // namespace Engine
