#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderQuality.h"
#include "platform/render/ScenePresenter.h"

namespace Engine {

class Runtime;

namespace detail {
struct WindowState;
}

struct WindowOptions {
    int width = 540;  // in screen points; the pixel size may be larger on high-density screens
    int height = 960;
    std::string title = "Jelly Arms";
    bool resizable = true;
    bool vsync = true;
    /// Multisampling of the window's own framebuffer (tried first; without when the driver refuses).
    /// The UI needs none; the 3D scene gets its own from the quality tier.
    int msaaSamples = 0;
    QualityRequest quality;
    bool debugOverlay = false;
    bool preferEs = false;  // try OpenGL ES 3.0 before desktop GL (checks what a phone compiles)
};

/// The game's window with its OpenGL context (3.3 core, or ES 3.0 where only that exists), made
/// through SDL2 and libepoxy. Works on a desktop, under Xvfb and with SDL's "offscreen" video
/// driver (no display at all). Turns SDL events into the engine's input, screen size and app
/// lifecycle, and draws frames through its ScenePresenter.
class Window {
public:
    /// Opens the window and its context; null with a message saying what failed (no display,
    /// no usable GL) otherwise.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Hands this frame's events to the runtime: pointer (first touch or left mouse button, in
    /// pixels with the origin at the bottom-left), text and keys to its Input, size changes to its
    /// Device, background and foreground to the runtime. F3 toggles the debug overlay. False when
    /// the user asked to quit.
    bool PumpEvents(Runtime& runtime);
    /// Draws the frame (the same as the runtime does in phase 7 when the presenter is attached).
    void Present(Runtime& runtime);
    /// Shows the drawn frame.
    void SwapBuffers();
    /// Waits until everything drawn so far is finished (benchmarks time whole frames with it).
    void Finish();
    /// Shows or hides the on-screen keyboard (phones) and starts or stops text events; an input
    /// field turns it on while it is being edited. Desktop windows start with it on.
    void SetTextInputActive(bool active);
    /// Writes the frame drawn since the last swap as a PNG (rows top-down); call it between
    /// Present and SwapBuffers. False with the reason in `error` when it cannot.
    bool SaveScreenshot(const std::string& pngPath, std::string* error = nullptr);
    /// The same frame as three bytes (red, green, blue) a pixel, rows top-down, PixelWidth() ×
    /// PixelHeight() of them (tools that put several frames into one picture).
    bool ReadPixels(std::vector<uint8_t>& rgb, std::string* error = nullptr);

    /// The drawable size in pixels.
    int PixelWidth() const;
    int PixelHeight() const;
    /// Whether the driver accepted vsync (if not, the main loop paces frames itself).
    bool VsyncOn() const;
    /// "x11", "offscreen", ...
    const std::string& VideoDriver() const;
    /// The GL version and renderer strings, for logs.
    const std::string& GlDescription() const;
    /// True when the context is OpenGL ES (the shaders were compiled as GLSL ES 3.00).
    bool IsEs() const;

    ScenePresenter& Presenter() { return *presenter_; }

private:
    Window();
    void SyncScreenSize(Runtime& runtime);

    std::unique_ptr<detail::WindowState> state_;
    std::unique_ptr<ScenePresenter> presenter_;
};

}  // namespace Engine
