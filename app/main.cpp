// The game's entry point: reads the command line, then plays in a window or runs headless.

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "CommandLine.h"
#include "platform/core/Runtime.h"
#include "platform/device/Log.h"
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

int RunHeadless(Engine::Runtime& runtime, int frames) {
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        runtime.Frame(kHeadlessFrameTime);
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
    if (options.headless) return RunHeadless(runtime, options.frames);

    Engine::WindowedRun run;
    run.window.width = options.windowWidth;
    run.window.height = options.windowHeight;
    run.frames = options.frames < 0 ? 0 : options.frames;
    run.screenshotPath = options.screenshot;
    return Engine::RunWindowed(runtime, run);
}
