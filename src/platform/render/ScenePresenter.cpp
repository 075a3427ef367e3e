/*
 * Puts one frame in the window: the scene, the UI, the model previews and last the optional
 * overlay, each drawn over the one before. Between frames the main loop reports two times: the
 * busy time feeds the quality controller, whose tier and scale DrawScene reads afresh every frame,
 * and the frame time goes into a ring that the overlay shows as a graph. DrawScene renders either
 * straight to the window or into an offscreen target that is then copied to it.
 */
#include "platform/render/ScenePresenter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/device/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ViewportCamera.h"
#include "platform/render/Window.h"
#include "platform/render/detail/SceneTarget.h"

namespace Engine {

namespace {
constexpr float kBarWidth = 3.0f;
// A 16.7 ms frame makes a bar 50 pixels high.
constexpr float kPixelsPerMillisecond = 3.0f;
}  // namespace

ScenePresenter::ScenePresenter(Window& window) : window_(window) {}

// Defined here because deleting target_ needs the full SceneTarget type, which the header only
// declares.
ScenePresenter::~ScenePresenter() = default;

// Overwrites the oldest entry; the cursor then points at the oldest one left, where DrawOverlay
// starts reading.
void ScenePresenter::RecordFrameTime(float seconds) {
    frameTimes_[frameCursor_] = seconds;
    frameCursor_ = (frameCursor_ + 1) % kFrameHistory;
}

void ScenePresenter::Present(Runtime& runtime) {
    int width = window_.PixelWidth(), height = window_.PixelHeight();
    passes_ = {};
    DrawScene(runtime, width, height);
    clock_.Start();
    if (uiDrawer_) uiDrawer_();
    clock_.Lap(passes_.ui);
    // Model previews sit on screens, so they come after the UI.
    ViewportCamera::DrawAll(runtime.GetScene(), renderer_);
    // The physics world records rays only while someone looks: follow the overlay's switch.
    if (overlay_ != physicsViewOn_) {
        runtime.Physics().SetDebugViewEnabled(overlay_);
        physicsViewOn_ = overlay_;
    }
    if (overlay_) DrawOverlay(runtime, width, height);
}

void ScenePresenter::SetQuality(const QualityRequest& request) {
    quality_ = RenderScaleController(request);
    // Before the renderer is built this decides what it builds, so the first frame compiles nothing twice.
    std::string ignored;
    const TierSettings& tier = quality_.Settings();
    // A failure message can be dropped here, since DrawScene makes its own request each frame and
    // logs a refusal.
    renderer_.SetShadowQuality(tier.shadows ? tier.shadowMapSize : 0, tier.softShadows, ignored);
    renderer_.SetPixelLighting(tier.pixelLighting);
}

void ScenePresenter::RecordBusyTime(double seconds) {
    // Nothing is applied here: the next DrawScene picks up the controller's tier and scale by
    // itself.
    if (!quality_.AddFrameTime(seconds)) return;
    const TierSettings& tier = quality_.Settings();
    Log::Infof("render: %s quality%s%s at %.2f of the window's resolution (frames took %.1f ms)",
               TierName(quality_.Tier()), tier.msaaSamples > 0 || tier.smoothEdges ? "" : " without smoothing",
               tier.shadows ? "" : " without shadows", quality_.Scale(), quality_.Smoothed() * 1000.0);
}

void ScenePresenter::DrawScene(Runtime& runtime, int width, int height) {
    const TierSettings& tier = quality_.Settings();
    renderer_.SetPixelLighting(tier.pixelLighting);
    std::string error;
    if (!renderer_.SetShadowQuality(tier.shadows ? tier.shadowMapSize : 0, tier.softShadows, error)) {
        Log::Warningf("render: shadows of the %s tier refused (%s)", TierName(quality_.Tier()), error.c_str());
    }
    // Rounded to the nearest pixel and kept at 1 or more: a width of 1283 at scale 0.75 is 962.25,
    // so 962.
    const int sceneWidth = std::max(1, static_cast<int>(std::lround(width * quality_.Scale())));
    const int sceneHeight = std::max(1, static_cast<int>(std::lround(height * quality_.Scale())));
    const bool fullSize = sceneWidth == width && sceneHeight == height;
    // Edges are smoothed on the way from a full-size picture; a scaled one is only stretched.
    const bool smoothEdges = tier.smoothEdges && fullSize && tier.msaaSamples == 0;
    const bool offscreen = tier.msaaSamples > 0 || smoothEdges || !fullSize;
    if (offscreen && !targetRefused_) {
        if (!target_) target_ = std::make_unique<detail::SceneTarget>();
        if (target_->Ensure(sceneWidth, sceneHeight, tier.msaaSamples)) {
            GLint window = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &window);
            target_->Bind();
            renderer_.Render(runtime.GetScene(), sceneWidth, sceneHeight);
            clock_.Start();
            target_->PresentTo(static_cast<GLuint>(window), width, height, smoothEdges);
            // This copy replaces the whole struct, so it has to come before the lap that fills in
            // present.
            passes_ = renderer_.Stats().passes;
            clock_.Lap(passes_.present);
            // Render set the viewport to the scene's size; the UI that follows needs the window's.
            glViewport(0, 0, width, height);
            return;
        }
        // Without an offscreen target the scene still draws, at the window's own size.
        Log::Warning("render: the driver refuses an offscreen scene target; drawing at full size");
        // Nothing in this class clears the flag, so the warning is logged once and later frames
        // draw directly.
        targetRefused_ = true;
    }
    // Drawing straight to the window, the offscreen target (two window-sized buffers) is let go of;
    // a tier that needs it again makes a new one.
    target_.reset();
    renderer_.Render(runtime.GetScene(), width, height);
    passes_ = renderer_.Stats().passes;
}

void ScenePresenter::SetPassTiming(bool on) {
    clock_.SetOn(on);
    renderer_.SetPassTiming(on);
}

void ScenePresenter::DrawOverlay(Runtime& runtime, int width, int height) {
    lines_.clear();
    if (lineSource_) {
        lineSource_(lines_);
    } else {
        runtime.Physics().FillDebugLines(lines_);
    }
    if (!lines_.empty()) {
        lineData_.clear();
        for (const DebugLine& l : lines_) {
            const float v[14] = {l.from.x, l.from.y, l.from.z, l.colour.r, l.colour.g, l.colour.b, l.colour.a,
                                 l.to.x, l.to.y, l.to.z, l.colour.r, l.colour.g, l.colour.b, l.colour.a};
            // Two vertices of seven floats each, position then colour: 10 lines make 140 floats,
            // which is 20 vertices.
            lineData_.insert(lineData_.end(), v, v + 14);
        }
        renderer_.DrawLines(lineData_.data(), static_cast<int>(lineData_.size() / 7));
    }
    // Frame times as bars, oldest on the left, with marks at 60 and 30 frames per second.
    rectData_.clear();
    auto rect = [this](float x, float y, float w, float h, Rgba c) {
        const float r[8] = {x, y, w, h, c.r, c.g, c.b, c.a};
        rectData_.insert(rectData_.end(), r, r + 8);
    };
    float left = 8.0f, bottom = 8.0f;
    rect(left - 4, bottom - 4, kFrameHistory * kBarWidth + 8, 40 * kPixelsPerMillisecond + 8, {0, 0, 0, 0.45f});
    for (int i = 0; i < kFrameHistory; ++i) {
        // The cursor marks the oldest entry: at 5, the first bar reads slot 5 and the last reads
        // slot 4. Slots not yet written hold 0 and give bars without height.
        float ms = frameTimes_[(frameCursor_ + i) % kFrameHistory] * 1000.0f;
        // The limits lie just above 16.7 and 33.3 ms, so slight jitter at a steady 60 or 30 frames
        // per second does not change the colour.
        Rgba c = ms < 17.5f ? Rgba{0.3f, 0.9f, 0.4f, 0.9f} : ms < 34.0f ? Rgba{1.0f, 0.8f, 0.2f, 0.9f}
                                                                        : Rgba{1.0f, 0.3f, 0.3f, 0.9f};
        // Capped at 40 ms, or 120 pixels, so that a long frame stays inside the dark backdrop.
        float h = std::min(ms, 40.0f) * kPixelsPerMillisecond;
        rect(left + static_cast<float>(i) * kBarWidth, bottom, kBarWidth - 1.0f, h, c);
    }
    for (float mark : {1000.0f / 60.0f, 1000.0f / 30.0f}) {
        rect(left, bottom + mark * kPixelsPerMillisecond, kFrameHistory * kBarWidth, 1.0f, {1, 1, 1, 0.6f});
    }
    renderer_.DrawRects(rectData_.data(), static_cast<int>(rectData_.size() / 8), width, height);
}

}  // namespace Engine
