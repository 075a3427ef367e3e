#pragma once

#include <memory>

#include "platform/render/RunWindowed.h"

namespace Engine {

class Runtime;
class Window;

/// The game in its window, one frame at a time: each Step reads the window's events, runs one frame
/// of the runtime (which draws through the window's presenter) and shows it. Nothing in it waits:
/// the desktop loops over Step and paces the frames itself, the browser calls Step from its
/// animation frames.
class WindowedLoop {
public:
    /// Opens the window and attaches its presenter to the runtime; null when the window cannot
    /// open (the log says why).
    static std::unique_ptr<WindowedLoop> Open(Runtime& runtime, const WindowedRun& run);
    /// Detaches the presenter and closes the window.
    ~WindowedLoop();
    WindowedLoop(const WindowedLoop&) = delete;
    WindowedLoop& operator=(const WindowedLoop&) = delete;

    /// Runs one frame that steps `elapsed` seconds (or the run's fixed frame time). False once the
    /// run is over: the user quit, the game asked to, or the run's frame count is reached (the
    /// screenshot, when asked for, is taken of that last frame). Later calls do nothing.
    bool Step(double elapsed);

    /// 0 while and after a good run, 2 when the screenshot could not be written.
    int ExitCode() const { return exitCode; }
    Window& GetWindow() { return *window; }

private:
    WindowedLoop(Runtime& runtime, const WindowedRun& run, std::unique_ptr<Window> window);
    bool End();
    void TakeScreenshot();
    /// Swaps the frame onto the screen.
    void Show();

    Runtime& runtime;
    WindowedRun run;
    std::unique_ptr<Window> window;
    int frame = 0;
    int exitCode = 0;
    bool over = false;
};

}  // namespace Engine
