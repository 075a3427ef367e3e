// The sample screen in the real executable, in an X window under Xvfb, driven by xdotool: a click on
// the play button, a name typed into the input field and ended with Enter, a click on the sound toggle.
// The UI dump written at the end must show the click, the end of the edit with its text and the toggle's
// new state; the screenshot must show the screen drawn with crisp text and icons.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/Texture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

// CI must run this test; a developer machine without the tools may skip it.
bool MustRun() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0' && std::string(ci) != "0" && std::string(ci) != "false";
}

#define SKIP_OR_FAIL(message)                                                      \
    do {                                                                           \
        if (MustRun()) FAIL() << message << " (CI=" << std::getenv("CI") << ")"; \
        GTEST_SKIP() << message;                                                   \
    } while (0)

/// A process this test started; stopped by its own pid only.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Stop(); }

    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, const std::string& log) {
        std::vector<std::string> env(extraEnv);
        for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
        std::vector<char*> args, envp;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const int rc = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) pid_ = -1;
        return pid_ > 0;
    }
    bool Running() {
        if (pid_ <= 0) return false;
        if (waitpid(pid_, &status_, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }
    /// Waits for the process to end by itself; false when it is still running at the deadline.
    bool WaitExit(std::chrono::seconds limit) {
        for (const auto until = Clock::now() + limit; Clock::now() < until;) {
            if (!Running()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return !Running();
    }
    int ExitCode() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
    void Stop() {
        if (!Running()) return;
        kill(pid_, SIGTERM);
        for (const auto until = Clock::now() + std::chrono::seconds(3); Running() && Clock::now() < until;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (Running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status_, 0);
            pid_ = -1;
        }
    }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

/// Xvfb on a display number it picks itself (-displayfd), so parallel runs never collide.
class Display {
public:
    bool Start(const fs::path& folder) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        const bool started = server_.Start({FindOnPath("Xvfb"), "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                            "1080x1920x24", "-nolisten", "tcp"},
                                           {}, (folder / "xvfb.log").string());
        close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c;
        while (started && poll(&ready, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        name_ = ":" + number;
        return true;
    }
    const std::string& Name() const { return name_; }

private:
    Child server_;
    std::string name_;
};

std::string RunCommand(const std::string& command, const std::string& display = {}) {
    const std::string line = (display.empty() ? "" : "DISPLAY=" + display + " ") + "timeout 30 " + command + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(line.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        pclose(pipe);
    }
    return out;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The dump's entry for a node path, or null.
Json NodeAt(const Json& dump, const std::string& path) {
    for (const Json& canvas : dump.value("canvases", Json::array())) {
        for (const Json& node : canvas.value("nodes", Json::array())) {
            if (node.value("path", "") == path) return node;
        }
    }
    return nullptr;
}

/// The centre of a node's rect in X window coordinates (origin at the top-left).
bool WindowCentre(const Json& node, int& x, int& y) {
    if (!node.is_object() || !node.contains("rect")) return false;
    const Json& r = node["rect"];
    x = static_cast<int>(std::lround(r[0].get<double>() + r[2].get<double>() / 2));
    y = static_cast<int>(std::lround(kHeight - (r[1].get<double>() + r[3].get<double>() / 2)));
    return true;
}

struct Rgb {
    int r, g, b;
};

/// Reads the screenshot; pixel rows bottom-up, as the engine's pictures are.
struct Shot {
    std::shared_ptr<Engine::Texture> picture;
    Rgb At(int x, int yFromTop) const {
        const int y = picture->Height() - 1 - yFromTop;
        const uint8_t* p = &picture->Pixels()[(static_cast<size_t>(y) * picture->Width() + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
};

int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

/// Counts, inside a box (window coordinates), the pixels near the background, near the ink, and between.
struct Census {
    int background = 0, ink = 0, between = 0;
};
Census Count(const Shot& shot, int x0, int y0, int x1, int y1, Rgb background, Rgb ink) {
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
        std::string pattern = (fs::temp_directory_path() / "jelly-ui-window-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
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
    Display display;
};

TEST_F(UiWindowTest, ClickTypingAndToggleReachTheSampleScreenAndTheScreenshotShowsIt) {
    if (FindOnPath("Xvfb").empty() || FindOnPath("xdotool").empty()) {
        SKIP_OR_FAIL("Xvfb or xdotool is not installed (scripts/install-deps.sh brings both)");
    }
    const std::string help = RunCommand(std::string(JELLY_EXE) + " --help");
    if (help.find("--dump-ui") == std::string::npos || help.find("--screenshot") == std::string::npos) {
        SKIP_OR_FAIL("the app has no --dump-ui / --screenshot flags yet");
    }
    ASSERT_TRUE(display.Start(folder)) << "Xvfb did not start; see " << (folder / "xvfb.log");

    // A short run tells where the controls are in this window.
    const fs::path layoutDump = folder / "layout.json";
    {
        Child app;
        ASSERT_TRUE(app.Start(AppArguments(3, layoutDump), AppEnvironment(), (folder / "layout.log").string()));
        ASSERT_TRUE(app.WaitExit(std::chrono::seconds(60))) << ReadAll(folder / "layout.log");
        ASSERT_EQ(app.ExitCode(), 0) << ReadAll(folder / "layout.log");
    }
    const Json layout = Json::parse(ReadAll(layoutDump), nullptr, false);
    ASSERT_FALSE(layout.is_discarded()) << ReadAll(layoutDump);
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
    Child app;
    ASSERT_TRUE(app.Start(arguments, AppEnvironment(), (folder / "app.log").string()));
    std::stringstream ids(RunCommand("xdotool search --sync --pid " + std::to_string(app.Pid()), display.Name()));
    std::string window;
    ids >> window;
    ASSERT_FALSE(window.empty()) << "no window appeared; the app said:\n" << ReadAll(folder / "app.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    const auto at = [&](int x, int y) {
        return "mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " ";
    };
    RunCommand("xdotool " + at(playX, playY) + "click 1 sleep 0.3 " + at(fieldX, fieldY) + "click 1 sleep 0.3 windowfocus --sync " +
            window + " type --delay 60 Jelly",
        display.Name());
    RunCommand("xdotool key --window " + window + " Return sleep 0.3 " + at(toggleX, toggleY) + "click 1 sleep 0.3 " +
            at(10, 10),
        display.Name());
    ASSERT_TRUE(app.WaitExit(std::chrono::seconds(90))) << "the app did not finish its frames";
    const std::string log = ReadAll(folder / "app.log");
    ASSERT_EQ(app.ExitCode(), 0) << log;

    // The events, as the dump records them.
    const Json ui = Json::parse(ReadAll(dump), nullptr, false);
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
    const std::string bytes = ReadAll(shotFile);
    Shot shot{Engine::Texture::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), why)};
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
