#include "platform/render/RunWindowed.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/device/Clock.h"
#include "platform/render/WindowedLoop.h"

namespace Engine {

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

#ifndef __EMSCRIPTEN__
namespace {
constexpr double kPlatformFrameRate = 60.0;
}

int RunWindowed(Runtime& runtime, const WindowedRun& run) {
    std::unique_ptr<WindowedLoop> loop = WindowedLoop::Open(runtime, run);
    if (!loop) return 1;

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t frameStart = SDL_GetPerformanceCounter();
    double cpuStart = ProcessCpuSeconds();
    double elapsed = 1.0 / kPlatformFrameRate;
    while (loop->Step(elapsed)) {
        // The quality controller judges the larger of the frame's time and the CPU every thread of
        // the process spent on it: a software GPU's rasterizer threads take cores the game's own
        // thread does not wait for, and a real GPU makes the game wait without spending CPU.
        const double busy = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
        const double cpu = ProcessCpuSeconds() - cpuStart;
        loop->GetWindow().Presenter().RecordBusyTime(std::max(busy, cpu));

        int target = runtime.TargetFrameRate();
        double interval = target > 0 ? 1.0 / target : 1.0 / kPlatformFrameRate;
        // With working vsync the swap has already waited and this returns at once; without it
        // (Xvfb, offscreen, some drivers) this keeps the loop from spinning.
        WaitForFrameEnd(frameStart, interval);
        uint64_t now = SDL_GetPerformanceCounter();
        elapsed = static_cast<double>(now - frameStart) / frequency;
        frameStart = now;
        cpuStart = ProcessCpuSeconds();
        loop->GetWindow().Presenter().RecordFrameTime(static_cast<float>(elapsed));
    }
    return loop->ExitCode();
}
#endif

}  // namespace Engine
