// A full screen of 200 UI elements (100 pictures and shapes, 100 text labels, ten of which count up every
// frame): the CPU cost of the UI's share of a frame (layout, pointer routing, control updates, painting
// the draw list), how many draw calls it takes, that a steady frame allocates nothing, and the cost of
// drawing it with Mesa's software GL on one core. Then the leaderboard's climb (its CPU share, the heap
// allocations of its frames, its drawn frame) and the skin store with its 3D preview in the game scene.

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

#include "leaderboard/LeaderboardUI.h"
#include "platform/core/Runtime.h"
#include "platform/reflect/Resources.h"
#include "platform/render/Window.h"
#include "platform/scene/Scene.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiRenderer.h"
#include "ui/GloobMainUI.h"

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

// --- the leaderboard's climb

/// The leaderboard screen alone, its board climbing from rank 500 (40 ranks a showing): a showing is
/// started again whenever the last one has closed.
struct Climb {
    OrvekGames::UI::LeaderboardUI* screen = nullptr;
    Runtime* runtime = nullptr;

    bool Open(Runtime& r) {
        runtime = &r;
        if (!r.GetScene().Load("Screens/Leaderboard")) return false;
        r.Frame(1.0 / 60);
        screen = r.GetScene().FindComponentOfType<OrvekGames::UI::LeaderboardUI>(true);
        return screen != nullptr;
    }
    /// Starts a showing and plays its first frames (rows built, flags loaded): they are not the climb.
    void Start() {
        runtime->Prefs().SetInt("LeaderboardPlayerRank", 500);
        screen->Show(10, 45, "WWWWWWWWWWWWWWWW", "Flags/Germany", {});
        for (int i = 0; i < 20; ++i) runtime->Frame(1.0 / 60);
    }
    bool Climbing() const { return screen->Node().ActiveSelf(); }
};

Engine::RuntimeOptions AssetsOptions(bool headless) {
    RuntimeOptions options;
    options.headless = headless;
    options.assetsRoot = JELLY_ASSETS_DIR;
    return options;
}

// The climb's frames on the CPU (the runtime frame and the painting of the draw list) and what they
// allocate: rows glide, recycle and count up without touching the heap.
void BM_LeaderboardClimbCpu(benchmark::State& state) {
    Runtime runtime(AssetsOptions(true));
    Climb climb;
    if (!climb.Open(runtime)) {
        state.SkipWithError("the leaderboard screen did not load");
        return;
    }
    UiDrawList list;
    // One whole showing first: every glyph of the board is rasterised and the draw list has grown.
    climb.Start();
    for (int i = 0; i < 60 * 12 && climb.Climbing(); ++i) {
        runtime.Frame(1.0 / 60);
        UiPainter::Paint(runtime.GetScene(), {1080, 1920}, list);
    }
    climb.Start();
    FrameFigures figures;
    figures.micros.reserve(1 << 16);
    long allocatingFrames = 0, mostInAFrame = 0;
    for (auto _ : state) {
        if (!climb.Climbing()) {
            state.PauseTiming();
            climb.Start();
            state.ResumeTiming();
        }
        const long before = BenchSupport::HeapAllocations();
        const auto start = std::chrono::steady_clock::now();
        runtime.Frame(1.0 / 60);
        UiPainter::Paint(runtime.GetScene(), {1080, 1920}, list);
        const auto end = std::chrono::steady_clock::now();
        const long allocated = BenchSupport::HeapAllocations() - before;
        // The frame that closes a showing tears the board down; it is not part of the climb.
        if (climb.Climbing()) {
            figures.allocations += allocated;
            allocatingFrames += allocated > 0 ? 1 : 0;
            mostInAFrame = std::max(mostInAFrame, allocated);
        }
        if (figures.micros.size() < figures.micros.capacity()) {
            figures.micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    Report(state, figures, list);
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
    state.counters["most_allocs_in_a_frame"] = static_cast<double>(mostInAFrame);
}
BENCHMARK(BM_LeaderboardClimbCpu)->Unit(benchmark::kMicrosecond)->Iterations(1200);

std::unique_ptr<Window> OpenBenchWindow(Runtime& runtime, std::string& error) {
    WindowOptions windowOptions;
    windowOptions.width = 720;
    windowOptions.height = 1280;
    windowOptions.vsync = false;
    windowOptions.msaaSamples = 0;
    std::unique_ptr<Window> window = Window::Open(windowOptions, error);
    if (window) window->PumpEvents(runtime);
    return window;
}

void ReportMs(benchmark::State& state, std::vector<double>& frameMs) {
    if (frameMs.empty()) return;
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p99_ms"] = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
}

// The climbing board drawn at 720 x 1280 by the UI renderer, waiting for the GPU each frame.
void BM_LeaderboardClimbGl720x1280(benchmark::State& state) {
    Runtime runtime(AssetsOptions(false));
    std::string error;
    std::unique_ptr<Window> window = OpenBenchWindow(runtime, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    Climb climb;
    if (!climb.Open(runtime)) {
        state.SkipWithError("the leaderboard screen did not load");
        return;
    }
    UiRenderer renderer;
    climb.Start();
    std::vector<double> frameMs;
    for (auto _ : state) {
        if (!climb.Climbing()) {
            state.PauseTiming();
            climb.Start();
            state.ResumeTiming();
        }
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
    ReportMs(state, frameMs);
    state.counters["draw_calls"] = renderer.LastDrawCalls();
}
BENCHMARK(BM_LeaderboardClimbGl720x1280)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// --- the store with its 3D preview

// The whole game scene drawn at 720 x 1280 (room, HUD, screens) with the store open: the character
// standing in the preview is a second view of the scene drawn after the UI. `storeOpen` false measures
// the start screen over the same room, for comparison.
void StoreFrames(benchmark::State& state, bool storeOpen) {
    Runtime runtime(AssetsOptions(false));
    std::string error;
    std::unique_ptr<Window> window = OpenBenchWindow(runtime, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    runtime.SetPresenter(&window->Presenter());
    if (!runtime.GetScene().Load("Scenes/Game")) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    for (int i = 0; i < 3; ++i) runtime.Frame(1.0 / 60);
    auto* ui = runtime.GetScene().FindComponentOfType<OrvekGames::UI::GloobMainUI>(true);
    if (!ui || !ui->startUI || !ui->startUI->storeButton) {
        state.SkipWithError("no start screen with a store button");
        return;
    }
    if (storeOpen) ui->startUI->storeButton->Press();
    for (int i = 0; i < 30; ++i) {
        runtime.Frame(1.0 / 60);
        window->Finish();
    }
    std::vector<double> frameMs;
    long allocations = 0;
    for (auto _ : state) {
        const long before = BenchSupport::HeapAllocations();
        const auto start = std::chrono::steady_clock::now();
        runtime.Frame(1.0 / 60);
        window->Finish();
        const auto end = std::chrono::steady_clock::now();
        allocations += BenchSupport::HeapAllocations() - before;
        window->SwapBuffers();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        frameMs.push_back(seconds * 1000.0);
    }
    ReportMs(state, frameMs);
    state.counters["scene_draw_calls"] = window->Presenter().Stats().drawCalls;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_StoreWithPreviewGl720x1280(benchmark::State& state) { StoreFrames(state, true); }
BENCHMARK(BM_StoreWithPreviewGl720x1280)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(150);

void BM_StartScreenSameRoomGl720x1280(benchmark::State& state) { StoreFrames(state, false); }
BENCHMARK(BM_StartScreenSameRoomGl720x1280)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(150);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::PinToOneCoreWithSoftwareGl("ui bench");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
