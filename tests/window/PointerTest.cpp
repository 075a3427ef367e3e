// The real executable in a real X window under Xvfb, driven by xdotool: a press, a drag and a release must
// reach the engine as down, held positions with the origin at the bottom-left of the window, and up.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

#define SKIP_OR_FAIL(message)                              \
    do {                                                   \
        if (MustRun()) FAIL() << message << " (CI=" << std::getenv("CI") << ")"; \
        GTEST_SKIP() << message;                           \
    } while (0)

/// A child process we started, stopped by its own pid and nothing else.
class ChildProcess {
  public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Stop(); }

    /// Starts argv[0] with extra "NAME=value" environment entries, stdout and stderr to `logFile`.
    /// Descriptors without close-on-exec stay open in the child.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
               const std::string& logFile) {
        std::vector<std::string> env(extraEnv);
        for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
        std::vector<char*> args, envp;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) pid = -1;
        return pid > 0;
    }

    bool Running() {
        if (pid <= 0) return false;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exitStatus = status;
            pid = -1;
            return false;
        }
        return true;
    }

    /// SIGTERM, then SIGKILL if it has not gone within `grace`; returns the wait status (-1 if not started).
    int Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(3000)) {
        if (!Running()) return exitStatus;
        kill(pid, SIGTERM);
        const auto until = Clock::now() + grace;
        while (Running() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (Running()) {
            kill(pid, SIGKILL);
            waitpid(pid, &exitStatus, 0);
            pid = -1;
        }
        return exitStatus;
    }

    pid_t Pid() const { return pid; }

  private:
    pid_t pid = -1;
    int exitStatus = -1;
};

/// An Xvfb server on a display number it picks itself (-displayfd), so parallel runs never collide.
class VirtualDisplay {
  public:
    bool Start(const fs::path& folder) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);  // only the write end goes to Xvfb
        const bool started =
            server.Start({FindOnPath("Xvfb"), "-displayfd", std::to_string(fds[1]), "-screen", "0", "1080x1920x24",
                          "-nolisten", "tcp"},
                         {}, (folder / "xvfb.log").string());
        close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c;
        while (started && poll(&ready, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        name = ":" + number;
        return true;
    }
    const std::string& Name() const { return name; }
    ~VirtualDisplay() { server.Stop(); }

  private:
    ChildProcess server;
    std::string name;
};

/// Runs a command line (with DISPLAY set when given) for at most 20 s and returns what it printed.
std::string RunCommand(const std::string& command, const std::string& display = {}) {
    const std::string line =
        (display.empty() ? "" : "DISPLAY=" + display + " ") + "timeout 20 " + command + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(line.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        pclose(pipe);
    }
    return out;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct LoggedEvent {
    std::string type;  // down, move, up, held
    float x = 0, y = 0;
};

std::vector<LoggedEvent> ParseInputLog(const std::string& log) {
    std::vector<LoggedEvent> events;
    std::stringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find("input: ");
        if (at == std::string::npos) continue;
        std::stringstream fields(line.substr(at + 7));
        LoggedEvent e;
        if (fields >> e.type >> e.x >> e.y) events.push_back(e);
    }
    return events;
}

bool Near(const LoggedEvent& e, float x, float y) { return std::fabs(e.x - x) <= 1.0f && std::fabs(e.y - y) <= 1.0f; }

class PointerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "jelly-pointer-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(PointerTest, XdotoolPressDragAndReleaseReachTheEngineWithABottomLeftOrigin) {
    if (FindOnPath("Xvfb").empty() || FindOnPath("xdotool").empty()) {
        SKIP_OR_FAIL("Xvfb or xdotool is not installed (scripts/install-deps.sh brings both)");
    }
    const std::string help = RunCommand(std::string(JELLY_EXE) + " --help");
    if (help.find("--log-input") == std::string::npos || help.find("--window") == std::string::npos) {
        SKIP_OR_FAIL("the app has no --window / --log-input flags yet");
    }

    VirtualDisplay display;
    ASSERT_TRUE(display.Start(folder)) << "Xvfb did not start; see " << (folder / "xvfb.log");

    const fs::path appLog = folder / "app.log";
    ChildProcess app;
    ASSERT_TRUE(app.Start({JELLY_EXE, "--window", "540x960", "--log-input", "--assets", JELLY_ASSETS_DIR,
                           "--data-dir", (folder / "data").string()},
                          {"DISPLAY=" + display.Name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"},
                          appLog.string()));

    const std::string window = RunCommand("xdotool search --sync --pid " + std::to_string(app.Pid()), display.Name());
    std::stringstream ids(window);
    std::string id;
    ids >> id;
    ASSERT_FALSE(id.empty()) << "no window appeared; the app said:\n" << ReadAll(appLog);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // let the first frames run

    // Window-relative, top-left origin as X gives it: press at (100, 200), drag to (150, 300) and (200, 400).
    const std::string geometry = RunCommand("xdotool getwindowgeometry " + id, display.Name());
    int width = 0, height = 0;
    const size_t at = geometry.find("Geometry: ");
    ASSERT_NE(at, std::string::npos) << geometry;
    ASSERT_EQ(std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &width, &height), 2) << geometry;
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);

    const std::string move = "mousemove --window " + id;
    RunCommand("xdotool " + move + " 100 200 mousedown 1 sleep 0.3 " + move + " 150 300 sleep 0.3 " +
                              move + " 200 400 sleep 0.3 mouseup 1 sleep 0.3", display.Name());

    // The app logs as it goes; give it a moment, then stop it.
    std::vector<LoggedEvent> events;
    for (auto until = Clock::now() + std::chrono::seconds(5); Clock::now() < until;) {
        events = ParseInputLog(ReadAll(appLog));
        if (!events.empty() && events.back().type == "up") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    app.Stop();
    const std::string log = ReadAll(appLog);

    const float top = static_cast<float>(height - 1);
    auto find = [&](const std::string& type, float x, float y, size_t from) {
        for (size_t i = from; i < events.size(); ++i) {
            if (events[i].type == type && Near(events[i], x, y)) return i;
        }
        return events.size();
    };
    const size_t down = find("down", 100, top - 200, 0);
    ASSERT_LT(down, events.size()) << "no press at (100, " << top - 200 << ") in:\n" << log;
    const size_t heldAtPress = find("held", 100, top - 200, down);
    const size_t heldMid = find("held", 150, top - 300, down);
    const size_t heldEnd = find("held", 200, top - 400, down);
    const size_t up = find("up", 200, top - 400, down);
    EXPECT_LT(heldAtPress, events.size()) << "not held at the press point:\n" << log;
    EXPECT_LT(heldMid, events.size()) << "not held at (150, " << top - 300 << "):\n" << log;
    EXPECT_LT(heldEnd, events.size()) << "not held at (200, " << top - 400 << "):\n" << log;
    ASSERT_LT(up, events.size()) << "no release at (200, " << top - 400 << "):\n" << log;
    EXPECT_LT(heldMid, heldEnd);
    EXPECT_LT(heldEnd, up);
    for (size_t i = up + 1; i < events.size(); ++i) {
        EXPECT_NE(events[i].type, "held") << "still held after the release:\n" << log;
    }
}

}  // namespace
