// One windowed frame at a time on SDL's offscreen driver: the step the desktop loops over and the
// browser calls from its animation frames. A run ends at its frame count (with the screenshot of
// that last frame), when the game asks to quit, and stays ended; a fixed frame time wins over the
// elapsed time it is given.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/render/RunWindowed.h"
#include "platform/render/WindowedLoop.h"
#include "support/ProcessTools.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;

class WindowedLoopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    void SetUp() override {
        RuntimeOptions options;
        options.headless = false;
        options.assetsRoot = JELLY_ASSETS_DIR;
        runtime = std::make_unique<Runtime>(options);
        run.window.width = 90;
        run.window.height = 160;
        run.window.vsync = false;
        run.beforeFrame = [this](Runtime&) { ++framesStarted; };
    }

    // Opens the loop, or skips (fails on CI) when this machine has no GL without a display.
    std::unique_ptr<WindowedLoop> OpenLoop() {
        std::unique_ptr<WindowedLoop> loop = WindowedLoop::Open(*runtime, run);
        if (!loop && TestSupport::OnCi()) ADD_FAILURE() << "no window on SDL's offscreen driver";
        return loop;
    }

    std::unique_ptr<Runtime> runtime;
    WindowedRun run;
    int framesStarted = 0;
};

#define OPEN_OR_SKIP(loop)                           \
    std::unique_ptr<WindowedLoop> loop = OpenLoop(); \
    if (!loop) GTEST_SKIP() << "no OpenGL on SDL's offscreen driver here"

TEST_F(WindowedLoopTest, EndsAtItsFrameCountAndStaysEnded) {
    run.frames = 3;
    OPEN_OR_SKIP(loop);
    EXPECT_TRUE(loop->Step(1.0 / 60.0));
    EXPECT_TRUE(loop->Step(1.0 / 60.0));
    EXPECT_FALSE(loop->Step(1.0 / 60.0));
    EXPECT_EQ(framesStarted, 3);
    EXPECT_FALSE(loop->Step(1.0 / 60.0));
    EXPECT_EQ(framesStarted, 3) << "a step after the end ran a frame";
    EXPECT_EQ(runtime->Clock().FrameCount(), 3);
    EXPECT_EQ(loop->ExitCode(), 0);
}

TEST_F(WindowedLoopTest, EndsAfterTheFrameInWhichTheGameAsksToQuit) {
    run.beforeFrame = [this](Runtime& rt) {
        if (++framesStarted == 2) rt.RequestQuit();
    };
    OPEN_OR_SKIP(loop);
    EXPECT_TRUE(loop->Step(1.0 / 60.0));
    EXPECT_FALSE(loop->Step(1.0 / 60.0));
    EXPECT_EQ(runtime->Clock().FrameCount(), 2) << "the frame that asked to quit still runs";
}

TEST_F(WindowedLoopTest, FixedFrameTimeWinsOverTheElapsedTime) {
    run.fixedFrameTime = 0.02;
    OPEN_OR_SKIP(loop);
    ASSERT_TRUE(loop->Step(0.25));
    EXPECT_FLOAT_EQ(runtime->Clock().UnscaledDeltaTime(), 0.02f);
}

TEST_F(WindowedLoopTest, ElapsedTimeStepsTheFrameWithoutAFixedOne) {
    OPEN_OR_SKIP(loop);
    ASSERT_TRUE(loop->Step(0.05));
    EXPECT_FLOAT_EQ(runtime->Clock().UnscaledDeltaTime(), 0.05f);
}

TEST_F(WindowedLoopTest, LastFrameIsWrittenAsAScreenshot) {
    const fs::path png = fs::temp_directory_path() / ("jelly-loop-" + std::to_string(getpid()) + ".png");
    run.frames = 2;
    run.screenshotPath = png.string();
    OPEN_OR_SKIP(loop);
    EXPECT_TRUE(loop->Step(1.0 / 60.0));
    EXPECT_FALSE(fs::exists(png)) << "the screenshot came before the last frame";
    EXPECT_FALSE(loop->Step(1.0 / 60.0));
    EXPECT_TRUE(fs::exists(png));
    EXPECT_EQ(loop->ExitCode(), 0);
    fs::remove(png);
}

TEST_F(WindowedLoopTest, UnwritableScreenshotEndsTheRunWithExitCodeTwo) {
    run.frames = 1;
    run.screenshotPath = "/nonexistent-folder/shot.png";
    OPEN_OR_SKIP(loop);
    EXPECT_FALSE(loop->Step(1.0 / 60.0));
    EXPECT_EQ(loop->ExitCode(), 2);
}

TEST_F(WindowedLoopTest, DesktopRunLoopsOverTheStepsUntilTheFrameCount) {
    run.frames = 4;
    const int exitCode = RunWindowed(*runtime, run);
    if (exitCode == 1 && !TestSupport::OnCi()) GTEST_SKIP() << "no OpenGL on SDL's offscreen driver here";
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(framesStarted, 4);
}

}  // namespace
