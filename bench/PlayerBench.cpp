// The player's per-frame cost: the two arms' tube update on its own, a whole frame of the test room
// with the character hanging from both arms, and frames while shots fly; none may allocate.

#include <benchmark/benchmark.h>

#include "support/HeapCounter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "harness/PlayerTestRoom.h"
#include "platform/core/Runtime.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "player/JellyManager.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"

namespace {

using namespace Engine;
using namespace OrvekGames::Player;

/// The test room with the character hanging from a ceiling by both arms, flights finished.
PlayerTestRoom* HangInTestRoom(Runtime& runtime) {
    std::string error;
    PlayerTestRoom* room = PlayerTestRoom::Open(runtime, std::string(JELLY_ASSETS_DIR) + "/Levels/TestRoom.json", error);
    if (!room) return nullptr;
    runtime.Frame(1.0 / 60);
    room->GetPlayer()->playerController->OnControl({0, 1});  // straight up: both arms shoot
    for (int i = 0; i < 120; ++i) runtime.Frame(1.0 / 60);
    return room;
}

struct Timings {
    std::vector<double> micros;
    long allocations = 0;
    Timings() { micros.reserve(1 << 16); }
    template <class Body>
    void Measure(Body&& body) {
        const long before = BenchSupport::HeapAllocations();
        const auto start = std::chrono::steady_clock::now();
        body();
        const auto end = std::chrono::steady_clock::now();
        allocations += BenchSupport::HeapAllocations() - before;
        if (micros.size() < micros.capacity()) {
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    void Report(benchmark::State& state) {
        std::sort(micros.begin(), micros.end());
        if (!micros.empty()) {
            state.counters["median_us"] = micros[micros.size() / 2];
            state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
        }
        state.counters["allocs_per_frame"] =
            benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
        if (allocations != 0) state.SkipWithError("steady-state frames allocated on the heap");
    }
};

void BM_TwoArmsTubeUpdate(benchmark::State& state) {
    RuntimeOptions options;  // assets from the build's copy
    options.assetsRoot = JELLY_ASSETS_DIR;
    Runtime roomRuntime(options);
    PlayerTestRoom* room = HangInTestRoom(roomRuntime);
    if (!room) {
        state.SkipWithError("the test room did not open");
        return;
    }
    std::vector<JellyManager*> arms;
    for (const auto& arm : room->GetPlayer()->jellyManagers) arms.push_back(arm.Get());
    int held = 0;
    for (JellyManager* arm : arms) held += arm->IsConnected() ? 1 : 0;
    Timings timings;
    for (auto _ : state) {
        timings.Measure([&] {
            for (JellyManager* arm : arms) ComponentCallbacks::Update(*arm);
        });
    }
    state.counters["arms_holding"] = held;
    state.counters["ring_vertices"] = static_cast<double>(arms[0]->jellyMesh->VertexCount() * 2);
    timings.Report(state);
}
BENCHMARK(BM_TwoArmsTubeUpdate)->Unit(benchmark::kMicrosecond);

void BM_TestRoomFrameHangingByBothArms(benchmark::State& state) {
    RuntimeOptions options;
    options.assetsRoot = JELLY_ASSETS_DIR;
    Runtime runtime(options);
    PlayerTestRoom* room = HangInTestRoom(runtime);
    if (!room) {
        state.SkipWithError("the test room did not open");
        return;
    }
    Timings timings;
    for (auto _ : state) timings.Measure([&] { runtime.Frame(1.0 / 60); });
    int held = 0;
    for (const auto& arm : room->GetPlayer()->jellyManagers) held += arm->IsConnected() ? 1 : 0;
    state.counters["arms_holding"] = held;
    timings.Report(state);
}
BENCHMARK(BM_TestRoomFrameHangingByBothArms)->Unit(benchmark::kMicrosecond);

/// Shots back and forth, one every 30 frames: the frames in between, with a grab point flying and the
/// arm wiggling, are measured (a shot itself starts a task and may allocate; its frame is not counted).
void BM_TestRoomFramesDuringFlights(benchmark::State& state) {
    RuntimeOptions options;
    options.assetsRoot = JELLY_ASSETS_DIR;
    Runtime runtime(options);
    PlayerTestRoom* room = HangInTestRoom(runtime);
    if (!room) {
        state.SkipWithError("the test room did not open");
        return;
    }
    PlayerController& controller = *room->GetPlayer()->playerController;
    Timings timings;
    long frame = 0;
    long flightFrames = 0;
    for (auto _ : state) {
        if (frame % 30 == 0) {
            state.PauseTiming();
            controller.OnControl(frame % 60 == 0 ? Vec2{1, 0.6f} : Vec2{-1, 0.6f});
            runtime.Frame(1.0 / 60);
            state.ResumeTiming();
        }
        bool flying = false;
        for (const auto& arm : room->GetPlayer()->jellyManagers) flying = flying || arm->GetFollower()->IsFlying();
        flightFrames += flying ? 1 : 0;
        timings.Measure([&] { runtime.Frame(1.0 / 60); });
        ++frame;
    }
    state.counters["flying_share"] = static_cast<double>(flightFrames) / static_cast<double>(frame);
    timings.Report(state);
}
BENCHMARK(BM_TestRoomFramesDuringFlights)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
