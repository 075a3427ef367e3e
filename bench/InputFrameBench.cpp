// One frame of pointer input: queueing a busy frame of events and turning it into the frame's state, with
// the allocations it makes counted. Steady state must allocate nothing ("allocs/frame" stays 0).

#include <benchmark/benchmark.h>

#include "support/HeapCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/input/Input.h"
#include "platform/input/InputReplayer.h"
#include "platform/input/InputScript.h"

namespace {

using Engine::Input;
using Engine::Vec2;

// A frame of a drag: a dozen motion events, some typing, then every 30th frame a tap inside the frame.
void QueueBusyFrame(Input& input, int frame) {
    if (frame % 30 == 0) input.QueuePointerDown({100, 100});
    for (int i = 0; i < 12; ++i) input.QueuePointerMove({100.0f + static_cast<float>(i), 200});
    if (frame % 30 == 29) input.QueuePointerUp({112, 200});
    if (frame % 10 == 0) {
        input.QueueText("a");
        input.QueueKey(Input::kKeyBackspace);
    }
}

void BM_InputBeginFrame(benchmark::State& state) {
    Input input;
    for (int warm = 0; warm < 60; ++warm) {
        QueueBusyFrame(input, warm);
        input.BeginFrame();
    }
    int frame = 0;
    const long before = BenchSupport::HeapAllocations();
    for (auto _ : state) {
        QueueBusyFrame(input, frame++);
        input.BeginFrame();
        benchmark::DoNotOptimize(input.PointerPosition());
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(BenchSupport::HeapAllocations() - before) / static_cast<double>(frame));
}
BENCHMARK(BM_InputBeginFrame);

// A long replay fed frame by frame, as --replay does before every frame.
void BM_ReplayFrame(benchmark::State& state) {
    Engine::InputScript script;
    for (int shot = 0; shot < 2000; ++shot) script.AddDrag(shot * 20, {270, 480}, {-1, 0.5f}, 120, 6, 4);
    Engine::InputReplayer replayer(script);
    Input input;
    for (int warm = 0; warm < 60; ++warm) {
        replayer.QueueFrame(input);
        input.BeginFrame();
    }
    long frames = 0;
    const long before = BenchSupport::HeapAllocations();
    for (auto _ : state) {
        replayer.QueueFrame(input);
        input.BeginFrame();
        ++frames;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(BenchSupport::HeapAllocations() - before) / static_cast<double>(frames));
}
// As many frames as the script holds, so every timed frame has a drag in progress.
BENCHMARK(BM_ReplayFrame)->Iterations(2000 * 20 - 60);

}  // namespace

BENCHMARK_MAIN();
