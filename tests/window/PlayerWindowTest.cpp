// The character in a real window under Xvfb: a drag made with xdotool shoots the arms, which then
// stretch across the screen. Screenshots before and after the drag are compared by the pixels of
// the arm tubes' colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/Texture.h"
#include "support/ProcessTools.h"

namespace {

namespace fs = std::filesystem;
using namespace TestSupport;

constexpr std::chrono::seconds kXdotoolLimit{20};

/// Pixels of the first skin's arm colour (a lit pink: red high, green lowest, blue between).
int TubePixels(const fs::path& png, std::string& error) {
    const std::string bytes = ReadFile(png);
    auto image = Engine::Texture::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
    if (!image) return -1;
    int count = 0;
    const std::vector<uint8_t>& p = image->Pixels();
    for (size_t i = 0; i + 3 < p.size(); i += 4) {
        const int r = p[i], g = p[i + 1], b = p[i + 2];
        if (r > 190 && g < b && b < r && r - g > 70) ++count;
    }
    return count;
}

class PlayerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (FindOnPath("Xvfb").empty() || FindOnPath("xdotool").empty()) {
            SKIP_UNLESS_CI("Xvfb or xdotool is not installed (scripts/install-deps.sh brings both)");
        }
        folder = MakeTempFolder("jelly-player");
        ASSERT_FALSE(folder.empty());
        ASSERT_TRUE(display.Start(folder)) << "Xvfb did not start; see " << (folder / "xvfb.log");
    }
    void TearDown() override {
        if (!HasFailure() && !folder.empty()) fs::remove_all(folder);
    }
    bool StartApp(ChildProcess& app, int frames, const fs::path& shot, const std::string& logName) {
        return app.Start({JELLY_EXE, "--window", "540x960", "--assets", JELLY_ASSETS_DIR, "--data-dir",
                          (folder / "data").string(), "--scene", "Scenes/PlayerTestRoom", "--frames",
                          std::to_string(frames), "--screenshot", shot.string()},
                         {"DISPLAY=" + display.Name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"},
                         (folder / logName).string());
    }
    fs::path folder;
    VirtualDisplay display;
};

TEST_F(PlayerWindowTest, DragsStretchTheArmsAcrossTheScreen) {
    const fs::path before = folder / "before.png";
    {
        ChildProcess app;
        ASSERT_TRUE(StartApp(app, 120, before, "before.log"));
        ASSERT_TRUE(app.WaitForExit(std::chrono::seconds(60))) << ReadFile(folder / "before.log");
    }
    std::string error;
    const int resting = TubePixels(before, error);
    ASSERT_GE(resting, 0) << error << "\n"
                          << ReadFile(folder / "before.log");

    // Each drag shoots the arm of its side up across the room and lets go of the other. Where the
    // screenshot falls in a swing depends on the frame rate, so two runs that end at different
    // moments are taken and the longer arm counts.
    int stretched = 0;
    for (int frames : {200, 290}) {
        const fs::path shot = folder / ("swing" + std::to_string(frames) + ".png");
        const std::string log = "swing" + std::to_string(frames) + ".log";
        ChildProcess app;
        ASSERT_TRUE(StartApp(app, frames, shot, log));
        std::stringstream ids(
            display.Run({"xdotool", "search", "--sync", "--pid", std::to_string(app.Pid())}, kXdotoolLimit));
        std::string id;
        ids >> id;
        ASSERT_FALSE(id.empty()) << "no window appeared:\n"
                                 << ReadFile(folder / log);
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // the camera glides in meanwhile
        for (int i = 0; i < 20 && app.Running(); ++i) {
            const int dx = i % 2 == 0 ? 90 : -90;
            display.Run({"xdotool",                                                                     //
                         "mousemove", "--window", id, "270", "560", "mousedown", "1", "sleep", "0.03",  //
                         "mousemove", "--window", id, std::to_string(270 + dx / 2), "520",              //
                         "sleep", "0.03",                                                               //
                         "mousemove", "--window", id, std::to_string(270 + dx), "480", "sleep", "0.3",  //
                         "mouseup", "1", "sleep", "0.25"},
                        kXdotoolLimit);
        }
        ASSERT_TRUE(app.WaitForExit(std::chrono::seconds(60))) << ReadFile(folder / log);
        const int pixels = TubePixels(shot, error);
        ASSERT_GE(pixels, 0) << error << "\n"
                             << ReadFile(folder / log);
        stretched = std::max(stretched, pixels);
    }
    EXPECT_GT(stretched, 3 * resting + 300) << "tube pixels at rest " << resting << ", swinging " << stretched
                                            << "; screenshots in " << folder;
}

}  // namespace
