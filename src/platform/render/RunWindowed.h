#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/render/Window.h"

namespace Engine {

class Runtime;

/// How the desktop main loop runs the game in a window.
struct WindowedRun {
    WindowOptions window;
    int frames = 0;                       // stop after this many frames; 0 runs until quit
    std::string screenshotPath;           // written after the last frame when set (needs frames > 0)
    std::function<void(Window&)> onOpen;  // after the window opens (the UI installs its draw hook)
    /// When above 0, every frame steps exactly this long whatever the wall clock says, so that a
    /// recording made in the window replays headless to the bit; 0 steps the real elapsed time.
    double fixedFrameTime = 0;
    /// Runs before every frame, after the window's events are read (a replay queues its input here).
    std::function<void(Runtime&)> beforeFrame;
};

/// The desktop's main loop: opens the window, attaches its presenter to the runtime and runs one
/// WindowedLoop step per frame with the real elapsed time, pacing the frames to the runtime's target
/// frame rate (at most 60 when it is left to the platform). Returns the process exit code: 0 when it
/// ran, 1 when the window could not open, 2 when the screenshot could not be written; says why on
/// the log. A browser build has no such loop: the page's animation frames step the game
/// (BrowserPage::Run).
int RunWindowed(Runtime& runtime, const WindowedRun& run);

/// Waits, without spinning, until `interval` seconds have passed since `startCounter` (a reading
/// of the high-resolution clock); returns at once when they already have.
void WaitForFrameEnd(uint64_t startCounter, double interval);

}  // namespace Engine
