// The game's screens in the real executable, in an X window under Xvfb, driven by xdotool as a player
// would: the settings panel opened from the start screen, the sound switched off, a nickname typed and
// the panel closed, then the room started. The UI dump and the screenshots must show each step, at
// 540 × 960 and at 1080 × 2400, with every control on screen and the text crisp.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/input/InputScript.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PrefStore.h"
#include "support/ProcessTools.h"
#include "support/Screenshots.h"

namespace {

namespace fs = std::filesystem;
using namespace TestSupport;

constexpr std::chrono::seconds kXdotoolLimit{30};

bool BoxOf(const Json& node, int windowHeight, Box& box) {
    if (!node.is_object() || !node.contains("rect")) return false;
    const Json& r = node["rect"];
    box = {r[0].get<double>(), windowHeight - r[1].get<double>() - r[3].get<double>(), r[2].get<double>(),
           r[3].get<double>()};
    return true;
}

/// Pixels of a box near `ink`, near `paper`, and in between (edges; many of them mean blur).
void Census(const Screenshot& shot, const Box& b, Rgb paper, Rgb ink, int& inked, int& between) {
    inked = between = 0;
    for (int y = static_cast<int>(b.y); y < static_cast<int>(b.y + b.height); ++y) {
        for (int x = static_cast<int>(b.x); x < static_cast<int>(b.x + b.width); ++x) {
            const Rgb p = shot.At(x, y);
            if (Distance(p, ink) < 60) {
                ++inked;
            } else if (Distance(p, paper) >= 60) {
                ++between;
            }
        }
    }
}

const char* const kStart = "Game/UI/Start/Screen";
const char* const kContent = "Game/UI/Start/Screen/Panel/Content/";
const char* const kWindow = "Game/UI/Start/Screen/Settings/Opened/Panel/Content/Window/";

class ScreensWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (FindOnPath("Xvfb").empty() || FindOnPath("xdotool").empty()) {
            if (OnCi()) FAIL() << "Xvfb or xdotool is missing (scripts/install-deps.sh brings both)";
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        }
        folder = fs::temp_directory_path() / ("jelly-screens-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_TRUE(display.Start(folder, "1200x2500x24")) << "Xvfb did not start; see " << (folder / "xvfb.log");
    }
    void TearDown() override {
        if (!HasFailure() && !folder.empty()) fs::remove_all(folder);
    }

    /// Runs the game for `frames` in a window of `width` × `height`; `drive` gets the window id while it runs.
    /// Returns the final UI dump; the screenshot goes to `shot`.
    Json Play(int width, int height, int frames, const std::string& name,
              const std::function<void(const std::string& window)>& drive = {}, const std::vector<std::string>& extra = {}) {
        const fs::path dump = folder / (name + ".json");
        const fs::path log = folder / (name + ".log");
        ChildProcess app;
        std::vector<std::string> argv = {JELLY_EXE, "--window", std::to_string(width) + "x" + std::to_string(height),
                                         "--frames", std::to_string(frames), "--dump-ui", dump.string(), "--screenshot",
                                         (folder / (name + ".png")).string(), "--assets", JELLY_ASSETS_DIR, "--data-dir",
                                         (folder / "data").string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        EXPECT_TRUE(app.Start(argv, {"DISPLAY=" + display.Name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"}, log));
        if (drive) {
            std::stringstream ids(Xdotool({"search", "--sync", "--pid", std::to_string(app.Pid())}));
            std::string window;
            ids >> window;
            EXPECT_FALSE(window.empty()) << "no window appeared:\n"
                                         << ReadFile(log);
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            if (!window.empty()) drive(window);
        }
        EXPECT_TRUE(app.WaitForExit(std::chrono::seconds(120))) << "the game did not finish its frames";
        EXPECT_EQ(app.ExitCode(), 0) << ReadFile(log);
        const Json ui = Json::parse(ReadFile(dump), nullptr, false);
        EXPECT_FALSE(ui.is_discarded()) << ReadFile(log);
        return ui;
    }

    /// Runs xdotool with `args` on this test's display and returns what it printed.
    std::string Xdotool(std::vector<std::string> args) const {
        args.insert(args.begin(), "xdotool");
        return display.Run(args, kXdotoolLimit);
    }

    /// A tap as a finger makes it: down, a moment, up.
    void Tap(const std::string& window, const Box& at) {
        Xdotool({"mousemove", "--window", window, std::to_string(at.CentreX()), std::to_string(at.CentreY()),
                 "mousedown", "1", "sleep", "0.08", "mouseup", "1", "sleep", "0.4"});
    }

    Box Where(const Json& dump, const std::string& path, int height) {
        Box box;
        EXPECT_TRUE(BoxOf(NodeAt(dump, path), height, box)) << path << " is not in the dump";
        return box;
    }

    fs::path folder;
    VirtualDisplay display;
};

TEST_F(ScreensWindowTest, SettingsThenPlayAtPhoneSize) {
    constexpr int kW = 540, kH = 960;
    const Json layout = Play(kW, kH, 3, "layout");
    const Box settings = Where(layout, std::string(kContent) + "SettingsButton", kH);
    const Box start = Where(layout, std::string(kContent) + "StartButton", kH);
    const Box sound = Where(layout, std::string(kWindow) + "Sound", kH);
    const Box field = Where(layout, std::string(kWindow) + "NameField", kH);
    const Box close = Where(layout, std::string(kWindow) + "CloseButton", kH);

    // Settings open with the sound off and a new name typed.
    const Json panel = Play(kW, kH, 420, "settings", [&](const std::string& window) {
        Tap(window, settings);
        Tap(window, sound);
        Tap(window, field);
        // Keys that reach the app in the same frame as the focusing tap would go nowhere; on a busy
        // machine a frame can take longer than the tap's own pause.
        Xdotool({"sleep", "1.5"});
        std::vector<std::string> erase = {"key", "--window", window};
        for (int i = 0; i < 14; ++i) erase.push_back("BackSpace");
        Xdotool(erase);
        Xdotool({"type", "--window", window, "--delay", "70", "Jelly"});
        Xdotool({"key", "--window", window, "Return"});
    });
    EXPECT_TRUE(NodeAt(panel, std::string(kWindow) + "Sound/Off").value("activeInHierarchy", false));
    EXPECT_FALSE(NodeAt(panel, std::string(kWindow) + "Sound/On").value("active", true));
    EXPECT_EQ(NodeAt(panel, std::string(kWindow) + "NameField").value("lastEndEdit", ""), "Jelly");
    std::string why;
    const Screenshot panelShot = Screenshot::Load(folder / "settings.png", why);
    ASSERT_TRUE(panelShot.picture) << why;
    const Rgb cream{0xFF, 0xF8, 0xEE}, ink{0x3D, 0x2C, 0x5E}, grey{0xC9, 0xC2, 0xD6};
    // Left of the icon, at mid-height (clear of the rounded corners).
    EXPECT_LT(Distance(panelShot.At(sound.CentreX() - static_cast<int>(sound.width * 0.4), sound.CentreY()), grey), 30)
        << "the sound switch shows off";
    int inked = 0, between = 0;
    Census(panelShot, {field.x + 10, field.y + 15, field.width * 0.45, field.height - 30}, {255, 255, 255}, ink, inked, between);
    EXPECT_GT(inked, 150) << "the typed name is missing";
    EXPECT_LT(between, 2 * inked) << "the typed name is blurred";
    (void)cream;

    // The saved settings come back at the next start; close the panel and start the room.
    const Json play = Play(kW, kH, 360, "play", [&](const std::string& window) {
        Tap(window, settings);
        Tap(window, close);
        Tap(window, start);
    });
    EXPECT_FALSE(NodeAt(play, kStart).value("activeInHierarchy", true)) << "the start screen closed";
    EXPECT_TRUE(NodeAt(play, "Game/UI/Hud/Panel/Content/Hand").value("activeInHierarchy", false)) << "the hint shows";
    EXPECT_TRUE(NodeAt(play, "Game/UI/Hud/Panel/Content/Health").value("activeInHierarchy", false));
    EXPECT_EQ(NodeAt(play, std::string(kWindow) + "NameField").value("inputText", ""), "Jelly") << "the name was saved";
    EXPECT_TRUE(NodeAt(play, std::string(kWindow) + "Sound/Off").value("active", false)) << "the sound stays off";
    const Screenshot hud = Screenshot::Load(folder / "play.png", why);
    ASSERT_TRUE(hud.picture) << why;
    const Box hand = Where(play, "Game/UI/Hud/Panel/Content/Hand/Hint", kH);
    Census(hud, hand, {0, 0, 0}, {255, 255, 255}, inked, between);
    EXPECT_GT(inked, 300) << "the hint's words are missing";
}

TEST_F(ScreensWindowTest, EveryStartControlIsOnScreenAndFingerSizedOnATallPhone) {
    constexpr int kW = 1080, kH = 2400;
    const Json ui = Play(kW, kH, 5, "tall");
    for (const char* name : {"SettingsButton", "LeaderboardButton", "StartButton", "StoreButton", "LevelsButton"}) {
        const Box b = Where(ui, std::string(kContent) + name, kH);
        EXPECT_GE(b.x, 0.0) << name;
        EXPECT_GE(b.y, 0.0) << name;
        EXPECT_LE(b.x + b.width, kW) << name;
        EXPECT_LE(b.y + b.height, kH) << name;
        EXPECT_GE(std::min(b.width, b.height), 120.0) << name << " is too small to tap";
    }
    std::string why;
    const Screenshot shot = Screenshot::Load(folder / "tall.png", why);
    ASSERT_TRUE(shot.picture) << why;
    ASSERT_EQ(shot.picture->Width(), kW);
    const Box level = Where(ui, std::string(kContent) + "LevelBadge/LevelText", kH);
    int inked = 0, between = 0;
    Census(shot, {level.x + level.width * 0.25, level.y + 20, level.width * 0.5, level.height - 40}, {0x2A, 0x1B, 0x47},
           {255, 255, 255}, inked, between);
    EXPECT_GT(inked, 1500) << "\"Level 1\" is missing";
    EXPECT_LT(between, inked) << "\"Level 1\" is blurred";
}

const char* const kHud = "Game/UI/Hud/";
const char* const kPauseWindow = "Game/UI/Hud/PausePanel/Safe/Window/";

// The first minutes on a tall phone: the room's two figures on the start screen, then PLAY, pause,
// Restart room (the room plays again at once), pause and Home (the start screen of the same room).
TEST_F(ScreensWindowTest, PauseRestartAndHomeOnATallPhone) {
    constexpr int kW = 1080, kH = 2400;
    const Json layout = Play(kW, kH, 3, "first");
    const Box start = Where(layout, std::string(kContent) + "StartButton", kH);
    const Box pause = Where(layout, std::string(kHud) + "Panel/Content/PauseButton", kH);
    const Box restart = Where(layout, std::string(kPauseWindow) + "RestartButton", kH);
    const Box home = Where(layout, std::string(kPauseWindow) + "HomeButton", kH);
    std::string why;
    const Screenshot first = Screenshot::Load(folder / "first.png", why);
    ASSERT_TRUE(first.picture) << why;
    ASSERT_EQ(first.picture->Height(), kH) << "the window has the tall phone's shape";

    const Json paused = Play(kW, kH, 400, "paused", [&](const std::string& window) {
        Tap(window, start);
        Xdotool({"sleep", "1"});
        Tap(window, pause);
    });
    EXPECT_TRUE(NodeAt(paused, "Game/UI/Hud/PausePanel").value("activeInHierarchy", false)) << "the pause panel is open";
    EXPECT_FALSE(NodeAt(paused, kStart).value("activeInHierarchy", true));

    const Json restarted = Play(kW, kH, 500, "restarted", [&](const std::string& window) {
        Tap(window, start);
        Xdotool({"sleep", "1"});
        Tap(window, pause);
        Tap(window, restart);
        Xdotool({"sleep", "1"});
    });
    EXPECT_FALSE(NodeAt(restarted, kStart).value("activeInHierarchy", true)) << "a restart plays at once";
    EXPECT_FALSE(NodeAt(restarted, "Game/UI/Hud/PausePanel").value("activeInHierarchy", true));
    EXPECT_TRUE(NodeAt(restarted, std::string(kHud) + "Panel/Content/PauseButton").value("activeInHierarchy", false));

    const Json atHome = Play(kW, kH, 600, "home", [&](const std::string& window) {
        Tap(window, start);
        Xdotool({"sleep", "1"});
        Tap(window, pause);
        Tap(window, restart);
        Xdotool({"sleep", "1.5"});
        Tap(window, pause);
        Tap(window, home);
    });
    EXPECT_TRUE(NodeAt(atHome, kStart).value("activeInHierarchy", false)) << "Home shows the start screen";
    EXPECT_EQ(NodeAt(atHome, std::string(kContent) + "LevelBadge/LevelText").value("text", ""), "Level 1");
    EXPECT_FALSE(NodeAt(atHome, std::string(kHud) + "Panel/Content/PauseButton").value("activeInHierarchy", true));
}

// A recorded solution is in the reference phone's pixels; the default window is half that size.
/// An input script of one tap (pixels from the bottom-left) for a `width` x `height` window.
std::string TapScript(int frame, const Box& at, int width, int height) {
    const std::string where = "\"x\":" + std::to_string(at.CentreX()) + ",\"y\":" + std::to_string(height - at.CentreY());
    return "{\"version\":1,\"frameTime\":0.016666666666666666,\"screen\":[" + std::to_string(width) + "," +
           std::to_string(height) + "],\"events\":[{\"frame\":" + std::to_string(frame) + ",\"type\":\"down\"," + where +
           "},{\"frame\":" + std::to_string(frame + 2) + ",\"type\":\"up\"," + where + "}]}";
}

struct WindowSize {
    const char* name;
    int width;
    int height;
};

class FriendMarkerWindow : public ScreensWindowTest, public ::testing::WithParamInterface<WindowSize> {};

// PLAY in room 1: the camera shows the friend, glides to the toy, and then the friend is off screen
// with its marker at the edge, drawn where the dump says it is.
TEST_P(FriendMarkerWindow, AfterPlayTheFriendsMarkerShowsAtTheEdge) {
    const int kW = GetParam().width, kH = GetParam().height;
    const Json start = Play(kW, kH, 3, "start");
    const Box play = Where(start, std::string(kContent) + "StartButton", kH);
    const fs::path script = folder / "play.json";
    {
        std::ofstream(script) << TapScript(10, play, kW, kH);
    }
    const Json played = Play(kW, kH, 260, "played", {}, {"--replay", script.string()});
    const std::string marker = "Game/UI/Hud/Goals/Friend";
    ASSERT_TRUE(NodeAt(played, marker).value("activeInHierarchy", false)) << "the friend's marker shows";
    const Box at = Where(played, marker, kH);
    EXPECT_GE(at.x, 0);
    EXPECT_LE(at.x + at.width, kW) << "the marker is on screen";
    std::string why;
    const Screenshot shot = Screenshot::Load(folder / "played.png", why);
    ASSERT_TRUE(shot.picture) << why;
    EXPECT_LT(Distance(shot.At(at.CentreX(), at.CentreY() - static_cast<int>(at.height * 0.38)), {255, 255, 255}), 40)
        << "the marker's white disc is drawn there";
}

INSTANTIATE_TEST_SUITE_P(Phones, FriendMarkerWindow,
                         ::testing::Values(WindowSize{"Phone540x960", 540, 960}, WindowSize{"Tall1080x2400", 1080, 2400}),
                         [](const auto& info) { return std::string(info.param.name); });

/// `script` with each drag after the start tap pressed earlier by the frames from its first move to its
/// release, so that it lets go on the frame where its first move was.
Engine::InputScript ReleasingWhereItFlicked(Engine::InputScript script) {
    using Type = Engine::InputScriptEvent::Type;
    auto& events = script.events;
    size_t i = 0;
    while (i < events.size() && events[i].type != Type::Up) ++i;  // the start tap
    for (++i; i < events.size(); ++i) {
        if (events[i].type != Type::Down) continue;
        size_t up = i + 1;
        while (up < events.size() && events[up].type != Type::Up) ++up;
        if (up >= events.size() || up == i + 1) break;
        const int64_t earlier = events[up].frame - events[i + 1].frame;
        for (size_t k = i; k <= up; ++k) events[k].frame -= earlier;
        i = up;
    }
    return script;
}

TEST_F(ScreensWindowTest, WithTheAimGuideOnRoomOneIsWonWithReleases) {
    {
        fs::create_directories(folder / "data");
        Engine::PrefStore prefs;
        ASSERT_TRUE(prefs.Open((folder / "data" / Engine::kSaveFileName).string()));
        prefs.SetString("HelpKey", R"({"aimGuideIsOn":true,"introducedRooms":[]})");
        prefs.Flush();
    }
    // With the guide on, a drag shoots at its release rather than at its first 10 pixels: the recorded
    // solution, each drag moved earlier so that it lets go on the frame its flick fired, wins with
    // releases.
    Engine::InputScript guided;
    std::string error;
    ASSERT_TRUE(Engine::InputScript::Load(std::string(JELLY_SOURCE_DIR) + "/assets/Solutions/Room_01.json", guided, error))
        << error;
    const fs::path script = folder / "guided-script.json";
    ASSERT_TRUE(ReleasingWhereItFlicked(guided).Save(script.string(), error)) << error;
    const Json won = Play(540, 960, 560, "guided", {}, {"--replay", script.string()});
    EXPECT_TRUE(NodeAt(won, "Game/UI/Victory").value("activeInHierarchy", false)) << "the victory screen shows";
}

TEST_F(ScreensWindowTest, RoomOnesSolutionWinsInTheDefaultWindow) {
    constexpr int kW = 540, kH = 960;
    const Json won = Play(kW, kH, 560, "replay", {}, {"--replay", std::string(JELLY_SOURCE_DIR) + "/assets/Solutions/Room_01.json"});
    EXPECT_TRUE(NodeAt(won, "Game/UI/Victory").value("activeInHierarchy", false)) << "the victory screen shows";
}

// --- ghosts

/// Puts room `number` next in the test's save, with `keys` beside it.
void SaveProgressAt(const fs::path& data, int number, const std::vector<std::pair<std::string, std::string>>& keys = {}) {
    fs::create_directories(data);
    Engine::PrefStore prefs;
    ASSERT_TRUE(prefs.Open((data / Engine::kSaveFileName).string()));
    prefs.SetString("LevelKey", "{\"number\":" + std::to_string(number) + ",\"maxStars\":3}");
    for (const auto& [key, value] : keys) prefs.SetString(key, value);
    prefs.Flush();
}

/// A tap as a script makes it, on a 1080 x 1920 screen: down, up two frames later.
void AddTap(Engine::InputScript& script, int64_t frame, float x, float y) {
    script.Add({frame, Engine::InputScriptEvent::Type::Down, {x, y}, "", 0});
    script.Add({frame + 2, Engine::InputScriptEvent::Type::Up, {x, y}, "", 0});
}

TEST_F(ScreensWindowTest, TwoLossesOfARoomOfferShowMeAndItsGhostReachesTheFriend) {
    // Room 16: PLAY, then a shot to the left that swings the toy onto the spikes; PLAY AGAIN, the same
    // again; the second defeat screen offers SHOW ME. (Room 4 has no hazard a toy can reach.)
    constexpr float kPlayY = 560.0f, kAgainY = 575.0f, kShowMeY = 780.0f;
    Engine::InputScript script;
    AddTap(script, 30, 540.0f, kPlayY);
    script.AddDrag(50, {540.0f, 1100.0f}, {-1.0f, 0.0f}, 150.0f, 3, 4);
    AddTap(script, 420, 540.0f, kAgainY);
    AddTap(script, 470, 540.0f, kPlayY);
    script.AddDrag(490, {540.0f, 1100.0f}, {-1.0f, 0.0f}, 150.0f, 3, 4);
    const fs::path scriptFile = folder / "losses.json";
    std::string error;
    ASSERT_TRUE(script.Save(scriptFile.string(), error)) << error;
    const std::string showMe = "Game/UI/Defeat/Panel/Content/Window/ShowMeButton";

    SaveProgressAt(folder / "data", 16);
    const Json once = Play(540, 960, 415, "once", {}, {"--replay", scriptFile.string()});
    EXPECT_TRUE(NodeAt(once, "Game/UI/Defeat").value("activeInHierarchy", false)) << "the first loss shows the defeat screen";
    EXPECT_FALSE(NodeAt(once, showMe).value("activeInHierarchy", true)) << "one loss offers no help yet";

    fs::remove_all(folder / "data");
    SaveProgressAt(folder / "data", 16);
    const Json twice = Play(540, 960, 855, "twice", {}, {"--replay", scriptFile.string()});
    EXPECT_TRUE(NodeAt(twice, showMe).value("activeInHierarchy", false)) << "the second loss offers SHOW ME";

    AddTap(script, 860, 540.0f, kShowMeY);
    ASSERT_TRUE(script.Save(scriptFile.string(), error)) << error;
    fs::remove_all(folder / "data");
    SaveProgressAt(folder / "data", 16);
    const Json shown = Play(540, 960, 1300, "shown", {}, {"--replay", scriptFile.string()});
    EXPECT_FALSE(NodeAt(shown, "Game/UI/Defeat").value("activeInHierarchy", true));
    EXPECT_FALSE(NodeAt(shown, kStart).value("activeInHierarchy", true)) << "SHOW ME plays the room at once";
    const std::string log = ReadFile(folder / "shown.log");
    EXPECT_NE(log.find("ShowMeGhost is on screen"), std::string::npos) << log;
    EXPECT_NE(log.find("ShowMeGhost has reached the friend"), std::string::npos) << log;
}

TEST_F(ScreensWindowTest, ARoomWonOnceIsRacedAgainstItsBestRun) {
    const std::string solution = std::string(JELLY_SOURCE_DIR) + "/assets/Solutions/Room_01.json";
    const Json won = Play(540, 960, 560, "won", {}, {"--replay", solution});
    EXPECT_TRUE(NodeAt(won, "Game/UI/Victory").value("activeInHierarchy", false)) << "the victory screen shows";
    EXPECT_EQ(ReadFile(folder / "won.log").find("BestRunGhost"), std::string::npos) << "no ghost before a best run";
    {
        Engine::PrefStore prefs;
        ASSERT_TRUE(prefs.Open((folder / "data" / Engine::kSaveFileName).string()));
        EXPECT_NE(prefs.GetString("BestRun_1").find("\"stars\":3"), std::string::npos) << "the win is kept as a best run";
    }
    SaveProgressAt(folder / "data", 1);
    Play(540, 960, 90, "again", {}, {"--replay", solution});
    const std::string log = ReadFile(folder / "again.log");
    EXPECT_NE(log.find("BestRunGhost: "), std::string::npos) << log;
    EXPECT_NE(log.find("BestRunGhost is on screen"), std::string::npos) << log;
}

}  // namespace
