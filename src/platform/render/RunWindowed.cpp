#include "platform/render/RunWindowed.h"

#include <SDL.h>

#include "platform/core/Runtime.h"
#include "platform/device/Log.h"

namespace Engine {

namespace {
constexpr double kPlatformFrameRate = 60.0;
}

void WaitForFrameEnd(uint64_t startCounter, double interval) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    for (;;) {
        double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - startCounter) / frequency;
        double remaining = interval - elapsed;
        if (remaining <= 0.0005) return;
        // Sleep most of the rest; the last half millisecond goes by in the next check.
        SDL_Delay(static_cast<Uint32>(remaining * 1000.0 > 1.0 ? remaining * 1000.0 - 0.5 : 0.0));
    }
}

int RunWindowed(Runtime& runtime, const WindowedRun& run) {
    std::string error;
    std::unique_ptr<Window> window = Window::Open(run.window, error);
    if (!window) {
        Log::Errorf("window: %s", error.c_str());
        return 1;
    }
    if (run.onOpen) run.onOpen(*window);
    runtime.SetPresenter(&window->Presenter());

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t frameStart = SDL_GetPerformanceCounter();
    double elapsed = 1.0 / kPlatformFrameRate;
    int exitCode = 0;
    for (int frame = 1;; ++frame) {
        if (!window->PumpEvents(runtime)) break;
        if (run.beforeFrame) run.beforeFrame(runtime);
        runtime.Frame(run.fixedFrameTime > 0 ? run.fixedFrameTime : elapsed);
        if (run.frames > 0 && frame >= run.frames) {
            if (!run.screenshotPath.empty()) {
                std::string why;
                if (window->SaveScreenshot(run.screenshotPath, &why)) {
                    Log::Infof("screenshot: %s", run.screenshotPath.c_str());
                } else {
                    Log::Errorf("screenshot: %s", why.c_str());
                    exitCode = 2;
                }
            }
            window->SwapBuffers();
            break;
        }
        window->SwapBuffers();
        if (runtime.QuitRequested()) break;
        const double busy = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
        window->Presenter().RecordBusyTime(busy);

        int target = runtime.TargetFrameRate();
        double interval = target > 0 ? 1.0 / target : 1.0 / kPlatformFrameRate;
        // With working vsync the swap has already waited and this returns at once; without it
        // (Xvfb, offscreen, some drivers) this keeps the loop from spinning.
        WaitForFrameEnd(frameStart, interval);
        uint64_t now = SDL_GetPerformanceCounter();
        elapsed = static_cast<double>(now - frameStart) / frequency;
        frameStart = now;
        window->Presenter().RecordFrameTime(static_cast<float>(elapsed));
    }
    runtime.SetPresenter(nullptr);
    return exitCode;
}

}  // namespace Engine
