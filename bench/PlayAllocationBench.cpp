// Heap allocations while a room is played: room 2's recorded solution (shots, star pickups, the
// win) headless, counted from the first frame of play to the win, and every room's solution past
// its win. Two counts: operator new, and the blocks the physics library takes through its own
// allocator (which goes around operator new), each against its budget; the program exits with 1
// when a row misses one, so a script can run it as a check.
//
// JELLY_ALLOC_TRACE=1 prints the call stack of every allocation counted, to find the culprit.

#include <benchmark/benchmark.h>

#include "support/HeapCounter.h"

#include <cstdio>
#include <memory>
#include <string>

#include "core/GamePlayManager.h"
#include "data/NextLoad.h"
#include "ghost/GhostDirector.h"
#include "harness/RoomTrial.h"
#include "platform/core/Runtime.h"
#include "platform/input/InputReplayer.h"
#include "platform/input/InputScript.h"
#include "platform/physics/PhysicsHeap.h"
#include "platform/scene/Scene.h"
#include "platform/storage/PrefStore.h"

namespace {

constexpr const char* kRoom = "Levels/Room_02";
// Blocks the physics library may take in the counted frames of each row: what it takes today, as
// bodies and contacts come and go, so that nothing adds to it.
constexpr long kRoom2PhysicsBudget = 320;
constexpr long kGameScenePhysicsBudget = 92;  // alone, beside a ghost or beside its line
constexpr long kEveryRoomPhysicsBudget = 18089;

bool budgetMissed = false;

/// What one stretch of play allocated: operator new, and the physics library's own allocator.
struct Allocations {
    long heap = 0;
    long physics = 0;

    Allocations& operator+=(const Allocations& other) {
        heap += other.heap;
        physics += other.physics;
        return *this;
    }
};

/// Counts what `frame` allocates.
template <class Frame>
Allocations Counted(Frame&& frame) {
    const long physicsBefore = Engine::PhysicsHeap::Allocations();
    BenchSupport::StartCountingAllocations();
    frame();
    const long heap = BenchSupport::StopCountingAllocations();
    return {heap, Engine::PhysicsHeap::Allocations() - physicsBefore};
}

/// Marks the row failed (and the program's exit status with it).
void MissBudget(benchmark::State& state, const char* why) {
    budgetMissed = true;
    state.SkipWithError(why);
}

/// Room 2's recorded solution, or false with the benchmark skipped.
bool LoadSolution(benchmark::State& state, Engine::InputScript& script) {
    std::string error;
    const std::string file = std::string(JELLY_ASSETS_DIR) + "/Solutions/Room_02.json";
    if (Engine::InputScript::Load(file, script, error)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

Engine::RuntimeOptions SeededOptions() {
    Engine::RuntimeOptions options;
    options.assetsRoot = JELLY_ASSETS_DIR;
    options.seeded = true;
    options.seed = 1;
    return options;
}

/// Prints the counts beside their budgets and fails the run when a frame allocated or a replay lost.
void ReportAllocations(benchmark::State& state, const char* what, Allocations allocations, long physicsBudget,
                       long frames, long wins, long replays) {
    state.counters["allocs"] = static_cast<double>(allocations.heap);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.heap) / static_cast<double>(frames ? frames : 1);
    state.counters["physics_allocs"] = static_cast<double>(allocations.physics);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["wins"] = static_cast<double>(wins);
    state.counters["budget"] = 0;
    state.counters["physics_budget"] = static_cast<double>(physicsBudget);
    std::printf("%s: %ld over %ld frames (budget 0), physics library %ld (budget %ld), %ld of %ld replays won\n", what,
                allocations.heap, frames, allocations.physics, physicsBudget, wins, replays);
    if (wins != replays) MissBudget(state, "a solution did not win its room");
    if (allocations.heap != 0) MissBudget(state, "frames of play allocated on the heap");
    if (allocations.physics > physicsBudget) MissBudget(state, "the physics library allocated past its budget");
}

void BM_Room2SolutionAllocations(benchmark::State& state) {
    Engine::InputScript script;
    if (!LoadSolution(state, script)) return;
    const int64_t controlFrame = OrvekGames::GamePlay::RoomTrial::FirstRelease(script);
    Allocations allocations;
    long frames = 0;
    long wins = 0;
    for (auto _ : state) {
        Engine::Runtime runtime(SeededOptions());
        std::string error;
        auto trial = OrvekGames::GamePlay::RoomTrial::Open(runtime, kRoom, error);
        if (!trial) {
            state.SkipWithError(error.c_str());
            return;
        }
        Engine::InputReplayer replayer(script);
        // The first frame starts every component (their working lists are reserved there).
        replayer.QueueFrame(runtime.GetInput());
        trial->Frame(Engine::InputScript::kDefaultFrameTime);
        while (trial->Result().endFrame < 0 && trial->Result().frames < script.LastFrame() + 600) {
            if (trial->Result().frames == controlFrame) trial->StartControl();
            replayer.QueueFrame(runtime.GetInput());
            allocations += Counted([&] { trial->Frame(Engine::InputScript::kDefaultFrameTime); });
            ++frames;
        }
        if (trial->Result().outcome == OrvekGames::GamePlay::RoomOutcome::Won) ++wins;
    }
    ReportAllocations(state, "play allocations", allocations, kRoom2PhysicsBudget, frames, wins, static_cast<long>(state.iterations()));
}
BENCHMARK(BM_Room2SolutionAllocations)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same replay in the whole game scene (HUD, screens, audio manager, game flow): counted from
// the frame after the start button's tap up to the win, whose own frame saves the profile. With a
// ghost, room 2's best run (the same line, won once before in the same save) plays beside the player,
// or its line is shown as "Show me" shows it (the drag marks and the camera watching it).
enum class Beside { Nothing,
                    BestRun,
                    Line };

void PlayRoom2InTheGameScene(benchmark::State& state, Beside beside) {
    const bool withGhost = beside != Beside::Nothing;
    Engine::InputScript script;
    if (!LoadSolution(state, script)) return;
    const int64_t startTap = OrvekGames::GamePlay::RoomTrial::FirstRelease(script);
    Allocations allocations;
    long frames = 0;
    long wins = 0;
    long ghostFrames = 0;
    std::string bestRun;
    for (auto _ : state) {
        Engine::Runtime runtime(SeededOptions());
        runtime.Prefs().SetString("LevelKey", "{\"number\":2,\"maxStars\":3}");
        if (!bestRun.empty()) runtime.Prefs().SetString("BestRun_2", bestRun);
        if (beside == Beside::Line) OrvekGames::Data::NextLoad::Of(runtime.GetScene()).showSolution = true;
        if (!runtime.GetScene().Load("Scenes/Game")) {
            state.SkipWithError("Scenes/Game does not load");
            return;
        }
        Engine::InputReplayer replayer(script);
        const auto* referee = runtime.GetScene().FindComponentOfType<OrvekGames::GamePlay::GamePlayManager>();
        const auto* ghosts = runtime.GetScene().FindComponentOfType<OrvekGames::Ghost::GhostDirector>();
        // The run that saves the best run is not counted: the ghost plays from the next one on.
        const bool counting = beside != Beside::BestRun || !bestRun.empty();
        for (int64_t frame = 0; frame < script.LastFrame() + 600; ++frame) {
            replayer.QueueFrame(runtime.GetInput());
            const bool counted = counting && frame > startTap;
            const auto play = [&] { runtime.Frame(Engine::InputScript::kDefaultFrameTime); };
            Allocations made;
            if (counted) {
                made = Counted(play);
            } else {
                play();
            }
            if (referee && referee->IsGameEnded()) break;
            allocations += made;
            frames += counted ? 1 : 0;
            const auto* ghost = ghosts ? ghosts->Ghost() : nullptr;
            ghostFrames += counted && ghost && ghost->Visible() ? 1 : 0;
        }
        if (referee && referee->IsGameEnded() && referee->GetLevelResult()->win) ++wins;
        if (beside == Beside::BestRun && bestRun.empty()) {
            bestRun = runtime.Prefs().GetString("BestRun_2");
            if (bestRun.empty()) state.SkipWithError("the win kept no best run");
        }
    }
    if (withGhost) {
        state.counters["ghost_frames"] = static_cast<double>(ghostFrames);
        std::printf("a ghost on screen in %ld of %ld frames\n", ghostFrames, frames);
        if (ghostFrames == 0) state.SkipWithError("no ghost was on screen");
    }
    ReportAllocations(state, withGhost ? "game scene play allocations with a ghost" : "game scene play allocations",
                      allocations, kGameScenePhysicsBudget, frames, wins,
                      static_cast<long>(state.iterations()));
}

void BM_Room2GameSceneAllocations(benchmark::State& state) { PlayRoom2InTheGameScene(state, Beside::Nothing); }
BENCHMARK(BM_Room2GameSceneAllocations)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Room2GameSceneAllocationsWithAGhost(benchmark::State& state) { PlayRoom2InTheGameScene(state, Beside::BestRun); }
BENCHMARK(BM_Room2GameSceneAllocationsWithAGhost)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Room2GameSceneAllocationsBesideItsLine(benchmark::State& state) { PlayRoom2InTheGameScene(state, Beside::Line); }
BENCHMARK(BM_Room2GameSceneAllocationsBesideItsLine)->Unit(benchmark::kMillisecond)->Iterations(2);

// Every room's recorded solution, headless, counted from the first frame of play to a second past
// its end (the win's celebration included): enemies killed, mines set off, walls blown. The budget is
// zero in every room; the row names each room that allocated.
void BM_EveryRoomSolutionAllocations(benchmark::State& state) {
    constexpr int kRooms = 30;
    constexpr int64_t kPastTheEnd = 60;
    Allocations allocations;
    long frames = 0;
    long wins = 0;
    for (auto _ : state) {
        for (int room = 1; room <= kRooms; ++room) {
            char path[64];
            std::snprintf(path, sizeof path, "%s/Solutions/Room_%02d.json", JELLY_ASSETS_DIR, room);
            Engine::InputScript script;
            std::string error;
            if (!Engine::InputScript::Load(path, script, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            std::snprintf(path, sizeof path, "Levels/Room_%02d", room);
            Engine::Runtime runtime(SeededOptions());
            auto trial = OrvekGames::GamePlay::RoomTrial::Open(runtime, path, error);
            if (!trial) {
                state.SkipWithError(error.c_str());
                return;
            }
            const int64_t controlFrame = OrvekGames::GamePlay::RoomTrial::FirstRelease(script);
            Engine::InputReplayer replayer(script);
            replayer.QueueFrame(runtime.GetInput());
            trial->Frame(Engine::InputScript::kDefaultFrameTime);
            Allocations roomAllocations;
            long roomFrames = 0;
            for (;;) {
                const auto& result = trial->Result();
                if (result.endFrame >= 0 && result.frames - result.endFrame >= kPastTheEnd) break;
                if (result.frames >= script.LastFrame() + 900) break;
                if (result.frames == controlFrame) trial->StartControl();
                replayer.QueueFrame(runtime.GetInput());
                roomAllocations += Counted([&] { trial->Frame(Engine::InputScript::kDefaultFrameTime); });
                ++roomFrames;
            }
            if (trial->Result().outcome == OrvekGames::GamePlay::RoomOutcome::Won) ++wins;
            if (roomAllocations.heap != 0 || roomAllocations.physics != 0) {
                std::printf("room %d: %ld allocations, physics library %ld, over %ld frames\n", room, roomAllocations.heap,
                            roomAllocations.physics, roomFrames);
            }
            allocations += roomAllocations;
            frames += roomFrames;
        }
    }
    ReportAllocations(state, "every room's play allocations", allocations, kEveryRoomPhysicsBudget, frames, wins, kRooms);
}
BENCHMARK(BM_EveryRoomSolutionAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Engine::PhysicsHeap::Watch(BenchSupport::TraceAllocation);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return budgetMissed ? 1 : 0;
}
