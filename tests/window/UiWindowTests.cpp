// The sample screen in the real executable, in an X window under Xvfb, driven by xdotool: a click on
// the play button, a name typed into the input field and ended with Enter, a click on the sound toggle.
// The UI dump written at the end must show the click, the end of the edit with its text and the toggle's
// new state; the screenshot must show the screen drawn with crisp text and icons.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ProcessTools.h"
#include "support/Screenshots.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;
using namespace TestSupport;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr std::chrono::seconds kXdotoolLimit{30};

/// The centre of a node's rect in X window coordinates (origin at the top-left).
bool WindowCentre(const Json& node, int& x, int& y) {
    if (!node.is_object() || !node.contains("rect")) return false;
    const Json& r = node["rect"];
    x = static_cast<int>(std::lround(r[0].get<double>() + r[2].get<double>() / 2));
    y = static_cast<int>(std::lround(kHeight - (r[1].get<double>() + r[3].get<double>() / 2)));
    return true;
}

/// Counts, inside a box (window coordinates), the pixels near the background, near the ink, and between.
struct Census {
    int background = 0, ink = 0, between = 0;
};
Census Count(const Screenshot& shot, int x0, int y0, int x1, int y1, Rgb background, Rgb ink) {
    Census c;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Rgb p = shot.At(x, y);
            if (Distance(p, ink) < 60) ++c.ink;
            else if (Distance(p, background) < 60) ++c.background;
            else ++c.between;
        }
    }
    return c;
}

class UiWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeTempFolder("jelly-ui-window");
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(folder);
    }
    std::vector<std::string> AppArguments(int frames, const fs::path& dump) const {
        return {JELLY_EXE, "--scene", "Screens/Sample", "--window", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                "--frames", std::to_string(frames), "--dump-ui", dump.string(), "--assets", JELLY_ASSETS_DIR,
                "--data-dir", (folder / "data").string()};
    }
    std::vector<std::string> AppEnvironment() const {
        return {"DISPLAY=" + display.Name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
    }
    fs::path folder;
    VirtualDisplay display;
};

TEST_F(UiWindowTest, ClickTypingAndToggleReachTheSampleScreenAndTheScreenshotShowsIt) {
    if (FindOnPath("Xvfb").empty() || FindOnPath("xdotool").empty()) {
        SKIP_UNLESS_CI("Xvfb or xdotool is not installed (scripts/install-deps.sh brings both)");
    }
    const std::string help = RunProgram({JELLY_EXE, "--help"}, {}, false, kXdotoolLimit).output;
    if (help.find("--dump-ui") == std::string::npos || help.find("--screenshot") == std::string::npos) {
        SKIP_UNLESS_CI("the app has no --dump-ui / --screenshot flags yet");
    }
    ASSERT_TRUE(display.Start(folder)) << "Xvfb did not start; see " << (folder / "xvfb.log");

    // A short run tells where the controls are in this window.
    const fs::path layoutDump = folder / "layout.json";
    {
        ChildProcess app;
        ASSERT_TRUE(app.Start(AppArguments(3, layoutDump), AppEnvironment(), (folder / "layout.log").string()));
        ASSERT_TRUE(app.WaitForExit(std::chrono::seconds(60))) << ReadFile(folder / "layout.log");
        ASSERT_EQ(app.ExitCode(), 0) << ReadFile(folder / "layout.log");
    }
    const Json layout = Json::parse(ReadFile(layoutDump), nullptr, false);
    ASSERT_FALSE(layout.is_discarded()) << ReadFile(layoutDump);
    int playX = 0, playY = 0, fieldX = 0, fieldY = 0, toggleX = 0, toggleY = 0;
    ASSERT_TRUE(WindowCentre(NodeAt(layout, "Sample/SafePanel/PlayButton"), playX, playY));
    ASSERT_TRUE(WindowCentre(NodeAt(layout, "Sample/SafePanel/NameField"), fieldX, fieldY));
    ASSERT_TRUE(WindowCentre(NodeAt(layout, "Sample/SafePanel/SoundToggle"), toggleX, toggleY));

    // The real session: long enough for xdotool, then the app writes its dump and screenshot and quits.
    const fs::path dump = folder / "ui.json";
    const fs::path shotFile = folder / "shot.png";
    std::vector<std::string> arguments = AppArguments(600, dump);
    arguments.push_back("--screenshot");
    arguments.push_back(shotFile.string());
    ChildProcess app;
    ASSERT_TRUE(app.Start(arguments, AppEnvironment(), (folder / "app.log").string()));
    std::stringstream ids(
        display.Run({"xdotool", "search", "--sync", "--pid", std::to_string(app.Pid())}, kXdotoolLimit));
    std::string window;
    ids >> window;
    ASSERT_FALSE(window.empty()) << "no window appeared; the app said:\n"
                                 << ReadFile(folder / "app.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    using Words = std::vector<std::string>;
    const auto at = [&](int x, int y) {
        return Words{"mousemove", "--window", window, std::to_string(x), std::to_string(y)};
    };
    const Words click = {"click", "1", "sleep", "0.3"};
    // One xdotool run per chain of steps, as a single command line would be.
    const auto xdotool = [&](std::initializer_list<Words> steps) {
        Words argv = {"xdotool"};
        for (const Words& step : steps) argv.insert(argv.end(), step.begin(), step.end());
        display.Run(argv, kXdotoolLimit);
    };
    xdotool({at(playX, playY), click, at(fieldX, fieldY), click, {"windowfocus", "--sync", window, "type", "--delay", "60", "Jelly"}});
    xdotool({{"key", "--window", window, "Return", "sleep", "0.3"}, at(toggleX, toggleY), click, at(10, 10)});
    ASSERT_TRUE(app.WaitForExit(std::chrono::seconds(90))) << "the app did not finish its frames";
    const std::string log = ReadFile(folder / "app.log");
    ASSERT_EQ(app.ExitCode(), 0) << log;

    // The events, as the dump records them.
    const Json ui = Json::parse(ReadFile(dump), nullptr, false);
    ASSERT_FALSE(ui.is_discarded()) << log;
    EXPECT_EQ(NodeAt(ui, "Sample/SafePanel/PlayButton").value("clicks", -1), 1) << log;
    const Json field = NodeAt(ui, "Sample/SafePanel/NameField");
    EXPECT_EQ(field.value("endEdits", -1), 1);
    EXPECT_EQ(field.value("lastEndEdit", ""), "Jelly");
    EXPECT_EQ(field.value("focused", true), false);
    EXPECT_EQ(NodeAt(ui, "Sample/SafePanel/NameField/Text").value("text", ""), "Jelly");
    EXPECT_EQ(NodeAt(ui, "Sample/SafePanel/SoundToggle").value("isOn", true), false);
    EXPECT_EQ(NodeAt(ui, "Sample/SafePanel/SoundToggle/Off").value("active", false), true);

    // The picture: the screen is drawn, the button face is its green, the label's white text and the
    // typed name's dark text are there with sharp edges, and the row of icons is drawn.
    std::string why;
    const Screenshot shot = Screenshot::Load(shotFile, why);
    ASSERT_TRUE(shot.picture) << why;
    ASSERT_EQ(shot.picture->Width(), kWidth);
    ASSERT_EQ(shot.picture->Height(), kHeight);
    const Rgb panel{0x2B, 0x2D, 0x42}, green{0x06, 0xD6, 0xA0}, white{255, 255, 255}, ink{0x2B, 0x2D, 0x42};
    EXPECT_LT(Distance(shot.At(5, kHeight / 2), panel), 12);
    EXPECT_LT(Distance(shot.At(playX + 130, playY), green), 12);

    const Census label = Count(shot, playX - 60, playY - 25, playX + 70, playY + 25, green, white);
    EXPECT_GT(label.ink, 800) << "the PLAY label is missing";
    EXPECT_LT(label.between, label.ink) << "the PLAY label is blurred";
    const Census name = Count(shot, fieldX - 175, fieldY - 25, fieldX - 80, fieldY + 25, white, ink);
    EXPECT_GT(name.ink, 200) << "the typed name is missing";
    EXPECT_LT(name.between, 2 * name.ink) << "the typed name is blurred";
    int iconX = 0, iconY = 0;
    ASSERT_TRUE(WindowCentre(NodeAt(layout, "Sample/SafePanel/IconRow"), iconX, iconY));
    const Census icons = Count(shot, iconX - 245, iconY - 15, iconX + 245, iconY + 15, panel, white);
    EXPECT_GT(icons.ink, 2000) << "the icons are missing";
    EXPECT_LT(icons.between, icons.ink) << "the icons are blurred";
}

}  // namespace
