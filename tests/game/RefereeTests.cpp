/*
 * Plays a room through the referee in a live scene and checks what comes out: win, loss, destroyed
 * enemies, stars and whole seconds of play. The fixture builds the room and the referee switched
 * off, turns them on once complete, and writes each outcome it hears of into one list of strings.
 * A test starts the room, raises an event by hand on the player body or an enemy, and calls
 * RaiseOutcomes before it looks at the list. The clock tests press play and run frames instead.
 * The parameterised suites run on the same fixture with a table of cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GamePlayManager.h"
#include "data/GloobDataManager.h"
#include "data/PlayerData.h"
#include "gameplay/EnemyManager.h"
#include "gameplay/FriendManager.h"
#include "gameplay/LevelManager.h"
#include "platform/core/Runtime.h"
#include "platform/scene/Scene.h"
#include "player/PlayerManager.h"

namespace OrvekGames::GamePlay {
namespace {

// A room with two enemies (one on a switched-off node), a friend, a player body and the referee.
class RefereeTest : public ::testing::Test {
protected:
    RefereeTest() {
        Engine::Scene& scene = runtime.GetScene();
        player = &scene.CreateNode("Player").AddComponent<Player::PlayerManager>();
        dataManager = &scene.CreateNode("Data").AddComponent<Data::GloobDataManager>();

        // A room is built whole and then switched on, as a template instance is.
        Engine::SceneNode& roomNode = scene.CreateNode("Room");
        roomNode.SetActive(false);
        room = &roomNode.AddComponent<LevelManager>();
        activeEnemy = &scene.CreateNode("Enemy", &roomNode).AddComponent<EnemyManager>();
        Engine::SceneNode& sleeping = scene.CreateNode("Sleeping", &roomNode);
        sleeping.SetActive(false);
        inactiveEnemy = &sleeping.AddComponent<EnemyManager>();
        friendOfRoom = &scene.CreateNode("Friend", &roomNode).AddComponent<FriendManager>();
        roomNode.SetActive(true);

        // The referee subscribes to its player body on creation, so the field is set before that.
        Engine::SceneNode& refereeNode = scene.CreateNode("Referee");
        refereeNode.SetActive(false);
        referee = &refereeNode.AddComponent<GamePlayManager>();
        referee->playerManager = player;
        refereeNode.SetActive(true);

        referee->OnPlayerLose().Subscribe([this](Player::PlayerManager&) { reports.push_back("lose"); });
        referee->OnLevelPassed().Subscribe([this](LevelManager&) { reports.push_back("win"); });
        referee->OnEnemyDestroyed().Subscribe([this](EnemyManager&) { reports.push_back("enemy"); });
    }

    // Init takes the room and the profile first, then StartGame begins the run. The clock still
    // stands after this and waits for PressPlay, so a test can spend frames on the start screen in
    // between.
    void StartRoom() {
        referee->Init(*room, profile);
        referee->StartGame(profile, *dataManager, *room);
    }
    void PressPlay() { referee->StartControll(); }
    // The first argument counts frames, so the time run is frames times frameTime: 30 frames of
    // 0.1 s make three seconds.
    void RunSeconds(int frames, double frameTime) {
        for (int i = 0; i < frames; ++i) runtime.Frame(frameTime);
    }

    Engine::Runtime runtime;
    Data::PlayerData profile;
    // The scene inside runtime holds these components; the pointers only refer to them and are
    // filled in by the constructor.
    Player::PlayerManager* player = nullptr;
    Data::GloobDataManager* dataManager = nullptr;
    LevelManager* room = nullptr;
    EnemyManager* activeEnemy = nullptr;
    EnemyManager* inactiveEnemy = nullptr;
    FriendManager* friendOfRoom = nullptr;
    GamePlayManager* referee = nullptr;
    // Outcomes in the order they were reported. Comparing the whole vector also catches a report
    // that comes twice or one that should not come.
    std::vector<std::string> reports;
};

// The first result is marked with stars and a win, so a start that reused it would carry them
// over. It stays held while the second is made, which lets the two addresses be compared. The
// player's health must come from the profile, here 4.
TEST_F(RefereeTest, StartGameGivesAFreshResultAndRunsThePlayerBody) {
    profile.healt = 4.0f;
    StartRoom();
    const auto first = referee->GetLevelResult();
    first->stars = 2;
    first->win = true;
    StartRoom();
    const auto second = referee->GetLevelResult();
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(second->stars, 0);
    EXPECT_FALSE(second->win);
    EXPECT_EQ(second->gameTime, 0);
    EXPECT_FALSE(referee->IsGameEnded());
    EXPECT_EQ(player->GetHealth(), 4.0f);
}

// The game flow stops the room inside its handler of the first outcome; the second is then not reported.
struct OutcomeOrder {
    const char* name;
    // True raises loss, win, loss; false raises win, loss, win. Repeating the first outcome shows
    // that it is not reported a second time either.
    bool loseFirst;
};

class FirstOutcomeTest : public RefereeTest, public ::testing::WithParamInterface<OutcomeOrder> {};

TEST_P(FirstOutcomeTest, OnlyTheFirstOfWinAndLossIsReported) {
    StartRoom();
    // The fixture's handlers stay subscribed beside these, so the first outcome still reaches the
    // list although StopGame ends the room from inside the call.
    referee->OnPlayerLose().Subscribe([this](Player::PlayerManager&) { referee->StopGame(); });
    referee->OnLevelPassed().Subscribe([this](LevelManager&) { referee->StopGame(); });
    if (GetParam().loseFirst) {
        player->OnDestroyed.Raise();
        referee->RaiseOutcomes();
        player->OnHitFriend.Raise(*friendOfRoom);
        referee->RaiseOutcomes();
        player->OnDestroyed.Raise();
        referee->RaiseOutcomes();
        EXPECT_EQ(reports, std::vector<std::string>{"lose"});
    } else {
        player->OnHitFriend.Raise(*friendOfRoom);
        referee->RaiseOutcomes();
        player->OnDestroyed.Raise();
        referee->RaiseOutcomes();
        player->OnHitFriend.Raise(*friendOfRoom);
        referee->RaiseOutcomes();
        EXPECT_EQ(reports, std::vector<std::string>{"win"});
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, FirstOutcomeTest,
                         ::testing::Values(OutcomeOrder{"LossThenWin", true}, OutcomeOrder{"WinThenLoss", false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// No handler stops the room here, so both outcomes of one room come through, and each must hand
// over the very object it concerns.
TEST_F(RefereeTest, TheWinCarriesTheRoomAndTheLossThePlayerBody) {
    StartRoom();
    LevelManager* passed = nullptr;
    Player::PlayerManager* lost = nullptr;
    referee->OnLevelPassed().Subscribe([&](LevelManager& r) { passed = &r; });
    referee->OnPlayerLose().Subscribe([&](Player::PlayerManager& p) { lost = &p; });
    player->OnHitFriend.Raise(*friendOfRoom);
    referee->RaiseOutcomes();
    player->OnDestroyed.Raise();
    referee->RaiseOutcomes();
    EXPECT_EQ(passed, room);
    EXPECT_EQ(lost, player);
}

TEST_F(RefereeTest, EnemiesOnActiveNodesAreWatchedEvenAfterTheRoomEnded) {
    StartRoom();
    // One of the room's two enemies is on the list, because the node of the other is off when the
    // room starts.
    ASSERT_EQ(referee->GetEnemyManagers().size(), 1u);
    EXPECT_EQ(referee->GetEnemyManagers()[0].Get(), activeEnemy);
    referee->StopGame();
    activeEnemy->OnDestroyed.Raise();
    referee->RaiseOutcomes();
    EXPECT_EQ(reports, std::vector<std::string>{"enemy"});
}

// The watched enemies are settled at the start of the room: switching the node on later does not
// add its enemy.
TEST_F(RefereeTest, AnEnemyInactiveAtTheStartIsNotWatchedWhenItWakesUp) {
    StartRoom();
    inactiveEnemy->Node().SetActive(true);
    inactiveEnemy->OnDestroyed.Raise();
    referee->RaiseOutcomes();
    EXPECT_TRUE(reports.empty());
}

// A second start must not leave two subscriptions on one enemy, or its single destruction would be
// reported twice.
TEST_F(RefereeTest, AStartedAgainRoomWatchesEachEnemyOnce) {
    StartRoom();
    StartRoom();
    activeEnemy->OnDestroyed.Raise();
    referee->RaiseOutcomes();
    EXPECT_EQ(reports, std::vector<std::string>{"enemy"});
}

TEST_F(RefereeTest, StarsCountAndRefreshTheProfileAlsoAfterTheEnd) {
    StartRoom();
    int updates = 0;
    // Subscribed after the room has started, so only the updates of the stars are counted. Each of
    // the two stars must bring one update, and neither may ask for a save.
    profile.OnPlayerDataUpdated.Subscribe([&](Data::PlayerData&, bool save) {
        EXPECT_FALSE(save);
        ++updates;
    });
    player->OnAddStar.Raise();
    referee->RaiseOutcomes();
    referee->StopGame();
    player->OnAddStar.Raise();
    referee->RaiseOutcomes();
    EXPECT_EQ(referee->GetLevelResult()->stars, 2);
    EXPECT_EQ(updates, 2);
}

struct ClockCase {
    const char* name;
    int frames;
    double frameTime;
    // The seconds expected, cut down and not rounded to the nearest: 59.9 s counts as 59.
    int32_t gameTime;
};

class RoomClockTest : public RefereeTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(RoomClockTest, GameTimeIsTheWholeSecondsSincePlayWasPressed) {
    RunSeconds(30, 0.1);  // time before the room loads does not count
    StartRoom();
    RunSeconds(200, 0.1);  // nor the time on the start screen
    EXPECT_FALSE(referee->IsClockRunning());
    PressPlay();
    RunSeconds(GetParam().frames, GetParam().frameTime);
    referee->StopGame();
    EXPECT_EQ(referee->GetLevelResult()->gameTime, GetParam().gameTime);
    EXPECT_TRUE(referee->IsGameEnded());
}

// Ten frames of 0.1 s before the pause and five after it give 1.0 + 0.5 = 1.5 s, while the hundred
// frames at time scale zero add nothing. The result keeps the whole part, 1.
TEST_F(RefereeTest, ThePausedGameAndTheEndedRoomAddNoTime) {
    StartRoom();
    PressPlay();
    RunSeconds(10, 0.1);
    runtime.MutableClock().SetTimeScale(0.0f);
    RunSeconds(100, 0.1);
    runtime.MutableClock().SetTimeScale(1.0f);
    RunSeconds(5, 0.1);
    EXPECT_NEAR(referee->GetTimer(), 1.5f, 1e-3f);
    referee->StopGame();
    RunSeconds(30, 0.1);
    EXPECT_EQ(referee->GetLevelResult()->gameTime, 1);
    EXPECT_NEAR(referee->GetTimer(), 1.5f, 1e-3f) << "the clock stopped with the room";
    PressPlay();
    EXPECT_NEAR(referee->GetTimer(), 1.5f, 1e-3f) << "an ended room's clock does not start again";
}

// The last case runs 4230 frames of 1/60 s, which is 70.5 s. The spare half second keeps the
// rounding of thousands of small steps from tipping the sum below 70.
INSTANTIATE_TEST_SUITE_P(Times, RoomClockTest,
                         ::testing::Values(ClockCase{"WithinTheFirstSecond", 9, 0.1, 0},
                                           ClockCase{"FiftyNinePointNine", 599, 0.1, 59},
                                           ClockCase{"SeventySecondsAtSixtyFps", 4200 + 30, 1.0 / 60.0, 70}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The hidden friend is created first but its node is off, so the search must pass it over and
// reach the one two levels down. The friends exist before the root is switched on. The fixture's
// room keeps its own friend, so neither room picks up the other's.
TEST_F(RefereeTest, TheRoomRootFindsItsFirstActiveFriendOnCreation) {
    Engine::Scene& scene = runtime.GetScene();
    Engine::SceneNode& root = scene.CreateNode("Other");
    root.SetActive(false);
    Engine::SceneNode& hidden = scene.CreateNode("Hidden", &root);
    hidden.SetActive(false);
    hidden.AddComponent<FriendManager>();
    Engine::SceneNode& deep = scene.CreateNode("Deep", &scene.CreateNode("Branch", &root));
    FriendManager& reachable = deep.AddComponent<FriendManager>();
    LevelManager& other = root.AddComponent<LevelManager>();
    root.SetActive(true);
    EXPECT_EQ(other.GetFriendManager(), &reachable);
    EXPECT_EQ(room->GetFriendManager(), friendOfRoom);
}

}  // namespace
}  // namespace OrvekGames::GamePlay
