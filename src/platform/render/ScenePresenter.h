#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Presenter.h"
#include "platform/physics/DebugLine.h"
#include "platform/render/RenderScaleController.h"
#include "platform/render/RenderStats.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/detail/PassClock.h"

namespace Engine {

class ViewportCamera;
class Window;
namespace detail {
class SceneTarget;
}

/// Draws a frame in the window (phase 7 of Runtime::Frame): the scene through its main camera,
/// then the UI through the hook the UI toolkit installs, then the debug overlay when it is on
/// (F3 in the window, or WindowOptions::debugOverlay): a frame-time graph and the physics debug
/// view (collider wireframes and recent rays), or the lines of a source set here instead.
///
/// The scene is drawn at the quality tier and render scale its controller picks from the frame
/// times the main loop reports: below full size it goes into an offscreen target that is stretched
/// over the window, and the UI is always drawn at the window's own resolution on top.
class ScenePresenter final : public Presenter {
public:
    explicit ScenePresenter(Window& window);
    ~ScenePresenter() override;

    void Present(Runtime& runtime) override;

    /// Called after the scene each frame, with the window's framebuffer bound (the UI draws here).
    void SetUiDrawer(std::function<void()> draw) { uiDrawer_ = std::move(draw); }
    /// Replaces the physics world as the source of the overlay's world-space lines.
    void SetDebugLineSource(std::function<void(std::vector<DebugLine>&)> source) { lineSource_ = std::move(source); }

    void SetOverlayVisible(bool visible) { overlay_ = visible; }
    void ToggleOverlay() { overlay_ = !overlay_; }
    /// Real seconds the last frame took (the main loop reports it for the frame-time graph).
    void RecordFrameTime(float seconds);
    /// Seconds the last frame kept the device busy (its work and drawing, not the wait for the
    /// next frame): what the quality controller judges.
    void RecordBusyTime(double seconds);
    /// Automatic quality, or a forced tier or render scale (--quality, --render-scale).
    void SetQuality(const QualityRequest& request);
    const RenderScaleController& Quality() const { return quality_; }

    SceneRenderer& Renderer() { return renderer_; }
    const RenderStats& Stats() const { return renderer_.Stats(); }
    /// Times every step of a frame (the scene's passes, the picture's way to the window, the UI),
    /// waiting for the GPU after each: a benchmark's breakdown, read with Passes().
    void SetPassTiming(bool on);
    /// The last frame's steps, when timed.
    const PassTimes& Passes() const { return passes_; }

private:
    friend class Window;
    void DrawOverlay(Runtime& runtime, int width, int height);
    /// Draws the scene at the controller's tier and scale; the window's framebuffer is bound after.
    void DrawScene(Runtime& runtime, int width, int height);

    static constexpr int kFrameHistory = 120;
    Window& window_;
    SceneRenderer renderer_;
    RenderScaleController quality_;
    std::unique_ptr<detail::SceneTarget> target_;
    bool targetRefused_ = false;
    std::function<void()> uiDrawer_;
    std::function<void(std::vector<DebugLine>&)> lineSource_;
    std::vector<DebugLine> lines_;
    std::vector<float> lineData_;
    std::vector<float> rectData_;
    float frameTimes_[kFrameHistory] = {};
    int frameCursor_ = 0;
    bool overlay_ = false;
    bool physicsViewOn_ = false;
    detail::PassClock clock_;
    PassTimes passes_;
};

}  // namespace Engine
