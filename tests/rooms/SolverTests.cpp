// The room solver as a room designer runs it: it finds a win for room 1 in a few dozen plans, the
// script it writes wins the room again when replayed, it learns that the bomb room's mine comes
// first, and it refuses a room that does not exist.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/RoomTrial.h"
#include "platform/core/Runtime.h"
#include "platform/input/InputScript.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

/// The solver is built beside the game, under tools/.
std::string SolverPath() { return (fs::path(JELLY_EXE).parent_path() / "tools" / "solver").string(); }

struct RunResult {
    int exitCode = -1;
    std::string output;
};

RunResult RunSolver(const std::vector<std::string>& arguments) {
    const fs::path log = fs::temp_directory_path() / ("jelly-solver-" + std::to_string(::getpid()) + ".log");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const std::string exe = SolverPath();
    std::vector<std::string> args = {exe, "--assets", JELLY_ASSETS_DIR};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    RunResult result;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(log);
    std::ostringstream text;
    text << in.rdbuf();
    result.output = text.str();
    fs::remove(log);
    return result;
}

class SolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(SolverPath())) GTEST_SKIP() << "the solver is not built: " << SolverPath();
    }
};

TEST_F(SolverTest, FindsAWinForRoomOneAndItsScriptWinsAgain) {
    const std::string out = (fs::temp_directory_path() / ("jelly-solved-" + std::to_string(::getpid()) + ".json")).string();
    const RunResult run = RunSolver({"--room", "1", "--trials", "30", "--seed", "1", "--out", out});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("\"winnable\": true"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"robust\": true"), std::string::npos) << run.output;

    Engine::InputScript script;
    std::string error;
    ASSERT_TRUE(Engine::InputScript::Load(out, script, error)) << error;
    fs::remove(out);
    Engine::RuntimeOptions options;
    options.assetsRoot = JELLY_ASSETS_DIR;
    options.seeded = true;
    options.seed = 1;
    Engine::Runtime runtime(options);
    auto trial = OrvekGames::GamePlay::RoomTrial::Open(runtime, "Levels/Room_01", error);
    ASSERT_TRUE(trial) << error;
    const auto result = trial->Play(script, script.LastFrame() + 600, 1);
    EXPECT_EQ(result.outcome, OrvekGames::GamePlay::RoomOutcome::Won);
    // The stars it announced are the stars the script collects.
    EXPECT_NE(run.output.find("\"bestStars\": " + std::to_string(result.stars) + ","), std::string::npos) << run.output;
}

// Room 3's friend stands behind a wall that only its mine breaks: coming near the wall is worth less
// than taking the mine, setting it and breaking the wall, so a short search already leads with a plan
// that did all three.
TEST_F(SolverTest, AShortSearchOfTheBombRoomLeadsWithAPlanThatBrokeTheWall) {
    const RunResult run = RunSolver({"--room", "3", "--trials", "60", "--seed", "2"});
    EXPECT_NE(run.output.find("\"worked\": 3}"), std::string::npos) << run.output;
}

/// The JSON line of one room's figures in the solver's output, the one whose second field is `field`
/// ("" when there is none).
std::string FiguresLine(const std::string& output, const std::string& room, const std::string& field) {
    const size_t at = output.find("{\"room\": \"" + room + "\", \"" + field + "\"");
    return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

/// The JSON line of one room's difficulty in the solver's output ("" when there is none).
std::string DifficultyLine(const std::string& output, const std::string& room) { return FiguresLine(output, room, "plans"); }

// The same random plans each time (a fixed seed), whatever the number of measuring processes: room 1,
// the friend tutorial, is won by some of them.
TEST_F(SolverTest, TheDifficultyOfARoomIsTheSameEachTimeItIsMeasured) {
    const RunResult alone = RunSolver({"--difficulty", "--room", "1", "--trials", "24"});
    ASSERT_EQ(alone.exitCode, 0) << alone.output;
    const std::string line = DifficultyLine(alone.output, "Levels/Room_01");
    ASSERT_NE(line, "") << alone.output;
    EXPECT_NE(line.find("\"plans\": 24,"), std::string::npos) << line;
    EXPECT_EQ(line.find("\"winRate\": 0.000"), std::string::npos) << "random plans win room 1 at times: " << line;

    const RunResult again = RunSolver({"--difficulty", "--room", "1", "--trials", "24", "--jobs", "2"});
    EXPECT_EQ(DifficultyLine(again.output, "Levels/Room_01"), line);
}

/// The JSON line of one room's hand trial in the solver's output ("" when there is none).
std::string HandLine(const std::string& output, const std::string& room) { return FiguresLine(output, room, "trials"); }

// Room 1's recorded solution in a thumb's hands: it wins as recorded with no shot beyond one a drag,
// a hand wins it often, and the figures are the same for the same seed however many rooms run at once.
TEST_F(SolverTest, TheHandTrialOfARoomsSolutionIsRepeatableAndCountsEveryOutcome) {
    const RunResult run = RunSolver({"--hand", "--room", "1", "--trials", "40", "--drag-trials", "8"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string line = HandLine(run.output, "Levels/Room_01");
    ASSERT_NE(line, "") << run.output;
    EXPECT_NE(line.find("\"trials\": 40,"), std::string::npos) << line;
    EXPECT_NE(line.find("\"solutionWon\": true"), std::string::npos) << line;
    EXPECT_NE(line.find("\"solutionExtraShots\": 0,"), std::string::npos) << line;
    EXPECT_EQ(line.find("\"fragileDrag\": 0,"), std::string::npos) << "a fragile drag is named: " << line;
    const RunResult again = RunSolver({"--hand", "hand", "--room", "1", "--trials", "40", "--drag-trials", "8", "--jobs", "2"});
    EXPECT_EQ(HandLine(again.output, "Levels/Room_01"), line);
    const RunResult otherSeed = RunSolver({"--hand", "--room", "1", "--trials", "40", "--drag-trials", "8", "--seed", "2"});
    EXPECT_NE(HandLine(otherSeed.output, "Levels/Room_01"), line);
}

TEST_F(SolverTest, TheHandTrialRefusesAnUnknownLevelAndAMissingSolution) {
    const RunResult level = RunSolver({"--hand", "wobbly", "--room", "1"});
    EXPECT_EQ(level.exitCode, 2);
    EXPECT_NE(level.output.find("steady, hand, shaky, late"), std::string::npos) << level.output;
    const RunResult missing = RunSolver({"--hand", "--room", "1", "--solution", "/nonexistent/solution.json"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("/nonexistent/solution.json"), std::string::npos) << missing.output;
}

TEST_F(SolverTest, ARoomThatDoesNotExistIsRefusedByName) {
    const RunResult run = RunSolver({"--room", "99", "--trials", "1"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("Levels/Room_99"), std::string::npos) << run.output;
    const RunResult measured = RunSolver({"--difficulty", "--room", "99", "--trials", "1"});
    EXPECT_EQ(measured.exitCode, 1);
    EXPECT_NE(measured.output.find("Levels/Room_99"), std::string::npos) << measured.output;
    const RunResult bad = RunSolver({"--trials", "many"});
    EXPECT_EQ(bad.exitCode, 2);
}

}  // namespace
