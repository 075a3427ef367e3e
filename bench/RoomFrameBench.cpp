// Room 2 played by its recorded solution: the cost of a whole frame (fixed steps, updates, tasks),
// headless and drawn at 720×1280 on Mesa's software renderer, pinned to one core; median and 99th
// percentile, beside the budget. A frame is timed as the CPU the whole process spends on it, every
// thread summed (the software rasterizer's thread shares the core with the game's), from its start
// to the end of its swap. The budget rows come first: a plain GL program drawing 50 lit boxes, then
// the heaviest rooms (10, 26-30) played by their solutions on the automatic quality and on the low
// tier at full size, and the start screen over room 30, each with its ratio to the 50 boxes. Drawn with the automatic quality (the controller fed each frame's
// time, as the game's main loop feeds it; the first frames let it settle), and with the high and
// low tiers forced. Room 3's blast, its busiest frames (the wall's pieces flying), with the heap
// allocations of the frames after it. Room 11, the heaviest of the hazard rooms: two enemies walking
// their clips, one worn down and falling apart. The hazard rooms left alone (enemies patrolling,
// flames, frost, wind streaks and the kid's hearts running) and with the character held in the
// wind or on the spikes, frames that must not touch the heap. Also the game scene's reload, the step
// between two rooms. And where a heavy room's frame goes on the low tier at full size: the CPU of each
// pass (the rasterizer waited for after each) and the fragment-shader runs a frame.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "support/HeapCounter.h"
#include "support/SoftwareGl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/GamePlayManager.h"
#include "gameplay/WallManager.h"
#include "ghost/GhostPath.h"
#include "ghost/GhostPuppet.h"
#include "ghost/GhostRecorder.h"
#include "harness/RoomTrial.h"
#include "platform/core/Runtime.h"
#include "platform/device/Clock.h"
#include "platform/input/InputReplayer.h"
#include "platform/input/InputScript.h"
#include "platform/math/Mat4.h"
#include "platform/math/Quat.h"
#include "platform/render/Window.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/UiRenderer.h"
#include "player/PlayerManager.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int64_t kAfterEnd = 60;  // frames played on past the win before the replay starts over
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr double kFrameP99BudgetMs = 25.0;
constexpr double kReloadBudgetMs = 10.0;
constexpr int kSettleFrames = 400;  // automatic quality: frames it may take to find its level
// A drawn room's frame may cost at most this many times the 50 lit boxes' frame (median).
constexpr double kReferenceRatioBudget = 1.3;
constexpr float kSettledScaleFloor = 0.85f;

/// The median process-CPU frame of the 50 lit boxes, once that row has run (0 before).
double& ReferenceMedianMs() {
    static double median = 0.0;
    return median;
}

/// Process CPU seconds (every thread) that `work` spends.
template <class Work>
double CpuSecondsOf(Work&& work) {
    const double start = Engine::ProcessCpuSeconds();
    work();
    return Engine::ProcessCpuSeconds() - start;
}

/// The benchmark's 720 x 1280 window, unpaced, at `quality`.
std::unique_ptr<Engine::Window> OpenWindow(std::string& error, const Engine::QualityRequest& quality = {}) {
    Engine::WindowOptions windowOptions;
    windowOptions.width = kWidth;
    windowOptions.height = kHeight;
    windowOptions.vsync = false;
    windowOptions.quality = quality;
    return Engine::Window::Open(windowOptions, error);
}

/// One replay of the solution in its own runtime (and window when drawn).
struct Replay {
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<OrvekGames::GamePlay::RoomTrial> trial;
    std::unique_ptr<Engine::InputReplayer> replayer;
    int64_t controlFrame = -1;
    std::string error;
    int room = 2;
    bool ghost = false;  // the solution's own ghost beside the player, as "Show me" plays it
    std::unique_ptr<OrvekGames::Ghost::GhostPuppet> puppet;

    /// A fresh runtime with the room; the window (and its quality controller) stays across replays.
    bool Open(bool drawn, const Engine::QualityRequest& quality = {}) {
        char room2[40];
        std::snprintf(room2, sizeof room2, "Room_%02d", room);
        Engine::InputScript script;
        if (!Engine::InputScript::Load(std::string(JELLY_ASSETS_DIR) + "/Solutions/" + room2 + ".json", script, error)) return false;
        controlFrame = OrvekGames::GamePlay::RoomTrial::FirstRelease(script);
        puppet.reset();
        trial.reset();
        runtime.reset();
        Engine::RuntimeOptions options;
        options.headless = !drawn;
        options.assetsRoot = JELLY_ASSETS_DIR;
        options.seeded = true;
        options.seed = 1;
        runtime = std::make_unique<Engine::Runtime>(options);
        if (drawn && !window) {
            window = OpenWindow(error, quality);
            if (!window) return false;
        }
        if (window) runtime->SetPresenter(&window->Presenter());
        trial = OrvekGames::GamePlay::RoomTrial::Open(*runtime, std::string("Levels/") + room2, error);
        if (trial && ghost && !AddGhost(std::string("Levels/") + room2, script)) return false;
        replayer = std::make_unique<Engine::InputReplayer>(std::move(script));
        return trial != nullptr;
    }

    bool AddGhost(const std::string& roomPath, const Engine::InputScript& script) {
        OrvekGames::Ghost::GhostTake take;
        take.roomPath = roomPath;
        OrvekGames::GamePlay::RoomTrialResult result;
        auto path = OrvekGames::Ghost::GhostRecorder::Record(runtime->SharedResources(), take, script, result, error);
        if (!path) return false;
        puppet = std::make_unique<OrvekGames::Ghost::GhostPuppet>(runtime->GetScene(), std::move(path), "Ghost");
        return true;
    }

    bool Finished() const {
        const auto result = trial->Result();
        return result.endFrame >= 0 && result.frames - result.endFrame >= kAfterEnd;
    }

    void Frame() {
        if (trial->Result().frames == controlFrame) trial->StartControl();
        replayer->QueueFrame(runtime->GetInput());
        if (puppet) puppet->ShowAt(trial->Result().timer);
        trial->Frame(Engine::InputScript::kDefaultFrameTime);
        if (window) window->Finish();
    }
};

void ReportPercentiles(benchmark::State& state, std::vector<double>& frameMs, double medianBudget = 0,
                       double p99Budget = 0) {
    if (frameMs.empty()) return;
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p99_ms"] = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
    state.counters["max_ms"] = frameMs.back();
    if (medianBudget > 0) state.counters["budget_median_ms"] = medianBudget;
    if (p99Budget > 0) state.counters["budget_p99_ms"] = p99Budget;
}

/// The row's median as a multiple of the 50 lit boxes' (when that row ran first), beside its budget.
void ReportRatio(benchmark::State& state) {
    const double reference = ReferenceMedianMs();
    if (reference <= 0 || state.counters.find("median_ms") == state.counters.end()) return;
    state.counters["x_reference"] = state.counters["median_ms"] / reference;
    state.counters["budget_x_reference"] = kReferenceRatioBudget;
}

void PlayRoom(benchmark::State& state, bool drawn, int room = 2, const Engine::QualityRequest& quality = {},
              bool settle = false, bool ghost = false) {
    Replay replay;
    replay.room = room;
    replay.ghost = ghost;
    if (!replay.Open(drawn, quality)) {
        state.SkipWithError(replay.error.c_str());
        return;
    }
    // The controller reads each frame's busy time, drawing included, as the main loop gives it.
    auto frame = [&replay]() {
        const double seconds = CpuSecondsOf([&replay] {
            replay.Frame();
            if (replay.window) replay.window->SwapBuffers();
        });
        if (replay.window) replay.window->Presenter().RecordBusyTime(seconds);
        return seconds;
    };
    for (int i = 0; settle && i < kSettleFrames; ++i) {
        if (replay.Finished()) replay.Open(drawn, quality);
        frame();
    }
    std::vector<double> frameMs;
    frameMs.reserve(8192);
    int64_t replays = 1;
    for (auto _ : state) {
        if (replay.Finished()) {
            state.PauseTiming();
            replay.Open(drawn, quality);
            ++replays;
            state.ResumeTiming();
        }
        const double seconds = frame();
        state.SetIterationTime(seconds);
        frameMs.push_back(seconds * 1000.0);
    }
    if (replay.window) {
        const Engine::RenderScaleController& q = replay.window->Presenter().Quality();
        state.counters["tier"] = static_cast<double>(q.Tier());  // 0 low, 1 medium, 2 high
        state.counters["scale"] = q.Scale();
        state.SetLabel(std::string(Engine::TierName(q.Tier())) + " tier");
        const Engine::RenderStats& stats = replay.window->Presenter().Stats();
        state.counters["draws"] = stats.drawCalls;
        state.counters["triangles"] = stats.triangles;
    }
    ReportPercentiles(state, frameMs, kFrameBudgetMs, kFrameP99BudgetMs);
    if (drawn) ReportRatio(state);
    state.counters["replays"] = static_cast<double>(replays);
}

Engine::QualityRequest Forced(Engine::QualityTier tier, float scale) {
    Engine::QualityRequest request;
    request.tierForced = true;
    request.tier = tier;
    request.forcedScale = scale;
    return request;
}

// Plain GL references in the same window set-up, so the figures above read as ratios on any
// machine: clearing the window, and one textured triangle over the whole window (the least a
// frame that touches every pixel can cost; the upscale of a scene drawn below full size is one).
constexpr const char* kQuadVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
})";
constexpr const char* kQuadFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = texture(uPicture, vUv); })";

GLuint CompileProgram(const char* vertex, const char* fragment) {
    auto stage = [](GLenum kind, const char* source) {
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    };
    GLuint program = glCreateProgram();
    GLuint vs = stage(GL_VERTEX_SHADER, vertex), fs = stage(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

void PlainGlReference(benchmark::State& state, bool texturedQuad) {
    std::string error;
    auto window = OpenWindow(error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    GLuint program = CompileProgram(kQuadVertex, kQuadFragment), vao = 0, texture = 0;
    glGenVertexArrays(1, &vao);
    std::vector<uint32_t> pixels(512 * 512);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 512, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    std::vector<double> frameMs;
    for (auto _ : state) {
        const double seconds = CpuSecondsOf([&] {
            glViewport(0, 0, kWidth, kHeight);
            glClearColor(0.3f, 0.5f, 0.7f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (texturedQuad) {
                glUseProgram(program);
                glBindVertexArray(vao);
                glDrawArrays(GL_TRIANGLES, 0, 3);
            }
            window->Finish();
            window->SwapBuffers();
        });
        state.SetIterationTime(seconds);
        frameMs.push_back(seconds * 1000.0);
    }
    glDeleteTextures(1, &texture);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    ReportPercentiles(state, frameMs);
}

// The yardstick of the budget rows: a plain GL program drawing 50 lit boxes (a 5 × 10 wall of
// turning boxes that fills the portrait window, each its own draw with per-pixel diffuse and
// specular light and a depth test), cleared and finished every frame. Its median is what the rows after it divide by.
constexpr const char* kBoxVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = mat3(uModel) * aNormal;
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
})";
constexpr const char* kBoxFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec3 uColor;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toLight = normalize(vec3(0.4, 0.8, -0.45));
    vec3 toEye = normalize(uEye - vWorld);
    float diffuse = max(dot(n, toLight), 0.0);
    float specular = pow(max(dot(n, normalize(toLight + toEye)), 0.0), 32.0);
    fragColor = vec4(uColor * (0.25 + 0.75 * diffuse) + vec3(0.4 * specular), 1.0);
})";

/// A unit cube's 24 corners (position and normal, four a face) and 36 indices.
void CubeData(std::vector<float>& vertices, std::vector<uint32_t>& indices) {
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            const uint32_t first = static_cast<uint32_t>(vertices.size() / 6);
            for (int corner = 0; corner < 4; ++corner) {
                float p[3], n[3] = {0, 0, 0};
                p[axis] = 0.5f * sign;
                p[(axis + 1) % 3] = (corner == 1 || corner == 2) ? 0.5f : -0.5f;
                p[(axis + 2) % 3] = corner >= 2 ? 0.5f : -0.5f;
                n[axis] = sign;
                vertices.insert(vertices.end(), {p[0], p[1], p[2], n[0], n[1], n[2]});
            }
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    }
}

void BM_ReferenceFiftyLitBoxes720x1280(benchmark::State& state) {
    std::string error;
    auto window = OpenWindow(error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    CubeData(vertices, indices);
    GLuint program = CompileProgram(kBoxVertex, kBoxFragment), vao = 0, buffers[2] = {};
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, buffers);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    const GLint model = glGetUniformLocation(program, "uModel");
    const GLint viewProjection = glGetUniformLocation(program, "uViewProjection");
    const GLint color = glGetUniformLocation(program, "uColor");
    const GLint eye = glGetUniformLocation(program, "uEye");
    const float aspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);
    const Engine::Mat4 camera = Engine::Mat4::Perspective(50.0f, aspect, 1.0f, 200.0f) *
                                Engine::Mat4::LookAt({0, 0, -100}, {0, 0, 0});
    std::vector<double> frameMs;
    int frameIndex = 0;
    for (auto _ : state) {
        const double seconds = CpuSecondsOf([&] {
            glViewport(0, 0, kWidth, kHeight);
            glEnable(GL_DEPTH_TEST);
            glClearColor(0.3f, 0.5f, 0.7f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glUseProgram(program);
            glBindVertexArray(vao);
            glUniformMatrix4fv(viewProjection, 1, GL_FALSE, camera.Data());
            glUniform3f(eye, 0.0f, 0.0f, -100.0f);
            for (int i = 0; i < 50; ++i) {
                const float column = static_cast<float>(i % 5) - 2.0f, row = static_cast<float>(i / 5) - 4.5f;
                const float turn = static_cast<float>(frameIndex + i * 7);
                const Engine::Mat4 m = Engine::Mat4::TRS({column * 9.0f, row * 9.0f, 0.0f},
                                                         Engine::Quat::Euler(turn * 0.7f, turn, 0.0f), {7, 7, 7});
                glUniformMatrix4fv(model, 1, GL_FALSE, m.Data());
                glUniform3f(color, 0.4f + 0.1f * static_cast<float>(i % 5), 0.5f, 0.9f - 0.05f * static_cast<float>(i % 10));
                glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_INT, nullptr);
            }
            window->Finish();
            window->SwapBuffers();
        });
        ++frameIndex;
        state.SetIterationTime(seconds);
        frameMs.push_back(seconds * 1000.0);
    }
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    ReportPercentiles(state, frameMs);
    ReferenceMedianMs() = state.counters["median_ms"];
}
BENCHMARK(BM_ReferenceFiftyLitBoxes720x1280)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_ReferencePlainGlClear720x1280(benchmark::State& state) { PlainGlReference(state, false); }
BENCHMARK(BM_ReferencePlainGlClear720x1280)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_ReferencePlainGlTexturedQuad720x1280(benchmark::State& state) { PlainGlReference(state, true); }
BENCHMARK(BM_ReferencePlainGlTexturedQuad720x1280)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

/// The start screen over `room` in the whole game scene, drawn with its UI at 720×1280 with the
/// automatic quality (settled first): what a player sees before pressing play.
void StartScreenOverRoom(benchmark::State& state, int room) {
    Engine::RuntimeOptions options;
    options.headless = false;
    options.assetsRoot = JELLY_ASSETS_DIR;
    options.seeded = true;
    options.seed = 1;
    Engine::Runtime runtime(options);
    runtime.Prefs().SetString("LevelKey", "{\"number\":" + std::to_string(room) + ",\"maxStars\":3}");
    std::string error;
    auto window = OpenWindow(error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine::UiRenderer::Install(*window, runtime);
    runtime.SetPresenter(&window->Presenter());
    if (!runtime.GetScene().Load("Scenes/Game")) {
        state.SkipWithError("Scenes/Game does not load");
        return;
    }
    auto frame = [&] {
        const double seconds = CpuSecondsOf([&] {
            window->PumpEvents(runtime);
            runtime.Frame(Engine::InputScript::kDefaultFrameTime);
            window->Finish();
            window->SwapBuffers();
        });
        window->Presenter().RecordBusyTime(seconds);
        return seconds;
    };
    for (int i = 0; i < kSettleFrames; ++i) frame();
    std::vector<double> frameMs;
    for (auto _ : state) {
        const double seconds = frame();
        state.SetIterationTime(seconds);
        frameMs.push_back(seconds * 1000.0);
    }
    const Engine::RenderScaleController& q = window->Presenter().Quality();
    state.counters["tier"] = static_cast<double>(q.Tier());
    state.counters["scale"] = q.Scale();
    state.SetLabel(std::string(Engine::TierName(q.Tier())) + " tier");
    ReportPercentiles(state, frameMs, kFrameBudgetMs, kFrameP99BudgetMs);
    ReportRatio(state);
    runtime.SetPresenter(nullptr);
}

// The budget rows: the heaviest rooms played by their solutions, on the automatic quality after it
// has settled (its tier and scale are reported: it should settle at 0.85 of the window's size or
// more) and on the low tier at full size; and the start screen over room 30.
/// One row a heavy room, 300 frames each.
void HeavyRooms(benchmark::internal::Benchmark* b) {
    b->ArgName("room")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
    for (int room : {10, 26, 27, 28, 29, 30}) b->Arg(room);
}

void BM_BudgetRoomAuto720x1280(benchmark::State& state) {
    PlayRoom(state, true, static_cast<int>(state.range(0)), {}, true);
    state.counters["budget_scale_min"] = kSettledScaleFloor;
}
BENCHMARK(BM_BudgetRoomAuto720x1280)->Apply(HeavyRooms);

void BM_BudgetRoomLowFull720x1280(benchmark::State& state) {
    PlayRoom(state, true, static_cast<int>(state.range(0)), Forced(Engine::QualityTier::Low, 1.0f));
}
BENCHMARK(BM_BudgetRoomLowFull720x1280)->Apply(HeavyRooms);

/// Where a room's frame goes on the low tier at full size: each step's process CPU (every step ends by
/// waiting for the rasterizer, so its work lands in the step that asked for it), averaged over the
/// frames, and the fragment-shader runs a frame where the driver counts them.
void PassCosts(benchmark::State& state, int room, const Engine::QualityRequest& quality) {
    Replay replay;
    replay.room = room;
    if (!replay.Open(true, quality)) {
        state.SkipWithError(replay.error.c_str());
        return;
    }
    Engine::ScenePresenter& presenter = replay.window->Presenter();
    presenter.SetPassTiming(true);
    const bool counting = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
    GLuint query = 0;
    if (counting) glGenQueries(1, &query);
    Engine::PassTimes sum;
    double fragments = 0.0, frameMs = 0.0;
    for (auto _ : state) {
        if (replay.Finished()) {
            state.PauseTiming();
            replay.Open(true, quality);
            state.ResumeTiming();
        }
        if (counting) glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
        const double seconds = CpuSecondsOf([&replay] {
            replay.Frame();
            replay.window->SwapBuffers();
        });
        if (counting) {
            glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
            GLuint64 runs = 0;
            glGetQueryObjectui64v(query, GL_QUERY_RESULT, &runs);
            fragments += static_cast<double>(runs);
        }
        state.SetIterationTime(seconds);
        frameMs += seconds * 1000.0;
        const Engine::PassTimes& p = presenter.Passes();
        sum.collect += p.collect;
        sum.shadows += p.shadows;
        sum.opaque += p.opaque;
        sum.sky += p.sky;
        sum.transparent += p.transparent;
        sum.particles += p.particles;
        sum.present += p.present;
    }
    if (query) glDeleteQueries(1, &query);
    const double frames = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs / frames;
    state.counters["collect_ms"] = sum.collect / frames;
    state.counters["shadows_ms"] = sum.shadows / frames;
    state.counters["opaque_ms"] = sum.opaque / frames;
    state.counters["sky_ms"] = sum.sky / frames;
    state.counters["transparent_ms"] = sum.transparent / frames;
    state.counters["particles_ms"] = sum.particles / frames;
    state.counters["present_ms"] = sum.present / frames;
    const Engine::RenderStats& stats = presenter.Stats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    if (counting) state.counters["fragments_per_pixel"] = fragments / frames / (kWidth * kHeight);
}

void BM_PassCostsLowFull720x1280(benchmark::State& state) {
    PassCosts(state, static_cast<int>(state.range(0)), Forced(Engine::QualityTier::Low, 1.0f));
}
BENCHMARK(BM_PassCostsLowFull720x1280)->Apply(HeavyRooms);

void BM_BudgetStartScreenOverRoom30Auto720x1280(benchmark::State& state) {
    StartScreenOverRoom(state, 30);
    state.counters["budget_scale_min"] = kSettledScaleFloor;
}
BENCHMARK(BM_BudgetStartScreenOverRoom30Auto720x1280)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// The start screen over room 2, as before.
void BM_StartScreenOverRoomDrawn720x1280Auto(benchmark::State& state) { StartScreenOverRoom(state, 2); }
BENCHMARK(BM_StartScreenOverRoomDrawn720x1280Auto)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_Room2SolutionHeadless(benchmark::State& state) { PlayRoom(state, false); }
BENCHMARK(BM_Room2SolutionHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1500);

// The budget row: the automatic tier and scale, after it has settled.
void BM_Room2SolutionDrawn720x1280Auto(benchmark::State& state) { PlayRoom(state, true, 2, {}, true); }
BENCHMARK(BM_Room2SolutionDrawn720x1280Auto)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

// The same with the line's ghost drawn beside the player, within the same budget.
void BM_Room2SolutionDrawn720x1280AutoWithAGhost(benchmark::State& state) { PlayRoom(state, true, 2, {}, true, true); }
BENCHMARK(BM_Room2SolutionDrawn720x1280AutoWithAGhost)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

// As it was drawn before the tiers: 4x multisampling and soft 1024 shadows at full size.
void BM_Room2SolutionDrawn720x1280High(benchmark::State& state) {
    PlayRoom(state, true, 2, Forced(Engine::QualityTier::High, 1.0f));
}
BENCHMARK(BM_Room2SolutionDrawn720x1280High)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_Room2SolutionDrawn720x1280LowHalf(benchmark::State& state) {
    PlayRoom(state, true, 2, Forced(Engine::QualityTier::Low, 0.5f));
}
BENCHMARK(BM_Room2SolutionDrawn720x1280LowHalf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_Room11SolutionHeadless(benchmark::State& state) { PlayRoom(state, false, 11); }
BENCHMARK(BM_Room11SolutionHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1500);

void BM_Room11SolutionDrawn720x1280(benchmark::State& state) { PlayRoom(state, true, 11); }
BENCHMARK(BM_Room11SolutionDrawn720x1280)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

struct HazardSpot {
    int room;
    Engine::Vec3 at;  // where the character's body is held
};

/// A hazard room with nobody touching anything (or with the character held at `touching`): after a
/// few seconds every effect has reached its steady count, and from then on a frame (patrols,
/// walking clips, particles, the hazards' trigger checks) allocates nothing.
void IdleHazardRoom(benchmark::State& state, int room, const HazardSpot* touching = nullptr) {
    Engine::RuntimeOptions options;
    options.headless = true;
    options.assetsRoot = JELLY_ASSETS_DIR;
    options.seeded = true;
    options.seed = 1;
    Engine::Runtime runtime(options);
    char path[32];
    std::snprintf(path, sizeof path, "Levels/Room_%02d", room);
    std::string error;
    auto trial = OrvekGames::GamePlay::RoomTrial::Open(runtime, path, error);
    if (!trial) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Held in the hazard and kept alive, so it hurts or pushes every step.
    auto hold = [&] {
        if (!touching) return;
        trial->GetBody()->SetPosition(touching->at);
        trial->GetPlayer().health = 3.0f;
    };
    trial->StartControl();
    // Warm-up: every effect reaches its steady count (the hit effect's buffer is made at its first hit).
    for (int i = 0; i < 240; ++i) {
        hold();
        trial->Frame(Engine::InputScript::kDefaultFrameTime);
    }
    std::vector<double> frameMs;
    frameMs.reserve(8192);
    long allocations = 0;
    for (auto _ : state) {
        hold();
        const long before = BenchSupport::HeapAllocations();
        const auto start = std::chrono::steady_clock::now();
        trial->Frame(Engine::InputScript::kDefaultFrameTime);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += BenchSupport::HeapAllocations() - before;
        state.SetIterationTime(seconds);
        if (frameMs.size() < frameMs.capacity()) frameMs.push_back(seconds * 1000.0);
    }
    ReportPercentiles(state, frameMs);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    if (allocations != 0) state.SkipWithError("hazard room frames allocated on the heap");
}

void BM_HazardRoomIdleHeadless(benchmark::State& state) { IdleHazardRoom(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_HazardRoomIdleHeadless)->Arg(11)->Arg(16)->Arg(21)->Arg(22)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1200);

// The character held where a hazard acts on it every physics step: pushed by room 21's fan, pricked
// by room 22's spikes. (Fire and ice act once per entry and start their effect's task then, and an
// enemy touching the body is soon worn down by the arm tips resting on it: events, not per-frame
// costs.)
const HazardSpot kSpots[] = {{21, {-66, 20, 0}}, {22, {-40, -23, 0}}};

void BM_HazardTouchingHeadless(benchmark::State& state) {
    const HazardSpot& spot = kSpots[state.range(0)];
    IdleHazardRoom(state, spot.room, &spot);
}
BENCHMARK(BM_HazardTouchingHeadless)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1200);

// Room 3's solution from the frame its wall blows apart: the 3 s after it, pieces flying and
// tumbling, are measured. The blast's own frame sets the pieces loose (the only allocations it
// may make); the frames after it should allocate nothing.
void PlayBlast(benchmark::State& state, bool drawn) {
    constexpr int64_t kMeasuredFrames = 180;
    Replay replay;
    replay.room = 3;
    const OrvekGames::GamePlay::WallManager* wall = nullptr;
    int64_t sinceBlast = 0;
    auto toBlast = [&] {
        if (!replay.Open(drawn)) return false;
        wall = replay.runtime->GetScene().FindComponentOfType<OrvekGames::GamePlay::WallManager>();
        while (wall && !wall->IsBroken() && replay.trial->Result().frames < 2000) replay.Frame();
        sinceBlast = 0;
        return wall && wall->IsBroken();
    };
    if (!toBlast()) {
        state.SkipWithError(replay.error.empty() ? "room 3's wall never broke" : replay.error.c_str());
        return;
    }
    std::vector<double> frameMs;
    frameMs.reserve(8192);
    long allocations = 0;
    long framesAllocating = 0;
    for (auto _ : state) {
        if (sinceBlast >= kMeasuredFrames) {
            state.PauseTiming();
            toBlast();
            state.ResumeTiming();
        }
        const long before = BenchSupport::HeapAllocations();
        const auto start = std::chrono::steady_clock::now();
        replay.Frame();
        const auto end = std::chrono::steady_clock::now();
        const long made = BenchSupport::HeapAllocations() - before;
        if (replay.window) replay.window->SwapBuffers();
        allocations += made;
        framesAllocating += made > 0 ? 1 : 0;
        ++sinceBlast;
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        frameMs.push_back(seconds * 1000.0);
    }
    ReportPercentiles(state, frameMs);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frameMs.size());
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
}

void BM_Room3BlastHeadless(benchmark::State& state) { PlayBlast(state, false); }
BENCHMARK(BM_Room3BlastHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(900);

void BM_Room3BlastDrawn720x1280(benchmark::State& state) { PlayBlast(state, true); }
BENCHMARK(BM_Room3BlastDrawn720x1280)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(360);

// The same replay in the whole game scene (screens, HUD, audio manager, game flow), headless: the
// progress record names room 2 and the solution's first tap presses the start button.
void BM_Room2SolutionGameSceneHeadless(benchmark::State& state) {
    Engine::InputScript script;
    std::string error;
    if (!Engine::InputScript::Load(std::string(JELLY_ASSETS_DIR) + "/Solutions/Room_02.json", script, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::InputReplayer> replayer;
    int64_t frame = 0;
    const int64_t replayFrames = script.LastFrame() + 240;
    auto open = [&] {
        replayer.reset();
        runtime.reset();
        Engine::RuntimeOptions options;
        options.assetsRoot = JELLY_ASSETS_DIR;
        options.seeded = true;
        options.seed = 1;
        runtime = std::make_unique<Engine::Runtime>(options);
        runtime->Prefs().SetString("LevelKey", "{\"number\":2,\"maxStars\":3}");
        replayer = std::make_unique<Engine::InputReplayer>(script);
        frame = 0;
        return runtime->GetScene().Load("Scenes/Game");
    };
    if (!open()) {
        state.SkipWithError("Scenes/Game does not load");
        return;
    }
    std::vector<double> frameMs;
    frameMs.reserve(8192);
    int wins = 0;
    auto countWin = [&] {
        const auto* referee = runtime->GetScene().FindComponentOfType<OrvekGames::GamePlay::GamePlayManager>();
        if (referee && referee->IsGameEnded() && referee->GetLevelResult()->win) ++wins;
    };
    for (auto _ : state) {
        if (frame >= replayFrames) {
            state.PauseTiming();
            countWin();
            open();
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        replayer->QueueFrame(runtime->GetInput());
        runtime->Frame(Engine::InputScript::kDefaultFrameTime);
        ++frame;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        frameMs.push_back(seconds * 1000.0);
    }
    countWin();
    ReportPercentiles(state, frameMs);
    state.counters["wins"] = wins;  // each full replay should win room 2
}
BENCHMARK(BM_Room2SolutionGameSceneHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1500);

// The game scene thrown away and built again from its file, then its first frame: what moving on
// to the next room costs.
void BM_GameSceneReload(benchmark::State& state) {
    Engine::RuntimeOptions options;
    options.assetsRoot = JELLY_ASSETS_DIR;
    Engine::Runtime runtime(options);
    if (!runtime.GetScene().Load("Scenes/Game")) {
        state.SkipWithError("Scenes/Game does not load");
        return;
    }
    runtime.Frame(1.0 / 60.0);
    std::vector<double> reloadMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        runtime.GetScene().RequestReload();
        runtime.Frame(1.0 / 60.0);  // the reload happens at the end of this frame
        runtime.Frame(1.0 / 60.0);  // the new scene's first frame
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        reloadMs.push_back(seconds * 1000.0);
    }
    ReportPercentiles(state, reloadMs, kReloadBudgetMs);
}
BENCHMARK(BM_GameSceneReload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    BenchSupport::PinToOneCoreWithSoftwareGl("room bench");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
