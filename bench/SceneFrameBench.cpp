// The cost of one frame of a scene of 1,000 nodes and 2,000 components, and a check that a
// steady-state frame allocates nothing.

#include <benchmark/benchmark.h>

#include "support/HeapCounter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/TimedTask.h"

namespace {

using namespace Engine;

/// Turns its node a little every frame.
class Spinner : public Component {
protected:
    void OnUpdate() override { Node().Rotate({0, 0, 90.0f * GetRuntime().Clock().DeltaTime()}); }
};

/// Bobs its node on the fixed step, and keeps a task that wakes every frame.
class Bobber : public Component {
protected:
    void OnStart() override { StartTask(Tick()); }
    void OnFixedStep() override {
        phase_ += GetRuntime().Clock().DeltaTime();
        Node().SetLocalPosition({0, phase_ > 1 ? 0.0f : phase_, 0});
        if (phase_ > 1) phase_ = 0;
    }
    void OnAfterFrame() override { sum_ += Node().Position().y; }

private:
    TimedTask Tick() {
        for (;;) {
            co_await NextFrame();
            ++ticks_;
        }
    }
    float phase_ = 0;
    float sum_ = 0;
    long ticks_ = 0;
};

/// 100 roots with 9 children each: 1,000 nodes, two components on each.
void BuildScene(Scene& scene) {
    for (int r = 0; r < 100; ++r) {
        SceneNode& root = scene.CreateNode("root");
        root.AddComponent<Spinner>();
        root.AddComponent<Bobber>();
        for (int c = 0; c < 9; ++c) {
            SceneNode& child = scene.CreateNode("child", &root);
            child.SetLocalPosition({static_cast<float>(c), 0, 0});
            child.AddComponent<Spinner>();
            child.AddComponent<Bobber>();
        }
    }
}

void BM_SceneFrame(benchmark::State& state) {
    Runtime runtime;
    BuildScene(runtime.GetScene());
    for (int i = 0; i < 120; ++i) runtime.Frame(1.0 / 60);  // warm up: starts, task frames, vectors grown

    std::vector<double> frameTimes;
    frameTimes.reserve(1 << 16);
    long allocations = 0;
    for (auto _ : state) {
        const long before = BenchSupport::HeapAllocations();
        const auto start = std::chrono::steady_clock::now();
        runtime.Frame(1.0 / 60);
        const auto end = std::chrono::steady_clock::now();
        allocations += BenchSupport::HeapAllocations() - before;
        if (frameTimes.size() < frameTimes.capacity()) {
            frameTimes.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    std::sort(frameTimes.begin(), frameTimes.end());
    if (!frameTimes.empty()) {
        state.counters["median_us"] = frameTimes[frameTimes.size() / 2];
        state.counters["p99_us"] = frameTimes[std::min(frameTimes.size() - 1, frameTimes.size() * 99 / 100)];
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    if (allocations != 0) state.SkipWithError("steady-state frames allocated on the heap");
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
