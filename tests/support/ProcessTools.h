#pragma once

// What the tests that run real programs (the game, Xvfb, xdotool) share: finding a tool, telling CI
// from a developer machine, starting and stopping children by their own pid, an Xvfb of the test's
// own, and running a program to its end with its output collected. Nothing here goes through a
// shell: every program gets its arguments as a vector, so no quoting can go wrong.
//
// Header-only on purpose: every area's test program can include it without a build change.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace TestSupport {

using TestClock = std::chrono::steady_clock;

/// No deadline: wait as long as the program runs.
constexpr std::chrono::milliseconds kNoLimit{0};

/// The full path of an executable found on PATH, or "" when there is none.
inline std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(dir) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

/// True when CI is set (and not "0" or "false"): there every tool is installed, so a missing one is a fault.
inline bool OnCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0' && std::string(ci) != "0" && std::string(ci) != "false";
}

/// Skips the test on a developer machine that lacks a tool; fails it on CI, which must run it.
#define SKIP_UNLESS_CI(message)                                                                \
    do {                                                                                       \
        if (::TestSupport::OnCi()) FAIL() << (message) << " (CI=" << std::getenv("CI") << ")"; \
        GTEST_SKIP() << (message);                                                             \
    } while (0)

/// The whole content of a file, byte for byte ("" when it cannot be read).
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A new empty folder under the system's temporary folder, unique to this call ("" on failure).
inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

/// Our environment with `changes` over it: "NAME=value" sets NAME, "NAME=" removes it.
inline std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes) {
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const bool changed = std::any_of(changes.begin(), changes.end(),
                                         [&](const std::string& c) { return nameOf(c) == nameOf(entry); });
        if (!changed) entries.push_back(entry);
    }
    for (const std::string& c : changes) {
        if (!c.empty() && c.back() != '=') entries.push_back(c);
    }
    return entries;
}

/// A child process this test started; only ever signalled and reaped by its own pid.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Stop(); }

    /// Starts argv[0] (a path) with `env` changes (see MergedEnvironment), stdout and stderr to `logFile`.
    /// Descriptors without close-on-exec stay open in the child.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const std::filesystem::path& logFile) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const bool started = Spawn(argv, env, actions);
        posix_spawn_file_actions_destroy(&actions);
        return started;
    }

    /// Starts argv[0] (a path) with stdout, and stderr too when `withErrors` (else it is dropped), into a
    /// pipe; returns the pipe's read end, which the caller closes, or -1 when the program did not start.
    int StartPiped(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   bool withErrors) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        if (withErrors) {
            posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        } else {
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        }
        const bool started = Spawn(argv, env, actions);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (!started) {
            close(fds[0]);
            return -1;
        }
        return fds[0];
    }

    /// True while the process runs; reaps it (keeping its status) once it has ended.
    bool Running() {
        if (pid <= 0) return false;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            waitStatus = status;
            pid = -1;
            return false;
        }
        return true;
    }

    /// Waits for the process to end by itself, for at most `limit` (kNoLimit: for good); false if it still
    /// runs.
    bool WaitForExit(std::chrono::milliseconds limit) {
        if (limit == kNoLimit) {
            if (pid <= 0) return true;
            int status = 0;
            pid_t got = 0;
            do {
                got = waitpid(pid, &status, 0);
            } while (got == -1 && errno == EINTR);
            if (got == pid) {
                waitStatus = status;
                pid = -1;
            }
            return pid <= 0;
        }
        for (const auto until = TestClock::now() + limit; Running() && TestClock::now() < until;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return !Running();
    }

    /// SIGTERM, then SIGKILL if it has not gone within `grace`; reaped either way. Returns the wait status
    /// (-1 if it never started).
    int Stop(std::chrono::milliseconds grace = std::chrono::seconds(3)) {
        if (!Running()) return waitStatus;
        kill(pid, SIGTERM);
        if (!WaitForExit(grace)) {
            kill(pid, SIGKILL);
            waitpid(pid, &waitStatus, 0);
            pid = -1;
        }
        return waitStatus;
    }

    /// The exit code once ended: its own code, 128 + the signal that ended it, or -1 while running or never
    /// started.
    int ExitCode() const {
        if (pid > 0 || waitStatus == -1) return -1;
        if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
        return WIFSIGNALED(waitStatus) ? 128 + WTERMSIG(waitStatus) : -1;
    }

    pid_t Pid() const { return pid; }

private:
    bool Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
               const posix_spawn_file_actions_t& actions) {
        if (argv.empty() || pid > 0) return false;
        std::vector<std::string> entries = MergedEnvironment(env);
        std::vector<char*> args, envp;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (std::string& e : entries) envp.push_back(e.data());
        envp.push_back(nullptr);
        waitStatus = -1;
        if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
        return pid > 0;
    }

    pid_t pid = -1;
    int waitStatus = -1;
};

/// How a program run to its end went.
struct RunResult {
    int exitCode = -1;      // as ChildProcess::ExitCode; -1 when it did not start
    bool timedOut = false;  // it was stopped at the deadline
    std::string output;     // stdout, with stderr mixed in when asked for
};

/// Runs a program to its end with `env` changes; a bare name is looked up on PATH. Collects stdout (and
/// stderr when `withErrors`); past `limit` (kNoLimit: none) it is stopped and what it printed so far kept.
inline RunResult RunProgram(std::vector<std::string> argv, const std::vector<std::string>& env = {},
                            bool withErrors = true, std::chrono::milliseconds limit = kNoLimit) {
    RunResult result;
    if (argv.empty()) return result;
    if (argv[0].find('/') == std::string::npos) argv[0] = FindOnPath(argv[0]);
    ChildProcess child;
    const int fd = argv[0].empty() ? -1 : child.StartPiped(argv, env, withErrors);
    if (fd < 0) return result;
    const auto until = TestClock::now() + limit;
    pollfd readable{fd, POLLIN, 0};
    char buffer[4096];
    for (;;) {
        int waitMs = -1;
        if (limit != kNoLimit) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - TestClock::now());
            if (left.count() <= 0) break;
            waitMs = static_cast<int>(left.count());
        }
        const int ready = poll(&readable, 1, waitMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        result.output.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - TestClock::now());
    const bool ended =
        limit == kNoLimit ? child.WaitForExit(kNoLimit) : left.count() > 0 && child.WaitForExit(left);
    if (!ended) {
        result.timedOut = true;
        child.Stop();
    }
    result.exitCode = child.ExitCode();
    return result;
}

#ifdef JELLY_EXE
/// Runs the built game with `arguments` (and our environment) to its end, stdout and stderr collected
/// together.
inline RunResult RunGame(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {JELLY_EXE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunProgram(argv);
}
#endif

/// An Xvfb server of this test's own, on a display number it picks itself (-displayfd), so parallel runs
/// never collide; stopped when this goes away.
class VirtualDisplay {
public:
    /// Starts Xvfb with one screen of `screen` ("WIDTHxHEIGHTxDEPTH"), its log in `folder`/xvfb.log; false if
    /// it did not come up within 10 s.
    bool Start(const std::filesystem::path& folder, const std::string& screen = "1080x1920x24") {
        int fds[2];
        if (pipe(fds) != 0) return false;
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);  // only the write end goes to Xvfb
        const bool started = server.Start({FindOnPath("Xvfb"), "-displayfd", std::to_string(fds[1]),
                                           "-screen", "0", screen, "-nolisten", "tcp"},
                                          {}, folder / "xvfb.log");
        close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c;
        while (started && poll(&ready, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            server.Stop();
            return false;
        }
        name = ":" + number;
        return true;
    }

    /// The DISPLAY value of this server (":N"), "" before it started.
    const std::string& Name() const { return name; }

    /// Runs a program (xdotool, say) on this display to its end, within `limit`; returns what it printed on
    /// stdout (stderr is dropped).
    std::string Run(const std::vector<std::string>& argv, std::chrono::milliseconds limit) const {
        return RunProgram(argv, {"DISPLAY=" + name}, false, limit).output;
    }

private:
    ChildProcess server;
    std::string name;
};

}  // namespace TestSupport
