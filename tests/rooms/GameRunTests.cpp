// The real game run headless, as tests and tools drive it: the --report file, and the whole road of
// room 1 from a fresh data folder (solution replayed, the victory screen's button pressed, progress,
// coins, best stars and the analytics journal saved, the next run starting room 2).

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "config/GameConfig.h"
#include "config/GamePlayConfig.h"
#include "config/PlayerProfileConfig.h"
#include "data/PlayerData.h"
#include "platform/core/Runtime.h"
#include "platform/input/InputScript.h"
#include "platform/reflect/Resources.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/RecordJson.h"
#include "support/ProcessTools.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;
using TestSupport::ReadFile;
using TestSupport::RunGame;
using TestSupport::RunResult;

const std::string kSolution1 = std::string(JELLY_ASSETS_DIR) + "/Solutions/Room_01.json";
constexpr float kContinueX = 540.0f;  // the victory screen's continue button on a 1080x1920 screen
constexpr float kContinueY = 435.0f;
constexpr int64_t kContinueAfterWin = 390;  // frames: the tally has finished by then

/// A fresh folder per test, removed afterwards.
class GameRunTest : public ::testing::Test {
protected:
    GameRunTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / ("jelly-rooms-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
    }
    ~GameRunTest() override { fs::remove_all(folder); }

    std::string Data() const { return (folder / "data").string(); }
    std::string File(const char* name) const { return (folder / name).string(); }
    /// Runs the game headless on the fresh data folder and returns its report.
    std::string RunWithReport(std::vector<std::string> extra, const char* reportName = "report.json") {
        std::vector<std::string> args = {"--headless", "--seed", "1", "--data-dir", Data(), "--report", File(reportName)};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult run = RunGame(args);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return ReadFile(File(reportName));
    }

    fs::path folder;
};

/// A room's solution (room 1's unless told) followed by a tap on the victory screen's continue button,
/// written to `file`; `wonReport` is the report of the solution alone. Returns the tap's frame (0 when
/// it failed).
int64_t WriteContinueScript(const std::string& wonReport, const std::string& file,
                            const std::string& solution = kSolution1) {
    InputScript script;
    std::string error;
    if (!InputScript::Load(solution, script, error)) return 0;
    const size_t endAt = wonReport.find("\"frames\": ");
    if (endAt == std::string::npos) return 0;
    const int64_t winFrame = std::stoll(wonReport.substr(endAt + 10)) - 180;
    const int64_t tap = winFrame + kContinueAfterWin;
    script.Add({tap, InputScriptEvent::Type::Down, {kContinueX, kContinueY}, "", 0});
    script.Add({tap + 1, InputScriptEvent::Type::Up, {kContinueX, kContinueY}, "", 0});
    return script.Save(file, error) ? tap : 0;
}

/// The game scene places the character: without it no room can be played.
bool GameSceneHasTheCharacter() {
    return ReadFile(std::string(JELLY_SOURCE_DIR) + "/assets/Scenes/Game.json").find("Characters/Player") != std::string::npos;
}

TEST_F(GameRunTest, AReportTellsTheRoomAndItsStateAfterTheFramesAsked) {
    const std::string report = RunWithReport({"--frames", "90"});
    EXPECT_NE(report.find("\"room\": 1,"), std::string::npos) << report;
    EXPECT_NE(report.find("\"outcome\": \"running\""), std::string::npos) << report;
    EXPECT_NE(report.find("\"maxStars\": 3,"), std::string::npos) << report;
    EXPECT_NE(report.find("\"stars\": 0,"), std::string::npos) << report;
    EXPECT_NE(report.find("\"coins\": 0,"), std::string::npos) << report;
    EXPECT_NE(report.find("\"frames\": 90,"), std::string::npos) << report;
    EXPECT_NE(report.find("\"physicsHash\": \""), std::string::npos) << report;
    EXPECT_NE(report.find("\"timer\": 0.0000"), std::string::npos) << "nobody pressed PLAY: the clock has not started " << report;
}

TEST_F(GameRunTest, AReportNeedsAHeadlessRunAndAWritablePlace) {
    RunResult run = RunGame({"--frames", "3", "--data-dir", Data(), "--report", File("r.json")});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("--report"), std::string::npos) << run.output;
    run = RunGame({"--headless", "--frames", "3", "--data-dir", Data(), "--report", File("no/such/folder/r.json")});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("no/such/folder/r.json"), std::string::npos) << run.output;
    run = RunGame({"--headless", "--report"});
    EXPECT_EQ(run.exitCode, 2) << run.output;
}

TEST_F(GameRunTest, ReplayingRoomOnesSolutionWinsItAndStopsSoonAfterTheSameWayTwice) {
    if (!GameSceneHasTheCharacter()) GTEST_SKIP() << "Scenes/Game does not place Characters/Player yet";
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Load(kSolution1, script, error)) << error;
    const std::string first = RunWithReport({"--replay", kSolution1}, "first.json");
    EXPECT_NE(first.find("\"room\": 1,"), std::string::npos) << first;
    EXPECT_NE(first.find("\"outcome\": \"won\""), std::string::npos) << first;
    EXPECT_NE(first.find("\"stars\": 3,"), std::string::npos) << first;
    EXPECT_NE(first.find("\"health\": 3.0000"), std::string::npos) << first;
    // It stops a few seconds after the win, well before the replay's usual tail.
    const size_t at = first.find("\"frames\": ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_LT(std::stoll(first.substr(at + 10)), script.LastFrame() + 600);

    fs::remove_all(folder / "data");
    fs::create_directories(folder / "data");
    const std::string second = RunWithReport({"--replay", kSolution1}, "second.json");
    EXPECT_EQ(first, second) << "the physics hash too: every body bit for bit";
}

TEST_F(GameRunTest, WinningRoomOneFromAFreshInstallSavesTheRoadAndTheNextRunStartsRoomTwo) {
    if (!GameSceneHasTheCharacter()) GTEST_SKIP() << "Scenes/Game does not place Characters/Player yet";
    const std::string won = RunWithReport({"--replay", kSolution1}, "won.json");
    ASSERT_NE(won.find("\"outcome\": \"won\""), std::string::npos) << won;
    const size_t coinsAt = won.find("\"coins\": ");
    ASSERT_NE(coinsAt, std::string::npos);
    const int roomCoins = std::stoi(won.substr(coinsAt + 9));
    EXPECT_GT(roomCoins, 0);

    // The same play on a fresh install, then the victory screen's continue button.
    fs::remove_all(folder / "data");
    fs::create_directories(folder / "data");
    std::string error;
    const int64_t tap = WriteContinueScript(won, File("continue.json"));
    ASSERT_GT(tap, 0);
    const std::string moved = RunWithReport({"--replay", File("continue.json"), "--frames", std::to_string(tap + 30)});
    EXPECT_NE(moved.find("\"room\": 2,"), std::string::npos) << "the scene reloaded with room 2\n"
                                                             << moved;

    RuntimeOptions options;
    options.assetsRoot = JELLY_ASSETS_DIR;
    Runtime assets(options);
    auto gameConfig = assets.GetResources().Load<OrvekGames::GameConfig>("Configs/GameConfig", &error);
    ASSERT_TRUE(gameConfig) << error;
    PrefStore store;
    ASSERT_TRUE(store.Open(SaveFilePath(Data())));
    EXPECT_EQ(store.GetString("LevelKey"),
              "{\"number\":2,\"maxStars\":" + std::to_string(gameConfig->GetStars(1)) + "}");
    const std::string profile = store.GetString("PlayerData");
    const int startCoins = gameConfig->GetPlayerProfileConfig().GetStartCoins();
    EXPECT_NE(profile.find("\"coins\":" + std::to_string(startCoins + roomCoins) + ","), std::string::npos) << profile;
    EXPECT_NE(profile.find("\"stars\":[3]"), std::string::npos) << profile;

    const std::string journal = ReadFile(folder / "data" / "pipkit-events.jsonl");
    EXPECT_NE(journal.find("\"event\":\"OnGameStarted\",\"levelNumber\":\"01\""), std::string::npos) << journal;
    EXPECT_NE(journal.find("\"event\":\"OnGameFinished\",\"isUserCompleteLevel\":true"), std::string::npos) << journal;

    const std::string next = RunWithReport({"--frames", "5"}, "next.json");
    EXPECT_NE(next.find("\"room\": 2,"), std::string::npos) << next;
    EXPECT_NE(next.find("\"outcome\": \"running\""), std::string::npos) << next;
}

/// The saved progress of a data folder, read back as the game wrote it.
std::string Saved(const std::string& dataFolder, const std::string& key) {
    PrefStore store;
    return store.Open(SaveFilePath(dataFolder)) ? store.GetString(key) : std::string();
}

/// The text of the HUD's mines counter in a --dump-ui file.
std::string MinesCounterText(const std::string& dump) {
    const std::string path = "\"Game/UI/Hud/Panel/Content/Mines/MineText\"";
    const size_t at = dump.find(path);
    if (at == std::string::npos) return "(no counter)";
    const size_t text = dump.find("\"text\": \"", at);
    if (text == std::string::npos) return "(no text)";
    const size_t from = text + 9;
    return dump.substr(from, dump.find('"', from) - from);
}

class BombRoomRunTest : public GameRunTest {
protected:
    BombRoomRunTest() {
        // A fresh install whose progress has reached room 3, the room that teaches the mine.
        PrefStore store;
        EXPECT_TRUE(store.Open(SaveFilePath(Data())));
        store.SetString("LevelKey", "{\"number\":3,\"maxStars\":3}");
        EXPECT_TRUE(store.Flush());
    }
    static constexpr int64_t kCarryingFrame = 60;  // the script takes the mine at 40 and sets it after 69
    const std::string solution = std::string(JELLY_ASSETS_DIR) + "/Solutions/Room_03.json";
};

TEST_F(BombRoomRunTest, TheHudCountsTheCarriedMineAndDropsItWhenTheMineIsSet) {
    const std::string carrying =
        RunWithReport({"--replay", solution, "--frames", std::to_string(kCarryingFrame), "--dump-ui", File("carrying.json")});
    EXPECT_NE(carrying.find("\"room\": 3,"), std::string::npos) << carrying;
    EXPECT_EQ(MinesCounterText(ReadFile(File("carrying.json"))), "1");
    const std::string won = RunWithReport({"--replay", solution, "--dump-ui", File("won.json")}, "won.json.report");
    EXPECT_NE(won.find("\"outcome\": \"won\""), std::string::npos) << won;
    EXPECT_EQ(MinesCounterText(ReadFile(File("won.json"))), "0");
}

TEST_F(BombRoomRunTest, WinningRoomThreeFromAFreshInstallCompletesTheBombStepAndSavesIt) {
    EXPECT_EQ(Saved(Data(), "TutorialState"), "");
    const std::string won = RunWithReport({"--replay", solution});
    EXPECT_NE(won.find("\"outcome\": \"won\""), std::string::npos) << won;
    // The target step belongs to room 1 and is still to come; the bomb step is done.
    EXPECT_EQ(Saved(Data(), "TutorialState"), "{\"groupIndex\":0,\"tutorialIndices\":[1]}");
}

TEST_F(GameRunTest, WinningRoomOneCompletesTheTargetStepAndSavesIt) {
    const std::string won = RunWithReport({"--replay", kSolution1});
    EXPECT_NE(won.find("\"outcome\": \"won\""), std::string::npos) << won;
    EXPECT_EQ(Saved(Data(), "TutorialState"), "{\"groupIndex\":0,\"tutorialIndices\":[0]}");
}

/// The whole game on room 11, whose solution wears the nook's guard down and leaves the other enemy.
class EnemyRoomRunTest : public GameRunTest {
protected:
    EnemyRoomRunTest() {
        PrefStore store;
        EXPECT_TRUE(store.Open(SaveFilePath(Data())));
        store.SetString("LevelKey", "{\"number\":11,\"maxStars\":3}");
        EXPECT_TRUE(store.Flush());
    }
};

/// The integer after `"name": ` in a report.
int ReportNumber(const std::string& report, const std::string& name) {
    const size_t at = report.find("\"" + name + "\": ");
    return at == std::string::npos ? -1 : std::stoi(report.substr(at + name.size() + 4));
}

TEST_F(EnemyRoomRunTest, TheReportAndTheSavedCoinsCountTheOneEnemyKilled) {
    const std::string won = RunWithReport({"--replay", std::string(JELLY_ASSETS_DIR) + "/Solutions/Room_11.json"});
    EXPECT_NE(won.find("\"room\": 11,"), std::string::npos) << won;
    EXPECT_NE(won.find("\"outcome\": \"won\""), std::string::npos) << won;
    EXPECT_EQ(ReportNumber(won, "killedEnemies"), 1) << won;

    Engine::RuntimeOptions options;
    options.assetsRoot = JELLY_ASSETS_DIR;
    Engine::Runtime assets(options);
    std::string error;
    auto gameConfig = assets.GetResources().Load<OrvekGames::GameConfig>("Configs/GameConfig", &error);
    ASSERT_TRUE(gameConfig) << error;
    const OrvekGames::GamePlayConfig& rewards = gameConfig->GetGamePlayConfig();
    const int gameTime = ReportNumber(won, "gameTime");
    ASSERT_GT(gameTime, 0) << won;
    const int roomCoins = rewards.GetCoinsForLevelPass() + rewards.GetCoinsForEnemy() + 1000 / gameTime;
    EXPECT_EQ(ReportNumber(won, "coins"), roomCoins) << won;
    const int startCoins = gameConfig->GetPlayerProfileConfig().GetStartCoins();
    const std::string profile = Saved(Data(), "PlayerData");
    EXPECT_NE(profile.find("\"coins\":" + std::to_string(startCoins + roomCoins) + ","), std::string::npos) << profile;
}

/// What a save holds that must never go back: the coins (nothing in these runs spends any) and the
/// best stars of each room.
struct Progress {
    int coins = 0;
    std::vector<int32_t> stars;
};

/// Checks the save file the way SQLite itself does, rolling back a transaction a kill cut short.
std::string IntegrityOf(const std::string& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot be opened";
    }
    std::string result = "no answer";
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK && sqlite3_step(check) == SQLITE_ROW) {
        result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    }
    sqlite3_finalize(check);
    sqlite3_close(db);
    return result;
}

TEST_F(GameRunTest, KilledAtRandomMomentsOfAWonRoomTheSaveStaysWholeAndProgressNeverGoesBack) {
    if (!GameSceneHasTheCharacter()) GTEST_SKIP() << "Scenes/Game does not place Characters/Player yet";
    const auto started = std::chrono::steady_clock::now();
    const std::string won = RunWithReport({"--replay", kSolution1}, "won.json");
    const auto wholeRun = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    const int64_t tap = WriteContinueScript(won, File("continue.json"));
    ASSERT_GT(tap, 0) << won;
    fs::remove_all(folder / "data");
    fs::create_directories(folder / "data");
    const std::string save = SaveFilePath(Data());

    // Kill moments spread over a whole run (as long as the one above, a little more for the continue),
    // whatever this machine's or this build's speed.
    std::mt19937 random(20261224);
    std::uniform_int_distribution<int> killAfterMs(0, static_cast<int>(wholeRun.count() * 13 / 10));
    Progress before;
    int killed = 0;
    for (int round = 0; round < 30; ++round) {
        TestSupport::ChildProcess game;
        ASSERT_TRUE(game.Start({JELLY_EXE, "--headless", "--seed", "1", "--data-dir", Data(), "--replay",
                                File("continue.json"), "--frames", std::to_string(tap + 30)},
                               {}, File("game.log")));
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
        if (game.Running()) {
            kill(game.Pid(), SIGKILL);
            ++killed;
        }
        game.WaitForExit(TestSupport::kNoLimit);
        if (!fs::exists(save)) continue;  // killed before the first flush
        ASSERT_EQ(IntegrityOf(save), "ok") << "round " << round;
        PrefStore store;
        ASSERT_TRUE(store.Open(save)) << "round " << round;
        Progress now;
        OrvekGames::Data::PlayerData profile;
        if (store.HasKey("PlayerData")) {
            ASSERT_TRUE(RecordJson::Read(store.GetString("PlayerData"), profile)) << "round " << round;
            now = {profile.coins, profile.stars};
        }
        EXPECT_GE(now.coins, before.coins) << "round " << round;
        ASSERT_GE(now.stars.size(), before.stars.size()) << "round " << round;
        for (size_t i = 0; i < before.stars.size(); ++i) EXPECT_GE(now.stars[i], before.stars[i]) << "round " << round;
        before = now;
    }
    EXPECT_GT(killed, 0) << "no run was cut short";
    EXPECT_FALSE(before.stars.empty()) << "no run got as far as saving the win";
}

std::string SolutionOf(int room) {
    char name[40];
    std::snprintf(name, sizeof name, "/Solutions/Room_%02d.json", room);
    return std::string(JELLY_ASSETS_DIR) + name;
}

/// The coins and best stars saved in a data folder (none when there is no profile or it does not read).
Progress SavedProgress(const std::string& dataFolder) {
    OrvekGames::Data::PlayerData profile;
    if (!RecordJson::Read(Saved(dataFolder, "PlayerData"), profile)) return {};
    return {profile.coins, profile.stars};
}

// The whole game from a fresh install, as a player goes through it: every room's solution in the
// order the game hands them out, each win followed by the victory screen's continue tap. Each room is
// first played alone on a copy of the save, for its win frame and the coins its report gives.
TEST_F(GameRunTest, EveryRoomWonInTurnBringsProgressBackToRoomOneWithAllItsStarsAndCoins) {
    if (!GameSceneHasTheCharacter()) GTEST_SKIP() << "Scenes/Game does not place Characters/Player yet";
    RuntimeOptions options;
    options.assetsRoot = JELLY_ASSETS_DIR;
    Runtime assets(options);
    std::string error;
    auto gameConfig = assets.GetResources().Load<OrvekGames::GameConfig>("Configs/GameConfig", &error);
    ASSERT_TRUE(gameConfig) << error;
    const int rooms = gameConfig->GetMaxLevels();
    ASSERT_GE(rooms, 2);

    int coins = gameConfig->GetPlayerProfileConfig().GetStartCoins();
    std::string fewerStars;  // the rooms whose solution leaves a star behind, with what the save keeps
    const fs::path copy = folder / "copy";
    for (int room = 1; room <= rooms; ++room) {
        SCOPED_TRACE("room " + std::to_string(room));
        fs::remove_all(copy);
        fs::copy(folder / "data", copy, fs::copy_options::recursive);
        const RunResult alone = RunGame({"--headless", "--seed", "1", "--data-dir", copy.string(), "--replay",
                                         SolutionOf(room), "--report", File("won.json")});
        ASSERT_EQ(alone.exitCode, 0) << alone.output;
        const std::string won = ReadFile(File("won.json"));
        ASSERT_EQ(ReportNumber(won, "room"), room) << "progress is not at this room: " << won;
        ASSERT_NE(won.find("\"outcome\": \"won\""), std::string::npos) << won;
        const int stars = ReportNumber(won, "stars");
        coins += ReportNumber(won, "coins");

        const int64_t tap = WriteContinueScript(won, File("continue.json"), SolutionOf(room));
        ASSERT_GT(tap, 0) << won;
        const std::string moved =
            RunWithReport({"--replay", File("continue.json"), "--frames", std::to_string(tap + 30)}, "moved.json");
        ASSERT_EQ(ReportNumber(moved, "room"), room == rooms ? 1 : room + 1)
            << "Continue loads the next room\n"
            << moved;
        const Progress saved = SavedProgress(Data());
        EXPECT_EQ(saved.coins, coins) << "the win on the real save paid what the report said";
        ASSERT_EQ(saved.stars.size(), static_cast<size_t>(room));
        EXPECT_EQ(saved.stars.back(), stars)
            << "the save keeps the stars taken by the win, as the report does";
        if (saved.stars.back() != 3) {
            fewerStars += " " + std::to_string(room) + " (" + std::to_string(saved.stars.back()) + " kept)";
        }
    }

    EXPECT_EQ(Saved(Data(), "LevelKey"), "{\"number\":1,\"maxStars\":" + std::to_string(gameConfig->GetStars(0)) + "}")
        << "after the last room progress starts over";
    const std::string saved = Saved(Data(), "PlayerData");
    std::string threes;
    for (int room = 1; room <= rooms; ++room) threes += room == 1 ? "3" : ",3";
    EXPECT_NE(saved.find("\"stars\":[" + threes + "]"), std::string::npos)
        << "rooms whose solution took fewer stars:" << fewerStars << "\n"
        << saved;
    EXPECT_NE(saved.find("\"coins\":" + std::to_string(coins) + ","), std::string::npos) << saved;
}

}  // namespace
