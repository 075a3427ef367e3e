// Ghosts: the recorded path is the replay's own poses, a ghost leaves the room's play as it was, and
// the best run of a room is kept, replaced, dropped and read back as a player would expect.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ghost/GhostDirector.h"
#include "ghost/GhostPath.h"
#include "ghost/GhostRecorder.h"
#include "harness/RoomTrial.h"
#include "platform/core/Runtime.h"
#include "platform/input/InputReplayer.h"
#include "platform/input/InputScript.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/PrefStore.h"
#include "player/JellyManager.h"
#include "player/PlayerManager.h"
#include "support/CaseNames.h"
#include "support/ProcessTools.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;
using OrvekGames::GamePlay::RoomOutcome;
using OrvekGames::GamePlay::RoomTrial;
using OrvekGames::GamePlay::RoomTrialResult;
using OrvekGames::Ghost::GhostPath;
using OrvekGames::Ghost::GhostRecorder;
using OrvekGames::Ghost::GhostTake;
using TestSupport::RunGame;
using TestSupport::RunResult;

// The number is padded to two digits, so room 4 gives "/Solutions/Room_04.json". That is 23
// characters and the terminator, which the 32 bytes hold.
std::string SolutionFile(int room) {
    char name[32];
    std::snprintf(name, sizeof name, "/Solutions/Room_%02d.json", room);
    return std::string(JELLY_ASSETS_DIR) + name;
}

// A resource path, so it has no extension and no assets folder in front: room 4 gives
// "Levels/Room_04". GhostRecorder::Record gets it through the take and RoomTrial::Open directly,
// so both play the same room.
std::string RoomPath(int room) {
    char name[32];
    std::snprintf(name, sizeof name, "Levels/Room_%02d", room);
    return name;
}

// --- the path is the replay's own poses --------------------------------------------------------

// The drawn pieces of a trial's toy in the order a recording keeps them: the rig's enabled mesh
// renderers but the arm tubes.
std::vector<SceneNode*> DrawnPieces(RoomTrial& trial, std::vector<OrvekGames::Player::JellyManager*>& arms) {
    // Poses are compared by index later on, so the order of this list matters as much as its
    // contents: piece i here has to be part i of the recorded path.
    SceneNode* rig = trial.GetPlayer().Node().Find("Rig");
    arms = rig->GetComponentsInChildren<OrvekGames::Player::JellyManager>();
    std::vector<SceneNode*> pieces;
    for (MeshRenderer* renderer : rig->GetComponentsInChildren<MeshRenderer>()) {
        bool tube = false;
        // An arm's tube is recognised by its node being the one the arm's meshTransform points to.
        // Tubes are left out because the path keeps them as ring centres, which are compared
        // separately.
        for (auto* arm : arms) tube = tube || arm->meshTransform.Get() == &renderer->Node();
        // A disabled renderer or one without a mesh draws nothing. Letting one in would shift the
        // index of each piece after it.
        if (!tube && renderer->Enabled() && renderer->GetMesh()) pieces.push_back(&renderer->Node());
    }
    return pieces;
}

// The parameter is the room's number, from which both the solution file and the room's path are
// made.
class GhostPathTest : public ::testing::TestWithParam<int> {};

// Plays the same line twice, once through the recorder and once in a separate trial, and expects
// equal poses frame by frame. This holds only while a replay is fully deterministic, so it also
// fails when something makes two runs of one line differ.
TEST_P(GhostPathTest, EveryFrameOfThePathIsWhereTheReplayedToyWas) {
    const int room = GetParam();
    InputScript line;
    std::string error;
    ASSERT_TRUE(InputScript::Load(SolutionFile(room), line, error)) << error;

    RuntimeOptions options;
    options.assetsRoot = JELLY_ASSETS_DIR;
    Runtime game(options);
    GhostTake take;
    take.roomPath = RoomPath(room);
    RoomTrialResult recorded;
    // Gives the path and fills `recorded` with the result of the run it was taken from. A null
    // path means failure, with the reason in `error`.
    const std::unique_ptr<GhostPath> path = GhostRecorder::Record(game.SharedResources(), take, line, recorded, error);
    ASSERT_TRUE(path) << error;
    EXPECT_EQ(recorded.outcome, RoomOutcome::Won);

    // The same line in a trial of its own, compared frame by frame from the last frame before PLAY on.
    Runtime other(options);
    const std::unique_ptr<RoomTrial> trial = RoomTrial::Open(other, take.roomPath, error);
    ASSERT_TRUE(trial) << error;
    std::vector<OrvekGames::Player::JellyManager*> arms;
    const std::vector<SceneNode*> pieces = DrawnPieces(*trial, arms);
    // The counts are asserted, not just expected, because the loops below use indices of these
    // lists to read the path.
    ASSERT_EQ(pieces.size(), path->Parts().size());
    ASSERT_EQ(arms.size(), path->Arms().size());
    ASSERT_FALSE(pieces.empty());
    size_t compared = 0;
    // The callback sees the trial frame by frame and returns whether to go on. `compared` counts
    // the frames checked so far and also tells which recorded frame comes next.
    trial->Play(line, static_cast<int64_t>(path->Capacity()), 2, [&](const RoomTrial& played) {
        size_t frame = 0;
        const float now = played.Result().timer;
        if (now <= 0.0f) return true;  // the path keeps one frame before PLAY: the one just before it
        // Frame 0 of the path is the one before PLAY, so the first frame with a running clock is
        // compared with index 1, the next with index 2.
        frame = compared + 1;
        // The recording has ended. With a FrameCount of 100 the last frame compared is 99 and the
        // trial stops here before PoseOf is asked for frame 100.
        if (frame >= path->FrameCount()) return false;
        EXPECT_EQ(path->TimeOf(frame), now) << "frame " << frame << " is stamped with the room's clock";
        for (size_t i = 0; i < pieces.size(); ++i) {
            const GhostPath::Pose& pose = path->PoseOf(frame, i);
            // Exact equality without a tolerance: the recording has to hold the very values the
            // replay produced.
            EXPECT_EQ(pose.position, pieces[i]->Position()) << "piece " << i << " at frame " << frame;
            EXPECT_EQ(pose.rotation, pieces[i]->Rotation()) << "piece " << i << " at frame " << frame;
        }
        for (size_t a = 0; a < arms.size(); ++a) {
            // A tube's shape follows its rings, so the arms are checked by the centre of each ring
            // against the node that carries it.
            for (size_t r = 0; r < arms[a]->jellyNodes.size(); ++r) {
                EXPECT_EQ(path->RingOf(frame, a, r).centre, arms[a]->jellyNodes[r].node->Position())
                    << "arm " << a << " ring " << r << " at frame " << frame;
            }
        }
        ++compared;
        // Stops at the first frame that differs, since later frames would most likely differ too
        // and flood the output. HasFailure also counts earlier expectations, so a recording that
        // did not win ends the comparison after one frame.
        return !HasFailure();
    });
    // Guards against passing without having compared anything, for example when the clock did not
    // start.
    EXPECT_GT(compared, 60u);
    // The one added is frame 0, which is not compared. Without this check a trial that ended
    // earlier than the recording would go unnoticed.
    EXPECT_EQ(compared + 1, path->FrameCount()) << "every recorded frame after PLAY was compared";
    EXPECT_FALSE(path->Drags().empty()) << "the line's presses are kept for its marks";
}

// The generator names the cases after their room, such as Room11, instead of by their position in
// the list.
INSTANTIATE_TEST_SUITE_P(Rooms, GhostPathTest, ::testing::Values(1, 4, 11, 22),
                         [](const ::testing::TestParamInfo<int>& info) { return "Room" + std::to_string(info.param); });

// --- a ghost in the real game ---------------------------------------------------------------------

/// A fresh data folder per test, removed afterwards; the game run headless on it.
class GhostGameTest : public ::testing::Test {
protected:
    GhostGameTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep tests that run at the same time apart. In a
        // parameterised test the name contains a slash, as in ".../FewerStars", so the folder is
        // nested and needs create_directories.
        folder = fs::temp_directory_path() / ("jelly-ghosts-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
    }
    ~GhostGameTest() override { fs::remove_all(folder); }

    std::string Data() const { return (folder / "data").string(); }
    std::string Report() const { return (folder / "report.json").string(); }
    /// Plays room 1's line (or `script`) on the data folder; the run's output.
    RunResult Play(const std::string& script = SolutionFile(1), const std::vector<std::string>& extra = {}) {
        // The seed is fixed so that the physics hashes of two runs can be compared. Each run
        // writes the same report file, so whatever a test needs from it must be read before the
        // next Play.
        std::vector<std::string> args = {"--headless", "--seed", "1", "--data-dir", Data(), "--report", Report(),
                                         "--replay", script};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult run = RunGame(args);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return run;
    }
    // The hash in the last run's report: the 16 characters after the key, whose own text with
    // quotes, colon and space is also 16 long. Empty when the report has no such key.
    std::string Hash() const {
        const std::string report = TestSupport::ReadFile(Report());
        const size_t at = report.find("\"physicsHash\": \"");
        return at == std::string::npos ? "" : report.substr(at + 16, 16);
    }
    // Reads a key from the save after the game process has ended. The tests count on an empty
    // string for a key that is not there.
    std::string Key(const std::string& key) {
        PrefStore store;
        EXPECT_TRUE(store.Open(SaveFilePath(Data())));
        return store.GetString(key);
    }
    // Returns nothing because the ASSERT macros need a void function. A failed one leaves this
    // helper but not the test that called it. The flush puts the values on disk for the game
    // process started next.
    void SetKeys(const std::vector<std::pair<std::string, std::string>>& keys) {
        PrefStore store;
        ASSERT_TRUE(store.Open(SaveFilePath(Data())));
        for (const auto& [key, value] : keys) store.SetString(key, value);
        ASSERT_TRUE(store.Flush());
    }

    fs::path folder;
};

// The preference key under which room 1's best run is kept.
constexpr const char* kBestRun1 = "BestRun_1";
// Start of the line the game logs when a best run's ghost is shown; the tests look for it in the
// output.
constexpr const char* kGhostShown = "BestRunGhost: ";

TEST_F(GhostGameTest, ARoomPlaysToTheSameBitsWithItsBestRunGhostBesideIt) {
    const RunResult first = Play();
    EXPECT_EQ(first.output.find(kGhostShown), std::string::npos) << "no best run yet\n"
                                                                 << first.output;
    // Taken now because the second run overwrites the report.
    const std::string alone = Hash();
    ASSERT_FALSE(Key(kBestRun1).empty()) << "the win was kept";

    // Puts progress at room 1 again, whatever the win saved, so that the second run plays the same
    // room. The other keys stay, the best run among them.
    SetKeys({{"LevelKey", R"({"number":1,"maxStars":3})"}});
    const RunResult second = Play();
    EXPECT_NE(second.output.find(kGhostShown), std::string::npos) << second.output;
    EXPECT_EQ(Hash(), alone) << "the ghost touched the room's physics";
}

// Room 4 from the pause panel, once restarted and once with its line shown, then its line played by
// the player: the room ends in the same bits either way.
TEST_F(GhostGameTest, ARoomPlaysToTheSameBitsBesideItsShownLine) {
    constexpr float kPauseY = 1809.0f, kRestartY = 990.0f, kShowMeY = 780.0f;
    InputScript line;
    std::string error;
    ASSERT_TRUE(InputScript::Load(SolutionFile(4), line, error)) << error;
    // Writes a script that taps through the pause panel to the given button and then plays the
    // line, runs it on a fresh folder and returns the output. The two calls differ in the button
    // alone, so a different hash can only come from what that button does.
    const auto played = [&](float buttonY, const char* name) {
        InputScript script;
        // Each tap is a press and a release one frame later, so the last button is let go at frame
        // 81.
        for (const auto& [frame, y] : {std::pair<int64_t, float>{30, 560.0f}, {60, kPauseY}, {80, buttonY}}) {
            script.Add({frame, InputScriptEvent::Type::Down, {540.0f, y}, "", 0});
            script.Add({frame + 1, InputScriptEvent::Type::Up, {540.0f, y}, "", 0});
        }
        const int64_t play = RoomTrial::FirstRelease(line);
        // Events are taken by copy, since the shift below must not change `line`, which the second
        // call uses again.
        for (InputScriptEvent event : line.events) {
            // Leaves out the line's events up to its first release, its own PLAY tap. The rest
            // move by 100 frames: one at frame 50 lands at 150, and even the earliest comes after
            // the button's release at 81.
            if (event.frame <= play) continue;
            event.frame += 100;  // after the reload, its PLAY and the same wait
            script.Add(event);
        }
        const std::string file = (folder / name).string();
        EXPECT_TRUE(script.Save(file, error)) << error;
        // Without a fresh folder the best run won by the first call would add a ghost to the
        // second. The script lies beside the data folder and survives this.
        fs::remove_all(folder / "data");
        fs::create_directories(folder / "data");
        SetKeys({{"LevelKey", R"({"number":4,"maxStars":3})"}});
        return Play(file).output;
    };
    const std::string restarted = played(kRestartY, "restart.json");
    const std::string plain = Hash();
    const std::string shown = played(kShowMeY, "showme.json");
    EXPECT_EQ(restarted.find("ShowMeGhost"), std::string::npos) << restarted;
    EXPECT_NE(shown.find("ShowMeGhost is on screen"), std::string::npos) << shown;
    EXPECT_NE(TestSupport::ReadFile(Report()).find("\"outcome\": \"won\""), std::string::npos);
    EXPECT_EQ(Hash(), plain) << "the shown line touched the room's physics";
}

// A saved run is its touches and its result; only a better result replaces it.
struct Replacement {
    const char* name;
    const char* stored;  // the stored run's "stars" and "time" members
    bool replaced;
};

// WithParamInterface adds GetParam without a second Test base, which the fixture already has
// through GhostGameTest.
class BestRunReplacementTest : public GhostGameTest, public ::testing::WithParamInterface<Replacement> {};

TEST_P(BestRunReplacementTest, AWinReplacesTheSavedRunOnlyWhenItIsBetter) {
    Play();
    const std::string won = Key(kBestRun1);  // three stars in the line's time
    ASSERT_NE(won.find("\"stars\":3,\"time\":"), std::string::npos) << won;
    const size_t skin = won.find(",\"skinNumber\"");
    // Swaps the first members of the real record and keeps the rest, touches included:
    // {"stars":2,"time":1.0 followed by the won run's text from ,"skinNumber" on. The stored run
    // thus differs from the new win in its result alone.
    const std::string stored = std::string("{") + GetParam().stored + won.substr(skin);
    SetKeys({{"LevelKey", R"({"number":1,"maxStars":3})"}, {kBestRun1, stored}});

    Play();
    // The same line is won again, so a replacement gives the first record back to the letter, and
    // a kept run is the stored text unchanged.
    EXPECT_EQ(Key(kBestRun1), GetParam().replaced ? won : stored);
}

INSTANTIATE_TEST_SUITE_P(Runs, BestRunReplacementTest,
                         ::testing::Values(Replacement{"FewerStars", "\"stars\":2,\"time\":1.0", true},
                                           Replacement{"AsManyStarsSlower", "\"stars\":3,\"time\":9.5", true},
                                           Replacement{"AsManyStarsFaster", "\"stars\":3,\"time\":1.0", false},
                                           Replacement{"MoreStars", "\"stars\":4,\"time\":9.5", false}),
                         TestSupport::ByName());

TEST_F(GhostGameTest, ASavedRunThatNoLongerWinsIsDroppedWithALogLine) {
    // One short press on the start step: the toy never reaches the friend.
    SetKeys({{kBestRun1, R"({"stars":3,"time":2.0,"skinNumber":0,"aimGuide":false,"screen":[1080.0,1920.0],)"
                         R"("playTap":[540.0,560.0],"touches":[{"frame":5,"kind":0,"position":[540.0,1100.0]},)"
                         R"({"frame":6,"kind":2,"position":[540.0,1100.0]}]})"},
             {"HelpKey", R"({"aimGuideIsOn":false,"introducedRooms":[1]})"}});
    // Five frames are too few for the line to win, so no new best run can take the key's place
    // before it is checked. They also show that the saved run is judged at the start and not after
    // the room is played.
    const RunResult run = Play(SolutionFile(1), {"--frames", "5"});
    EXPECT_NE(run.output.find("no longer wins when replayed; it is dropped"), std::string::npos) << run.output;
    EXPECT_EQ(Key(kBestRun1), "");
    EXPECT_EQ(Key("HelpKey"), R"({"aimGuideIsOn":false,"introducedRooms":[1]})");
}

TEST_F(GhostGameTest, WithTheSwitchOffNoBestRunIsReplayed) {
    Play();
    // The best run from the first play is still stored, so the switch is the one reason left for
    // no ghost to appear.
    SetKeys({{"LevelKey", R"({"number":1,"maxStars":3})"}, {"GhostKey", R"({"bestRunGhostIsOn":false})"}});
    const RunResult run = Play();
    EXPECT_EQ(run.output.find(kGhostShown), std::string::npos) << run.output;
    EXPECT_FALSE(Key(kBestRun1).empty()) << "switching ghosts off forgets no run";
}

// A record that does not read gives no ghost, is left as it is, and touches no other key.
struct Damage {
    const char* name;
    const char* text;
    // The part of the log line that names the field at fault, with the touch's index where there
    // is one.
    const char* logged;
};

class DamagedBestRunTest : public GhostGameTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedBestRunTest, FallsBackToNoGhostAndLeavesTheOtherKeysAlone) {
    // Valid values for neighbouring keys, which must read back unchanged. The ghost switch is on
    // here, so a missing ghost comes from the damaged record.
    const std::vector<std::pair<std::string, std::string>> others = {
        {"HelpKey", R"({"aimGuideIsOn":true,"introducedRooms":[1]})"},
        {"GhostKey", R"({"bestRunGhostIsOn":true})"},
        {"PlayerData", R"({"coins":55,"healt":0.0,"stars":[3],"mines":0,"keys":0,"skinNumber":0,"soundIndex":0,"lastUnlockedSkin":0,"openSkins":[0]})"}};
    std::vector<std::pair<std::string, std::string>> keys = others;
    keys.emplace_back(kBestRun1, GetParam().text);
    SetKeys(keys);
    // Kept short so that the room is not won: a win could store a new best run over the damaged
    // text and change the coins.
    const RunResult run = Play(SolutionFile(1), {"--frames", "5"});
    EXPECT_NE(run.output.find("\"BestRun_1\" is damaged"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(GetParam().logged), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(kGhostShown), std::string::npos) << run.output;
    EXPECT_EQ(Key(kBestRun1), GetParam().text);
    for (const auto& [key, value] : others) EXPECT_EQ(Key(key), value) << key;
}

// Each record breaks one rule: JSON cut short, a second touch at frame 4 after one at frame 9, a
// kind of 7, an x of 5000 on a screen 1080 wide, and a screen without size.
INSTANTIATE_TEST_SUITE_P(
    Records, DamagedBestRunTest,
    ::testing::Values(Damage{"NotJson", "{\"stars\":3,", ""},
                      Damage{"TouchesOutOfOrder",
                             R"({"screen":[1080.0,1920.0],"playTap":[540.0,560.0],"touches":[{"frame":9,"kind":0,"position":[1.0,1.0]},{"frame":4,"kind":2,"position":[1.0,1.0]}]})",
                             "touches[1].frame"},
                      Damage{"UnknownKind",
                             R"({"screen":[1080.0,1920.0],"playTap":[540.0,560.0],"touches":[{"frame":9,"kind":7,"position":[1.0,1.0]}]})",
                             "touches[0].kind"},
                      Damage{"OffTheScreen",
                             R"({"screen":[1080.0,1920.0],"playTap":[540.0,560.0],"touches":[{"frame":9,"kind":0,"position":[5000.0,1.0]}]})",
                             "touches[0].position"},
                      Damage{"NoScreen", R"({"screen":[0.0,0.0],"touches":[]})", "screen"}),
    TestSupport::ByName());

// --- the switch ------------------------------------------------------------------------------------

/// Room 1 in the game scene of `runtime` with its line replayed for `frames` frames.
void PlayRoomOne(Runtime& runtime, const InputScript& line, int64_t frames) {
    // The replayer is made anew, so a call starts at the line's frame 0 and belongs right after
    // the scene is loaded. Input is queued before the frame that is to read it, and the fixed
    // frame time keeps the replay repeatable.
    InputReplayer replayer(line);
    for (int64_t frame = 0; frame < frames; ++frame) {
        replayer.QueueFrame(runtime.GetInput());
        runtime.Frame(InputScript::kDefaultFrameTime);
    }
}

// Runs the scene in this process, unlike the tests above, to reach the director and flip its
// switch in the middle of a room.
TEST(GhostSwitch, TurningBestRunGhostsOffHidesTheGhostAndSavesTheSwitch) {
    InputScript line;
    std::string error;
    ASSERT_TRUE(InputScript::Load(SolutionFile(1), line, error)) << error;
    RuntimeOptions options;
    options.assetsRoot = JELLY_ASSETS_DIR;
    std::string bestRun;
    {
        // The first runtime lives just long enough to win the room; its best run is all that
        // passes to the second one.
        Runtime first(options);
        first.Prefs().SetString("LevelKey", R"({"number":1,"maxStars":3})");
        ASSERT_TRUE(first.GetScene().Load("Scenes/Game"));
        // The 120 frames after the line's last event leave time for the win to come and be stored.
        PlayRoomOne(first, line, line.LastFrame() + 120);
        bestRun = first.Prefs().GetString("BestRun_1");
        ASSERT_FALSE(bestRun.empty()) << "the win kept no best run";
    }
    Runtime runtime(options);
    runtime.Prefs().SetString("LevelKey", R"({"number":1,"maxStars":3})");
    runtime.Prefs().SetString("BestRun_1", bestRun);
    ASSERT_TRUE(runtime.GetScene().Load("Scenes/Game"));
    // Twenty frames past the PLAY tap the room is still being played, so the ghost should be on
    // screen.
    PlayRoomOne(runtime, line, RoomTrial::FirstRelease(line) + 20);
    auto* director = runtime.GetScene().FindComponentOfType<OrvekGames::Ghost::GhostDirector>();
    ASSERT_NE(director, nullptr);
    ASSERT_NE(director->Ghost(), nullptr);
    EXPECT_EQ(director->GhostKind(), OrvekGames::Ghost::GhostDirector::Kind::BestRun);
    EXPECT_TRUE(director->Ghost()->Visible()) << "the best run plays beside the player from PLAY";

    director->SetBestRunGhost(false);
    // No frame runs between the switch and these checks: hiding the ghost and saving the key both
    // happen within the call. The ghost object itself stays, which is how it can come back below
    // without a reload.
    EXPECT_FALSE(director->Ghost()->Visible());
    EXPECT_EQ(runtime.Prefs().GetString("GhostKey"), R"({"bestRunGhostIsOn":false})");
    EXPECT_EQ(runtime.Prefs().GetString("BestRun_1"), bestRun) << "the run is kept for when ghosts come back";
    director->SetBestRunGhost(true);
    EXPECT_TRUE(director->Ghost()->Visible());
}

}  // namespace
