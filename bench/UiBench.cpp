// A full screen of 200 UI elements (100 pictures and shapes, 100 text labels, ten of which count up every
// frame): the CPU cost of the UI's share of a frame (layout, pointer routing, control updates, painting
// the draw list), how many draw calls it takes, that a steady frame allocates nothing, and the cost of
// drawing it with Mesa's software GL on one core.

#include <benchmark/benchmark.h>

#include "support/SoftwareGl.h"

#include "support/HeapCounter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/reflect/Resources.h"
#include "platform/render/Window.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiRenderer.h"


namespace {

using namespace Engine;

constexpr int kCells = 100;  // each a picture with a label: 200 elements
constexpr int kCounters = 10;

/// Writes a new number into a label every frame, as a counting tally does.
class Counter : public Component {
public:
    Text* label = nullptr;

protected:
    void OnUpdate() override {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", ++count_ % 1000000);
        label->SetText(digits);
    }

private:
    int count_ = 0;
};

void BuildScreen(Runtime& runtime) {
    Scene& scene = runtime.GetScene();
    Resources& resources = runtime.GetResources();
    SceneNode& root = scene.CreateNode("Screen");
    root.AddComponent<Canvas>();
    auto& scaler = root.AddComponent<CanvasScaler>();
    scaler.mode = CanvasScaler::Mode::ScaleWithScreenSize;
    scaler.referenceResolution = CanvasScaler::kGameReferenceResolution;

    SceneNode& gridNode = scene.CreateNode("Grid", &root);
    gridNode.AddComponent<RectTransform>().StretchOverParent();
    auto& grid = gridNode.AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 180};
    grid.spacing = {8, 12};
    grid.paddingLeft = grid.paddingTop = 8;

    const char* icons[] = {"Icons/heart", "Icons/star", "Icons/coin", "Icons/lock", "Icons/trophy"};
    const Asset<Font> title = resources.Load<Font>("Fonts/Title");
    for (int i = 0; i < kCells; ++i) {
        SceneNode& cell = scene.CreateNode("Cell" + std::to_string(i), &gridNode);
        cell.AddComponent<RectTransform>();
        Image& picture = cell.AddComponent<Image>();
        switch (i % 4) {
            case 0: picture.SetCornerRadius(20); break;  // a rounded button face
            case 1: picture.SetSprite(resources.Load<Sprite>(icons[i % 5])); break;
            case 2:
                picture.SetSprite(resources.Load<Sprite>("Icons/star"));
                picture.SetType(Image::Type::Filled);
                picture.SetFillAmount(0.1f * static_cast<float>(i % 10));
                break;
            default: picture.SetColor({0.2f, 0.6f, 0.9f, 1}); break;
        }
        if (i % 4 == 0) cell.AddComponent<Button>();

        SceneNode& labelNode = scene.CreateNode("Label", &cell);
        labelNode.AddComponent<RectTransform>().StretchOverParent();
        Text& label = labelNode.AddComponent<Text>();
        label.SetText(i % 2 ? "Level " + std::to_string(i) : "Score");
        label.SetFontSize(30);
        label.SetAlignment(UiAlignment::LowerCenter);
        if (i % 3 == 0) label.SetFont(title);
        if (i % 5 == 0) label.SetOutline(Rgba::Black(), 2);
        if (i < kCounters) labelNode.AddComponent<Counter>().label = &label;
    }
}

struct FrameFigures {
    std::vector<double> micros;
    long allocations = 0;
};

void Report(benchmark::State& state, FrameFigures& figures, const UiDrawList& list) {
    std::sort(figures.micros.begin(), figures.micros.end());
    if (!figures.micros.empty()) {
        state.counters["median_us"] = figures.micros[figures.micros.size() / 2];
        state.counters["p99_us"] = figures.micros[std::min(figures.micros.size() - 1, figures.micros.size() * 99 / 100)];
    }
    state.counters["draw_calls"] = static_cast<double>(list.Batches().size());
    state.counters["quads"] = list.QuadCount();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(figures.allocations) / static_cast<double>(state.iterations()));
}

// The UI's CPU work in a frame: the runtime frame (layout, routing, control updates) and the painting
// of the draw list the renderer would upload.
void BM_UiFrameCpu(benchmark::State& state) {
    Runtime runtime;
    BuildScreen(runtime);
    UiDrawList list;
    for (int i = 0; i < 120; ++i) {  // warm up: glyphs rasterised, buffers grown
        runtime.Frame(1.0 / 60);
        UiPainter::Paint(runtime.GetScene(), {1080, 1920}, list);
    }
    FrameFigures figures;
    figures.micros.reserve(1 << 16);
    for (auto _ : state) {
        const long before = BenchSupport::HeapAllocations();
        const auto start = std::chrono::steady_clock::now();
        runtime.Frame(1.0 / 60);
        UiPainter::Paint(runtime.GetScene(), {1080, 1920}, list);
        const auto end = std::chrono::steady_clock::now();
        figures.allocations += BenchSupport::HeapAllocations() - before;
        if (figures.micros.size() < figures.micros.capacity()) {
            figures.micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    Report(state, figures, list);
    if (figures.allocations != 0) state.SkipWithError("steady-state UI frames allocated on the heap");
}
BENCHMARK(BM_UiFrameCpu)->Unit(benchmark::kMicrosecond);

// Painting alone: the walk over the trees and the quads of pictures, shapes and glyphs.
void BM_UiPaint(benchmark::State& state) {
    Runtime runtime;
    BuildScreen(runtime);
    UiDrawList list;
    for (int i = 0; i < 10; ++i) {
        runtime.Frame(1.0 / 60);
        UiPainter::Paint(runtime.GetScene(), {1080, 1920}, list);
    }
    FrameFigures figures;
    figures.micros.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        UiPainter::Paint(runtime.GetScene(), {1080, 1920}, list);
        const auto end = std::chrono::steady_clock::now();
        if (figures.micros.size() < figures.micros.capacity()) {
            figures.micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    Report(state, figures, list);
}
BENCHMARK(BM_UiPaint)->Unit(benchmark::kMicrosecond);

// The same screen drawn in a window by the GL renderer at 720 x 1280, waiting for the GPU each frame.
void BM_UiGlFrame(benchmark::State& state) {
    RuntimeOptions options;
    options.headless = false;
    options.assetsRoot = JELLY_ASSETS_DIR;
    Runtime runtime(options);
    WindowOptions windowOptions;
    windowOptions.width = 720;
    windowOptions.height = 1280;
    windowOptions.vsync = false;
    windowOptions.msaaSamples = 0;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(windowOptions, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    window->PumpEvents(runtime);  // the window tells the device its size
    BuildScreen(runtime);
    UiRenderer renderer;
    for (int i = 0; i < 30; ++i) {
        runtime.Frame(1.0 / 60);
        renderer.Draw(runtime.GetScene(), window->PixelWidth(), window->PixelHeight());
        window->Finish();
        window->SwapBuffers();
    }
    std::vector<double> frameMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        runtime.Frame(1.0 / 60);
        renderer.Draw(runtime.GetScene(), window->PixelWidth(), window->PixelHeight());
        window->Finish();
        const auto end = std::chrono::steady_clock::now();
        window->SwapBuffers();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        frameMs.push_back(seconds * 1000.0);
    }
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p99_ms"] = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
    state.counters["draw_calls"] = renderer.LastDrawCalls();
    state.counters["quads"] = renderer.DrawList().QuadCount();
    state.SetLabel(window->GlDescription());
}
BENCHMARK(BM_UiGlFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::PinToOneCoreWithSoftwareGl("ui bench");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
