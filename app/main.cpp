// The game's entry point: reads the command line, then plays in a window or runs headless.

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "CommandLine.h"
#include "platform/core/Runtime.h"
#include "platform/device/Log.h"
#include "platform/input/Haptics.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplayer.h"
#include "platform/input/InputScript.h"
#include "platform/reflect/AssetChecker.h"
#include "platform/render/RunWindowed.h"
#include "platform/scene/Scene.h"
#include "platform/storage/DataFolder.h"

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

/// Frames a headless replay runs on after its last event when no --frames is given.
constexpr int kReplayTailFrames = 600;

int RunHeadless(Engine::Runtime& runtime, int frames, Engine::InputReplayer* replayer) {
    double frameTime = kHeadlessFrameTime;
    if (replayer) {
        frameTime = replayer->Script().frameTime;
        if (frames < 0) frames = static_cast<int>(replayer->Script().LastFrame()) + 1 + kReplayTailFrames;
    }
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        if (replayer) replayer->QueueFrame(runtime.GetInput());
        runtime.Frame(frameTime);
        if (runtime.QuitRequested()) break;
    }
    return kExitOk;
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
        std::fputs(JellyArms::UsageText(), stdout);
        return kExitOk;
    }
    if (options.headless && !options.screenshot.empty()) {
        std::fprintf(stderr, "jellyarms: --screenshot needs a window (drop --headless; SDL_VIDEODRIVER=offscreen runs without a display)\n");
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

    if (!runtime.GetScene().Load(options.scene)) {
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
        if (!options.headless) {
            std::fprintf(stderr, "jellyarms: --replay plays headless runs only (add --headless)\n");
            return kExitBadArguments;
        }
        replayer = std::make_unique<Engine::InputReplayer>(std::move(script));
    }
    // Recording reads each frame's input as soon as the frame has taken it in.
    Engine::InputRecorder recorder(options.headless ? kHeadlessFrameTime : Engine::InputScript::kDefaultFrameTime);
    Engine::ScopedConnection recording;
    if (!options.record.empty()) {
        recording = runtime.OnInputRead().SubscribeScoped([&recorder](Engine::Runtime& rt) { recorder.CaptureFrame(rt.GetInput()); });
    }

    int exitCode = kExitOk;
    if (options.headless) {
        exitCode = RunHeadless(runtime, options.frames, replayer.get());
    } else {
        Engine::Haptics haptics(runtime.GetDevice());
        Engine::WindowedRun run;
        run.window.width = options.windowWidth;
        run.window.height = options.windowHeight;
        run.frames = options.frames < 0 ? 0 : options.frames;
        run.screenshotPath = options.screenshot;
        exitCode = Engine::RunWindowed(runtime, run);
    }
    if (!options.record.empty() && !recorder.Save(options.record, error)) {
        std::fprintf(stderr, "jellyarms: cannot save the recording: %s\n", error.c_str());
        if (exitCode == kExitOk) exitCode = kExitBrokenContent;
    }
    return exitCode;
}
