// One rendered frame of the demo scene at 720×1280 on Mesa's software renderer, pinned to one
// core: frames per second, median and 99th-percentile frame time. The frame includes the scene's
// own update (particles, the wobbling jelly), drawing and waiting for the drawing to finish.

#include <benchmark/benchmark.h>

#include "support/SoftwareGl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/Window.h"
#include "platform/scene/Scene.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

struct Rig {
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::Window> window;
    std::string error;
};

// One window per multisampling setting, kept for the whole run.
Rig& SharedRig(int samples) {
    static std::map<int, Rig> rigs;
    auto found = rigs.find(samples);
    if (found != rigs.end()) return found->second;
    Rig& r = rigs[samples];
    {
        Engine::RuntimeOptions options;
        options.headless = false;
        options.assetsRoot = JELLY_ASSETS_DIR;
        r.runtime = std::make_unique<Engine::Runtime>(options);
        Engine::WindowOptions windowOptions;
        windowOptions.width = kWidth;
        windowOptions.height = kHeight;
        windowOptions.vsync = false;
        windowOptions.msaaSamples = samples;
        r.window = Engine::Window::Open(windowOptions, r.error);
        if (r.window && !r.runtime->GetScene().Load("Scenes/Demo")) r.error = "Scenes/Demo does not load";
        if (r.window) r.runtime->SetPresenter(&r.window->Presenter());
    }
    return r;
}

// The argument is the multisampling the window asks for: 4 as the game ships, 0 for comparison.
void BM_DemoFrame(benchmark::State& state) {
    Rig& rig = SharedRig(static_cast<int>(state.range(0)));
    if (!rig.window || !rig.error.empty()) {
        state.SkipWithError(("no window: " + rig.error).c_str());
        return;
    }
    // Warm up: first uploads, shader compilation on first draw, particles filling up.
    for (int i = 0; i < 60; ++i) {
        rig.runtime->Frame(1.0 / 60.0);
        rig.window->Finish();
        rig.window->SwapBuffers();
    }
    std::vector<double> frameMs;
    frameMs.reserve(4096);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        rig.runtime->Frame(1.0 / 60.0);
        rig.window->Finish();
        auto end = std::chrono::steady_clock::now();
        rig.window->SwapBuffers();
        double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        frameMs.push_back(seconds * 1000.0);
    }
    std::sort(frameMs.begin(), frameMs.end());
    double median = frameMs[frameMs.size() / 2];
    double p99 = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
    state.counters["fps"] = 1000.0 / median;
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    const Engine::RenderStats& stats = rig.window->Presenter().Stats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["particles"] = stats.particles;
    state.SetLabel(rig.window->GlDescription());
}
BENCHMARK(BM_DemoFrame)->ArgName("msaa")->Arg(4)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::PinToOneCoreWithSoftwareGl("render bench");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
