#pragma once

#include <functional>
#include <string>

#include "platform/render/RunWindowed.h"

namespace Engine {

class Runtime;

/// The game inside a web page (WebAssembly builds only). The browser owns the loop: it calls one
/// frame at every animation frame, and the page talks to the game through a few exported hooks
/// (see BrowserPage.cpp): the page going hidden or visible, the run's report as JSON, and stepping
/// fixed frames on demand so a test can send its touches between exactly the right frames.
class BrowserPage {
public:
    /// Writes what the run has come to as JSON, given the number of frames run so far.
    using ReportSource = std::function<std::string(int framesRun)>;

    /// Opens the canvas's window and hands its frames to the browser. Returns only when the window
    /// cannot open (1); otherwise the page keeps running the game after main has gone.
    static int Run(Runtime& runtime, const WindowedRun& run);

    /// What the page's report hook answers.
    static void SetReportSource(ReportSource source);
};

}  // namespace Engine
