/*
 * Runs the game in its window one step at a time: events first, then the optional hook, the
 * runtime's frame and the buffer swap. Quitting, whether by the user, the game or the frame limit,
 * sets one flag that turns later steps away. The destructor's body runs before the members are
 * destroyed, so the presenter is detached while its window still exists.
 */
#include "platform/render/WindowedLoop.h"

#include <string>
#include <utility>

#include "platform/core/Runtime.h"
#include "platform/device/Log.h"
#include "platform/render/Window.h"

namespace Engine {

std::unique_ptr<WindowedLoop> WindowedLoop::Open(Runtime& runtime, const WindowedRun& run) {
    std::string error;
    std::unique_ptr<Window> window = Window::Open(run.window, error);
    if (!window) {
        Log::Errorf("window: %s", error.c_str());
        return nullptr;
    }
    if (run.onOpen) run.onOpen(*window);
    // The raw pointer outlives the move below, which hands over ownership but leaves the Window at
    // its address.
    runtime.SetPresenter(&window->Presenter());
    return std::unique_ptr<WindowedLoop>(new WindowedLoop(runtime, run, std::move(window)));
}

WindowedLoop::WindowedLoop(Runtime& runtime, const WindowedRun& run, std::unique_ptr<Window> window)
    : runtime(runtime), run(run), window(std::move(window)) {}

WindowedLoop::~WindowedLoop() {
    runtime.SetPresenter(nullptr);
}

bool WindowedLoop::Step(double elapsed) {
    if (over) return false;
    ++frame;
    if (!window->PumpEvents(runtime)) return End();
    if (run.beforeFrame) run.beforeFrame(runtime);
    runtime.Frame(run.fixedFrameTime > 0 ? run.fixedFrameTime : elapsed);
    // With `frames` at 3 the third step is the last; zero or less sets no limit.
    if (run.frames > 0 && frame >= run.frames) {
        // Read back before the swap: afterwards the back buffer's contents are undefined.
        TakeScreenshot();
        Show();
        return End();
    }
    Show();
    if (runtime.QuitRequested()) return End();
    return true;
}

void WindowedLoop::Show() {
    window->SwapBuffers();
    // Start-up is timed to this line (the process benchmark watches for it).
    if (frame == 1) Log::Info("window: first frame shown");
}

bool WindowedLoop::End() {
    over = true;
    return false;
}

void WindowedLoop::TakeScreenshot() {
    if (run.screenshotPath.empty()) return;
    std::string why;
    if (window->SaveScreenshot(run.screenshotPath, &why)) {
        Log::Infof("screenshot: %s", run.screenshotPath.c_str());
    } else {
        Log::Errorf("screenshot: %s", why.c_str());
        exitCode = 2;
    }
}

}  // namespace Engine
