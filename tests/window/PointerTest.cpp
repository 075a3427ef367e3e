// The real executable in a real X window under Xvfb, driven by xdotool: a press, a drag and a release must
// reach the engine as down, held positions with the origin at the bottom-left of the window, and up.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ProcessTools.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace TestSupport;

// Each xdotool call and the --help run get this limit. The window search below waits until a
// window exists, so without a limit an app that never opens one would hang the test.
constexpr std::chrono::seconds kXdotoolLimit{20};

struct LoggedEvent {
    std::string type;  // down, move, up, held
    float x = 0, y = 0;
};

// Reads from the marker onward, so any prefix on the line is ignored: "input: down 100 759" gives
// type down, x 100, y 759. Lines without the marker, or cut off before the second number, are
// dropped, which matters because the log is read while the app is still writing it.
std::vector<LoggedEvent> ParseInputLog(const std::string& log) {
    std::vector<LoggedEvent> events;
    std::stringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find("input: ");
        if (at == std::string::npos) continue;
        // Skips the seven characters of "input: ".
        std::stringstream fields(line.substr(at + 7));
        LoggedEvent e;
        if (fields >> e.type >> e.x >> e.y) events.push_back(e);
    }
    return events;
}

// Allows one pixel of difference on each axis, inclusive.
bool Near(const LoggedEvent& e, float x, float y) { return std::fabs(e.x - x) <= 1.0f && std::fabs(e.y - y) <= 1.0f; }

class PointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeTempFolder("jelly-pointer");
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override {
        // A failed run keeps its folder, since the failure messages point at logs inside it.
        if (!HasFailure()) fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(PointerTest, XdotoolPressDragAndReleaseReachTheEngineWithABottomLeftOrigin) {
    if (FindOnPath("Xvfb").empty() || FindOnPath("xdotool").empty()) {
        SKIP_UNLESS_CI("Xvfb or xdotool is not installed (scripts/install-deps.sh brings both)");
    }
    // Asks the executable which flags it knows, so a build without them is treated like a missing
    // tool instead of failing later with no window.
    const std::string help = RunProgram({JELLY_EXE, "--help"}, {}, false, kXdotoolLimit).output;
    if (help.find("--log-input") == std::string::npos || help.find("--window") == std::string::npos) {
        SKIP_UNLESS_CI("the app has no --window / --log-input flags yet");
    }

    // Declared before the app, so on an early return the app is destroyed first, while its display
    // still exists.
    VirtualDisplay display;
    ASSERT_TRUE(display.Start(folder)) << "Xvfb did not start; see " << (folder / "xvfb.log");

    const fs::path appLog = folder / "app.log";
    ChildProcess app;
    // DISPLAY and the x11 driver put the window on the virtual display, and the dummy audio driver
    // removes the need for a sound device.
    ASSERT_TRUE(app.Start({JELLY_EXE, "--window", "540x960", "--log-input", "--assets", JELLY_ASSETS_DIR,
                           "--data-dir", (folder / "data").string()},
                          {"DISPLAY=" + display.Name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"},
                          appLog.string()));

    const std::string window =
        display.Run({"xdotool", "search", "--sync", "--pid", std::to_string(app.Pid())}, kXdotoolLimit);
    std::stringstream ids(window);
    std::string id;
    // The search can print several ids; the first is used. No output leaves the id empty, which
    // the next assertion catches.
    ids >> id;
    ASSERT_FALSE(id.empty()) << "no window appeared; the app said:\n"
                             << ReadFile(appLog);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // let the first frames run

    // Window-relative, top-left origin as X gives it: press at (100, 200), drag to (150, 300) and (200, 400).
    const std::string geometry = display.Run({"xdotool", "getwindowgeometry", id}, kXdotoolLimit);
    int width = 0, height = 0;
    const size_t at = geometry.find("Geometry: ");
    ASSERT_NE(at, std::string::npos) << geometry;
    // Both numbers must parse, because the height is needed below to flip y.
    ASSERT_EQ(std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &width, &height), 2) << geometry;
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);

    // One xdotool command chains the whole gesture, so the button stays down across both moves.
    // The pauses give the app time to log a held position at each stop before the pointer jumps
    // on.
    display.Run({"xdotool", "mousemove", "--window", id, "100", "200", "mousedown", "1", "sleep", "0.3",  //
                 "mousemove", "--window", id, "150", "300", "sleep", "0.3",                               //
                 "mousemove", "--window", id, "200", "400", "sleep", "0.3", "mouseup", "1", "sleep", "0.3"},
                kXdotoolLimit);

    // The app logs as it goes; give it a moment, then stop it.
    std::vector<LoggedEvent> events;
    // Rereads the whole log until its last event is the release. Running out of time is no failure
    // here; the searches below then report what is missing.
    for (auto until = Clock::now() + std::chrono::seconds(5); Clock::now() < until;) {
        events = ParseInputLog(ReadFile(appLog));
        if (!events.empty() && events.back().type == "up") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    app.Stop();
    const std::string log = ReadFile(appLog);

    // X counts rows down from 0 at the top, so a row becomes height - 1 - row: with height 960,
    // rows 200, 300 and 400 become 759, 659 and 559.
    const float top = static_cast<float>(height - 1);
    // Returns the first match at or after the given index, or events.size() when there is none, so
    // "less than size" means found.
    auto find = [&](const std::string& type, float x, float y, size_t from) {
        for (size_t i = from; i < events.size(); ++i) {
            if (events[i].type == type && Near(events[i], x, y)) return i;
        }
        return events.size();
    };
    const size_t down = find("down", 100, top - 200, 0);
    ASSERT_LT(down, events.size()) << "no press at (100, " << top - 200 << ") in:\n"
                                   << log;
    // These searches start at the press, so a matching event logged earlier cannot count.
    const size_t heldAtPress = find("held", 100, top - 200, down);
    const size_t heldMid = find("held", 150, top - 300, down);
    const size_t heldEnd = find("held", 200, top - 400, down);
    const size_t up = find("up", 200, top - 400, down);
    EXPECT_LT(heldAtPress, events.size()) << "not held at the press point:\n"
                                          << log;
    EXPECT_LT(heldMid, events.size()) << "not held at (150, " << top - 300 << "):\n"
                                      << log;
    EXPECT_LT(heldEnd, events.size()) << "not held at (200, " << top - 400 << "):\n"
                                      << log;
    ASSERT_LT(up, events.size()) << "no release at (200, " << top - 400 << "):\n"
                                 << log;
    // Finding each event is not enough: the middle point must be held before the end point, and
    // the end point before the release.
    EXPECT_LT(heldMid, heldEnd);
    EXPECT_LT(heldEnd, up);
    for (size_t i = up + 1; i < events.size(); ++i) {
        EXPECT_NE(events[i].type, "held") << "still held after the release:\n"
                                          << log;
    }
}

}  // namespace
