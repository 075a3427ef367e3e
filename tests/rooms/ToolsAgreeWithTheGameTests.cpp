// The tools and the game play a room through the same session: for every solution in the content's
// Solutions folder (whatever the rooms' authors have recorded there), the room trial's result of the
// replay equals the game's own headless --report of it, to the physics hash.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/RoomTrial.h"
#include "platform/core/Runtime.h"
#include "platform/input/InputScript.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/PrefStore.h"
#include "support/ProcessTools.h"

namespace {

namespace fs = std::filesystem;
using OrvekGames::GamePlay::RoomTrial;
using OrvekGames::GamePlay::RoomTrialResult;

constexpr int kSeed = 1;

/// The solution files ("Room_07.json") in the built content, in name order.
std::vector<std::string> SolutionNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::path(JELLY_ASSETS_DIR) / "Solutions", error)) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() == ".json" && name.rfind("Room_", 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

int RoomNumberOf(const std::string& name) { return std::atoi(name.c_str() + 5); }

/// The text after `"name": ` in a report, up to the next comma or brace.
std::string ReportField(const std::string& report, const std::string& name) {
    const size_t at = report.find("\"" + name + "\": ");
    if (at == std::string::npos) return "";
    const size_t from = at + name.size() + 4;
    std::string value = report.substr(from, report.find_first_of(",}", from) - from);
    value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
    return value;
}

std::string Hex(uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

class ToolsAgreeWithTheGame : public ::testing::TestWithParam<std::string> {
protected:
    ToolsAgreeWithTheGame() {
        folder = fs::temp_directory_path() / ("jelly-agree-" + std::to_string(::getpid()) + "-" + GetParam());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~ToolsAgreeWithTheGame() override { fs::remove_all(folder); }

    /// A save whose progress has reached `room`, so the game's plain launch plays it.
    void SaveProgressAt(int room) const {
        Engine::RuntimeOptions options;
        options.assetsRoot = JELLY_ASSETS_DIR;
        options.dataFolder = folder.string();
        Engine::Runtime runtime(options);
        runtime.Prefs().SetString("LevelKey", "{\"number\":" + std::to_string(room) + ",\"maxStars\":0}");
        ASSERT_TRUE(runtime.Prefs().Flush());
    }

    fs::path folder;
};

TEST_P(ToolsAgreeWithTheGame, TheTrialOfTheSolutionEndsAsTheGamesReportSays) {
    const std::string solution = std::string(JELLY_ASSETS_DIR) + "/Solutions/" + GetParam() + ".json";
    const int room = RoomNumberOf(GetParam());
    SaveProgressAt(room);
    if (HasFatalFailure()) return;

    const std::string reportFile = (folder / "report.json").string();
    const TestSupport::RunResult run = TestSupport::RunGame({"--headless", "--seed", std::to_string(kSeed), "--data-dir",
                                                             folder.string(), "--replay", solution, "--report", reportFile});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string report = TestSupport::ReadFile(reportFile);
    ASSERT_EQ(ReportField(report, "room"), std::to_string(room)) << "the game did not play the room\n"
                                                                 << report;
    const int64_t frames = std::stoll(ReportField(report, "frames"));

    Engine::InputScript script;
    std::string error;
    ASSERT_TRUE(Engine::InputScript::Load(solution, script, error)) << error;
    Engine::RuntimeOptions options;
    options.assetsRoot = JELLY_ASSETS_DIR;
    options.seeded = true;
    options.seed = kSeed;
    Engine::Runtime runtime(options);
    auto trial = RoomTrial::Open(runtime, "Levels/" + GetParam(), error);
    ASSERT_TRUE(trial) << error;
    // The same replay for as many frames as the game ran.
    const RoomTrialResult result = trial->Play(script, frames, frames + 1);

    EXPECT_EQ(RoomTrialResult::OutcomeName(result.outcome), ReportField(report, "outcome")) << report;
    EXPECT_EQ(std::to_string(result.stars), ReportField(report, "stars")) << report;
    EXPECT_EQ(std::to_string(result.maxStars), ReportField(report, "maxStars")) << report;
    EXPECT_EQ(std::to_string(result.coins), ReportField(report, "coins")) << report;
    EXPECT_EQ(std::to_string(result.killedEnemies), ReportField(report, "killedEnemies")) << report;
    EXPECT_EQ(std::to_string(result.gameTime), ReportField(report, "gameTime")) << report;
    EXPECT_EQ(Hex(runtime.Physics().StateHash()), ReportField(report, "physicsHash")) << report;
}

INSTANTIATE_TEST_SUITE_P(Solutions, ToolsAgreeWithTheGame, ::testing::ValuesIn(SolutionNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
