// Whole-process figures of the built game, each beside its budget: start-up to the first frame
// (headless, and windowed on software GL), peak memory of a short run of each, the size an
// install takes (stripped executable and content), and the room solver's plans per second. Each
// row also times a reference in the same run (an empty process; a bare SDL and GL window that
// clears once, swaps and quits, which this program runs as a child of itself), so the figures
// read as ratios on any machine.

#include <benchmark/benchmark.h>

#include "support/SoftwareGl.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ChildRun {
    double seconds = 0;
    double markSeconds = -1;  // when the child first wrote the watched line (-1: never)
    double peakMb = 0;
    int exitCode = -1;
};

/// Runs a program to its end with its output discarded: wall time, peak resident memory, exit code,
/// and, when `mark` is given, the time at which the program first wrote a line holding it to its
/// error output (read through a pipe as it comes).
ChildRun Run(const std::vector<std::string>& arguments, const char* mark = nullptr) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int errors[2] = {-1, -1};
    if (mark && pipe(errors) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (mark) {
        posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
        posix_spawn_file_actions_addclose(&actions, errors[0]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    const auto since = [&start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (mark) close(errors[1]);
    if (!spawned) {
        if (mark) close(errors[0]);
        return run;
    }
    if (mark) {
        std::string seen;
        char buffer[4096];
        for (ssize_t got; (got = read(errors[0], buffer, sizeof buffer)) > 0;) {
            if (run.markSeconds >= 0) continue;
            seen.append(buffer, static_cast<size_t>(got));
            if (seen.find(mark) != std::string::npos) run.markSeconds = since();
        }
        close(errors[0]);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = since();
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string DataFolder() {
    static const std::string folder = (fs::temp_directory_path() / ("jelly-bench-" + std::to_string(getpid()))).string();
    return folder;
}

void Report(benchmark::State& state, std::vector<double>& values, const char* unit, double budget) {
    if (values.empty()) return;
    std::sort(values.begin(), values.end());
    state.counters[std::string("min_") + unit] = values.front();
    state.counters[std::string("median_") + unit] = values[values.size() / 2];
    state.counters[std::string("max_") + unit] = values.back();
    if (budget > 0) state.counters[std::string("budget_") + unit] = budget;
}

/// Times `arguments` run after run; `budgetMs` and `budgetMb` go beside the figures.
void TimeProcess(benchmark::State& state, const std::vector<std::string>& arguments, double budgetMs, double budgetMb) {
    std::vector<double> ms, mb;
    for (auto _ : state) {
        const ChildRun run = Run(arguments);
        if (run.exitCode != 0) {
            state.SkipWithError(("exit code " + std::to_string(run.exitCode) + " from " + arguments[0]).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        ms.push_back(run.seconds * 1000.0);
        mb.push_back(run.peakMb);
    }
    Report(state, ms, "ms", budgetMs);
    Report(state, mb, "MB", budgetMb);
}

// To the first frame: the game loads its scene, runs one frame and quits.
void BM_StartupHeadless(benchmark::State& state) {
    TimeProcess(state, {JELLY_EXE, "--headless", "--frames", "1", "--data-dir", DataFolder()}, 100, 40);
}
BENCHMARK(BM_StartupHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The bare window the windowed start-up is measured against: SDL's video, a GL context of the kind
// the game asks for first, one clear and one swap, the line the game writes when its first frame is
// shown, then quit. Run as `bench_ProcessBench --bare-window`.
constexpr const char* kBareWindowFlag = "--bare-window";
constexpr const char* kFirstFrameLine = "first frame shown";
constexpr int kWindowWidth = 720;
constexpr int kWindowHeight = 1280;

int RunBareWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                                          kWindowHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) return 1;
    SDL_GL_SetSwapInterval(1);
    glViewport(0, 0, kWindowWidth, kWindowHeight);
    glClearColor(0.3f, 0.5f, 0.7f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    std::fprintf(stderr, "%s\n", kFirstFrameLine);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

std::string ThisProgram() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).string();
}

/// The game in a window to its first frame on screen, each run beside a bare window's run (the two
/// alternate, so a machine that slows down slows both): the game's time to its first frame, the bare
/// window's, the ratio of their medians against its budget, and both processes' whole runs (to their
/// exit) and peak memory.
void BM_StartupWindowed720x1280(benchmark::State& state) {
    const std::vector<std::string> game = {JELLY_EXE, "--window", "720x1280", "--frames", "1", "--data-dir",
                                           DataFolder()};
    const std::vector<std::string> bare = {ThisProgram(), kBareWindowFlag};
    std::vector<double> ms, bareMs, wholeMs, bareWholeMs, mb, bareMb;
    for (auto _ : state) {
        const ChildRun reference = Run(bare, kFirstFrameLine);
        const ChildRun run = Run(game, kFirstFrameLine);
        if (reference.exitCode != 0 || reference.markSeconds < 0 || run.exitCode != 0 || run.markSeconds < 0) {
            state.SkipWithError(reference.exitCode != 0 || reference.markSeconds < 0 ? "the bare window failed"
                                                                                     : "the game showed no frame");
            return;
        }
        state.SetIterationTime(run.markSeconds);
        ms.push_back(run.markSeconds * 1000.0);
        bareMs.push_back(reference.markSeconds * 1000.0);
        wholeMs.push_back(run.seconds * 1000.0);
        bareWholeMs.push_back(reference.seconds * 1000.0);
        mb.push_back(run.peakMb);
        bareMb.push_back(reference.peakMb);
    }
    Report(state, ms, "ms", 0);
    Report(state, bareMs, "bare_ms", 0);
    Report(state, wholeMs, "exit_ms", 0);
    Report(state, bareWholeMs, "bare_exit_ms", 0);
    Report(state, mb, "MB", 0);
    Report(state, bareMb, "bare_MB", 0);
    if (!ms.empty()) {
        state.counters["x_bare"] = state.counters["median_ms"] / state.counters["median_bare_ms"];
        state.counters["budget_x_bare"] = 2;
    }
}
BENCHMARK(BM_StartupWindowed720x1280)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Peak memory over a longer run: room 1's solution played through (headless), and ten seconds of
// the start screen over the room in a window.
void BM_PeakMemoryHeadlessReplay(benchmark::State& state) {
    TimeProcess(state,
                {JELLY_EXE, "--headless", "--replay", std::string(JELLY_ASSETS_DIR) + "/Solutions/Room_01.json",
                 "--data-dir", DataFolder()},
                0, 40);
}
BENCHMARK(BM_PeakMemoryHeadlessReplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PeakMemoryWindowed(benchmark::State& state) {
    TimeProcess(state, {JELLY_EXE, "--window", "720x1280", "--frames", "120", "--data-dir", DataFolder()}, 0, 150);
}
BENCHMARK(BM_PeakMemoryWindowed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The least any process costs: /bin/true, spawned the same way.
void BM_ReferenceEmptyProcess(benchmark::State& state) { TimeProcess(state, {"/bin/true"}, 0, 0); }
BENCHMARK(BM_ReferenceEmptyProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// What an install holds: the executable stripped (as `cmake --install --strip` does) and the content
// folder without the test replays. Budget 10 MB.
void BM_InstalledSize(benchmark::State& state) {
    const std::string stripped = DataFolder() + "/jellyarms.stripped";
    fs::create_directories(DataFolder());
    double mb = 0;
    for (auto _ : state) {
        if (Run({"/usr/bin/strip", "-o", stripped, JELLY_EXE}).exitCode != 0) {
            state.SkipWithError("strip failed");
            return;
        }
        uintmax_t bytes = fs::file_size(stripped);
        for (const auto& entry : fs::recursive_directory_iterator(JELLY_ASSETS_DIR)) {
            const std::string path = entry.path().string();
            if (path.find("/Solutions/") != std::string::npos || path.find("/Scripts/") != std::string::npos) continue;
            if (entry.is_regular_file()) bytes += entry.file_size();
        }
        mb = static_cast<double>(bytes) / (1024.0 * 1024.0);
        state.counters["executable_MB"] = static_cast<double>(fs::file_size(stripped)) / (1024.0 * 1024.0);
    }
    state.counters["installed_MB"] = mb;
    state.counters["budget_MB"] = 10;
}
BENCHMARK(BM_InstalledSize)->Unit(benchmark::kMillisecond)->Iterations(1);

// The room solver on room 2: plans played per second (budget 60).
void BM_SolverPlansPerSecond(benchmark::State& state) {
    constexpr int kTrials = 120;
    std::vector<double> rates;
    for (auto _ : state) {
        const ChildRun run = Run({JELLY_SOLVER, "--room", "2", "--trials", std::to_string(kTrials), "--fragile",
                                  "--assets", JELLY_ASSETS_DIR});
        if (run.exitCode != 0) {
            state.SkipWithError("the solver failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        rates.push_back(kTrials / run.seconds);
    }
    Report(state, rates, "plans_per_s", 60);
}
BENCHMARK(BM_SolverPlansPerSecond)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], kBareWindowFlag) == 0) return RunBareWindow();
    BenchSupport::PinToOneCoreWithSoftwareGl("process bench");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(DataFolder(), ignored);
    return 0;
}
