// The character in a real window under Xvfb: a drag made with xdotool shoots the arms, which then
// stretch across the screen. Screenshots before and after the drag are compared by the pixels of
// the arm tubes' colour.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/Texture.h"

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

bool MustRun() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0' && std::string(ci) != "0" && std::string(ci) != "false";
}

/// A child process we started, stopped by its own pid and nothing else.
class ChildProcess {
  public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Stop(); }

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
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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
    /// Waits up to `limit` for the process to end by itself; false when it is still running.
    bool WaitForExit(std::chrono::seconds limit) {
        for (auto until = Clock::now() + limit; Running() && Clock::now() < until;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return !Running();
    }
    int Stop() {
        if (!Running()) return exitStatus;
        kill(pid, SIGTERM);
        if (!WaitForExit(std::chrono::seconds(3))) {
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

/// An Xvfb server on a display number it picks itself, so parallel runs never collide.
class VirtualDisplay {
  public:
    bool Start(const fs::path& folder) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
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

std::string RunCommand(const std::string& command, const std::string& display) {
    const std::string line = "DISPLAY=" + display + " timeout 20 " + command + " 2>/dev/null";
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
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Pixels of the first skin's arm colour (a lit pink: red high, green lowest, blue between).
int TubePixels(const fs::path& png, std::string& error) {
    const std::string bytes = ReadAll(png);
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
            if (MustRun()) FAIL() << "Xvfb or xdotool is not installed";
            GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/install-deps.sh brings both)";
        }
        std::string pattern = (fs::temp_directory_path() / "jelly-player-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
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
        ASSERT_TRUE(app.WaitForExit(std::chrono::seconds(60))) << ReadAll(folder / "before.log");
    }
    std::string error;
    const int resting = TubePixels(before, error);
    ASSERT_GE(resting, 0) << error << "\n" << ReadAll(folder / "before.log");

    // Each drag shoots the arm of its side up across the room and lets go of the other. Where the
    // screenshot falls in a swing depends on the frame rate, so two runs that end at different
    // moments are taken and the longer arm counts.
    int stretched = 0;
    for (int frames : {200, 290}) {
        const fs::path shot = folder / ("swing" + std::to_string(frames) + ".png");
        const std::string log = "swing" + std::to_string(frames) + ".log";
        ChildProcess app;
        ASSERT_TRUE(StartApp(app, frames, shot, log));
        std::stringstream ids(RunCommand("xdotool search --sync --pid " + std::to_string(app.Pid()), display.Name()));
        std::string id;
        ids >> id;
        ASSERT_FALSE(id.empty()) << "no window appeared:\n" << ReadAll(folder / log);
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // the camera glides in meanwhile
        const std::string move = "mousemove --window " + id;
        for (int i = 0; i < 20 && app.Running(); ++i) {
            const int dx = i % 2 == 0 ? 90 : -90;
            RunCommand("xdotool " + move + " 270 560 mousedown 1 sleep 0.03 " + move + " " +
                           std::to_string(270 + dx / 2) + " 520 sleep 0.03 " + move + " " + std::to_string(270 + dx) +
                           " 480 sleep 0.3 mouseup 1 sleep 0.25",
                       display.Name());
        }
        ASSERT_TRUE(app.WaitForExit(std::chrono::seconds(60))) << ReadAll(folder / log);
        const int pixels = TubePixels(shot, error);
        ASSERT_GE(pixels, 0) << error << "\n" << ReadAll(folder / log);
        stretched = std::max(stretched, pixels);
    }
    EXPECT_GT(stretched, 3 * resting + 300) << "tube pixels at rest " << resting << ", swinging " << stretched
                                            << "; screenshots in " << folder;
}

}  // namespace
