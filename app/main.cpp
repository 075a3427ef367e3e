// The game's entry point: reads the command line, then plays in a window or runs headless.

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <string>

#include "CommandLine.h"
#include "core/GameManager.h"
#include "core/GamePlayManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/device/Log.h"
#include "platform/input/Haptics.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplayer.h"
#include "platform/input/InputScript.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RunWindowed.h"
#include "platform/scene/AssetChecker.h"
#include "platform/ui/UiDump.h"
#include "platform/ui/UiRenderer.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserPage.h"
#endif
#include "gameplay/GizmoLines.h"
#include "harness/PlayerTestRoom.h"
#include "platform/scene/Scene.h"
#include "platform/storage/DataFolder.h"
#include "player/PlayerManager.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitBrokenContent = 1;
constexpr int kExitBadArguments = 2;

constexpr double kHeadlessFrameTime = 1.0 / 60.0;

/// The content folder installed or built next to the executable.
std::string DefaultAssetsFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "assets";
    return (exe.parent_path() / "assets").string();
}

int CheckAssets(const std::string& assets) {
    Engine::AssetChecker checker(assets);
    if (checker.CheckAll()) {
        std::printf("check-assets: %d files, no problems\n", checker.FilesChecked());
        return kExitOk;
    }
    for (const std::string& problem : checker.Problems()) std::fprintf(stderr, "%s\n", problem.c_str());
    std::fprintf(stderr, "check-assets: %zu problem(s) in %d files\n", checker.Problems().size(),
                 checker.FilesChecked());
    return kExitBrokenContent;
}

/// Frames a headless replay runs on after its last event when no --frames is given and the room
/// never ends.
constexpr int kReplayTailFrames = 600;
/// Frames a headless replay runs on once its room is won or lost (the end screens have their say).
constexpr int kAfterEndFrames = 180;

/// The screen the run plays on, in pixels (the window's, or the headless 1080 x 1920).
Engine::Vec2 ScreenSize(Engine::Runtime& runtime) {
    const Engine::Device& device = runtime.GetDevice();
    return {static_cast<float>(device.ScreenWidth()), static_cast<float>(device.ScreenHeight())};
}

/// The game manager of the scene now loaded, or null when the scene has none (a --room-file room).
const OrvekGames::GameManager* FindGame(Engine::Runtime& runtime) {
    return runtime.GetScene().FindComponentOfType<OrvekGames::GameManager>();
}

/// What the run came to as one JSON object: the room, its outcome and result (the room session's, the
/// same the tools read), the health left and the frames run. Rooms not started report room 0 and
/// "running".
std::string ReportJson(Engine::Runtime& runtime, int64_t framesRun) {
    int room = 0;
    double health = 0.0;
    OrvekGames::GamePlay::RoomResult result;
    const OrvekGames::GameManager* game = FindGame(runtime);
    if (const OrvekGames::GamePlay::RoomSession* session = game ? game->GetSession() : nullptr) {
        result = session->Result();
        if (game->GetLevelData()) room = game->GetLevelData()->number;
        if (const OrvekGames::Player::PlayerManager* player = session->Referee().GetPlayerManager()) {
            health = player->GetHealth();
        }
    }
    char text[512];
    std::snprintf(text, sizeof text,
                  "{\"room\": %d, \"outcome\": \"%s\", \"stars\": %d, \"maxStars\": %d, \"gameTime\": %d, "
                  "\"timer\": %.4f, \"coins\": %d, \"killedEnemies\": %d, \"health\": %.4f, \"frames\": %lld, "
                  "\"physicsHash\": \"%016llx\"}\n",
                  room, OrvekGames::GamePlay::RoomResult::OutcomeName(result.outcome), result.stars, result.maxStars,
                  result.gameTime, static_cast<double>(result.timer), result.coins, result.killedEnemies, health,
                  static_cast<long long>(framesRun), static_cast<unsigned long long>(runtime.Physics().StateHash()));
    return text;
}

bool WriteReport(Engine::Runtime& runtime, int64_t framesRun, const std::string& path, std::string& error) {
    const std::string report = ReportJson(runtime, framesRun);
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = path + ": cannot be written";
        return false;
    }
    std::fputs(report.c_str(), file);
    const bool written = std::fclose(file) == 0;
    if (!written) error = path + ": cannot be written";
    return written;
}

/// Runs the frames asked for; returns how many ran. A replay without a frame count stops a few
/// seconds after its room ends, or its tail after the last event when the room goes on.
int64_t RunHeadless(Engine::Runtime& runtime, int64_t frames, Engine::InputReplayer* replayer) {
    double frameTime = kHeadlessFrameTime;
    const bool stopAfterEnd = replayer && frames < 0;
    if (replayer) {
        frameTime = replayer->Script().frameTime;
        // A script's frames are bounded (InputScript::kMaxFrame), so this cannot wrap.
        if (frames < 0) frames = replayer->Script().LastFrame() + 1 + kReplayTailFrames;
    }
    int64_t endedAt = -1;
    int64_t framesRun = 0;
    if (replayer) replayer->SetScreenSize(ScreenSize(runtime));
    while (frames < 0 || framesRun < frames) {
        if (replayer) replayer->QueueFrame(runtime.GetInput());
        runtime.Frame(frameTime);
        ++framesRun;
        if (runtime.QuitRequested()) break;
        if (!stopAfterEnd) continue;
        if (endedAt < 0) {
            const OrvekGames::GameManager* game = FindGame(runtime);
            const OrvekGames::GamePlay::RoomSession* session = game ? game->GetSession() : nullptr;
            if (session && session->Result().outcome != OrvekGames::GamePlay::RoomOutcome::Running) endedAt = framesRun;
        } else if (framesRun - endedAt >= kAfterEndFrames) {
            break;
        }
    }
    return framesRun;
}

}  // namespace

int main(int argc, char** argv) {
    JellyArms::CommandLine options;
    std::string error;
    if (!JellyArms::ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "jellyarms: %s\n", error.c_str());
        return kExitBadArguments;
    }
    if (options.help) {
        std::fputs(JellyArms::UsageText().c_str(), stdout);
        return kExitOk;
    }
    if (options.headless && !options.screenshot.empty()) {
        std::fprintf(stderr, "jellyarms: --screenshot needs a window (drop --headless; SDL_VIDEODRIVER=offscreen runs without a display)\n");
        return kExitBadArguments;
    }
    if (!options.report.empty() && !options.headless) {
        std::fprintf(stderr, "jellyarms: --report is written by headless runs only (add --headless)\n");
        return kExitBadArguments;
    }
    const std::string assets = options.assetsDir.empty() ? DefaultAssetsFolder() : options.assetsDir;
    if (options.checkAssets) return CheckAssets(assets);

    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.headless = options.headless;
    runtimeOptions.assetsRoot = assets;
    runtimeOptions.dataFolder = Engine::ResolveDataFolder(options.dataDir);
    runtimeOptions.seeded = options.seeded;
    runtimeOptions.seed = options.seed;
    Engine::Runtime runtime(runtimeOptions);

    if (!options.roomFile.empty()) {
        if (!OrvekGames::Player::PlayerTestRoom::Open(runtime, options.roomFile, error)) {
            std::fprintf(stderr, "jellyarms: %s\n", error.c_str());
            return kExitBrokenContent;
        }
    } else if (!runtime.GetScene().Load(options.scene)) {
        std::fprintf(stderr, "jellyarms: the scene '%s' could not be loaded (see the error above)\n",
                     options.scene.c_str());
        return kExitBrokenContent;
    }
    Engine::Input::SetLogEvents(options.logInput);

    std::unique_ptr<Engine::InputReplayer> replayer;
    if (!options.replay.empty()) {
        Engine::InputScript script;
        if (!Engine::InputScript::Load(options.replay, script, error)) {
            std::fprintf(stderr, "jellyarms: %s\n", error.c_str());
            return kExitBadArguments;
        }
        replayer = std::make_unique<Engine::InputReplayer>(std::move(script));
    }
    // Recording reads each frame's input as soon as the frame has taken it in.
    Engine::InputRecorder recorder(kHeadlessFrameTime);
    Engine::ScopedConnection recording;
    if (!options.record.empty()) {
        recording = runtime.OnInputRead().SubscribeScoped([&recorder](Engine::Runtime& rt) {
            recorder.SetScreenSize(ScreenSize(rt));
            recorder.CaptureFrame(rt.GetInput());
        });
    }

    int exitCode = kExitOk;
    if (options.headless) {
        const int64_t framesRun = RunHeadless(runtime, options.frames, replayer.get());
        if (!options.report.empty() && !WriteReport(runtime, framesRun, options.report, error)) {
            std::fprintf(stderr, "jellyarms: %s\n", error.c_str());
            exitCode = kExitBrokenContent;
        }
    } else {
        Engine::Haptics haptics(runtime.GetDevice());
        Engine::WindowedRun run;
        run.window.width = options.windowWidth;
        run.window.height = options.windowHeight;
        run.window.quality.tierForced = options.qualityForced;
        if (options.qualityForced) Engine::ParseQualityTier(options.quality, run.window.quality.tier);
        run.window.quality.forcedScale = options.renderScale;
        run.frames = options.frames < 0 ? 0 : static_cast<int>(options.frames);  // --frames is at most 10^9
        run.screenshotPath = options.screenshot;
        // A recording steps fixed frames, as a headless replay of it will; a replay steps its own.
        if (!options.record.empty()) run.fixedFrameTime = kHeadlessFrameTime;
        if (replayer) {
            run.fixedFrameTime = replayer->Script().frameTime;
            run.beforeFrame = [&replayer](Engine::Runtime& rt) {
                replayer->SetScreenSize(ScreenSize(rt));
                replayer->QueueFrame(rt.GetInput());
            };
        }
        run.onOpen = [&runtime](Engine::Window& window) {
            Engine::UiRenderer::Install(window, runtime);
            // The debug view (F3) shows the designers' markers beside the colliders.
            window.Presenter().SetDebugLineSource(
                [&runtime](auto& lines) { OrvekGames::GamePlay::GizmoLines::Collect(runtime, lines); });
        };
#ifdef __EMSCRIPTEN__
        // The page reads the same report as a headless run writes.
        Engine::BrowserPage::SetReportSource([&runtime](int framesRun) { return ReportJson(runtime, framesRun); });
        // The browser owns the loop and calls the frames; main returns into the page.
        exitCode = Engine::BrowserPage::Run(runtime, run);
#else
        exitCode = Engine::RunWindowed(runtime, run);
#endif
    }
    if (!options.dumpUi.empty() && !Engine::DumpUiTree(runtime.GetScene(), options.dumpUi)) {
        std::fprintf(stderr, "jellyarms: cannot write the UI dump to %s\n", options.dumpUi.c_str());
        if (exitCode == kExitOk) exitCode = kExitBrokenContent;
    }
    if (!options.record.empty() && !recorder.Save(options.record, error)) {
        std::fprintf(stderr, "jellyarms: cannot save the recording: %s\n", error.c_str());
        if (exitCode == kExitOk) exitCode = kExitBrokenContent;
    }
    return exitCode;
}
