/*
 * Drives a complete game scene from launch to reload and checks what it leaves in the preference
 * store, on the recorded screens, in the sounds and in the log. A test that needs saved records
 * calls Prepare, writes them to Prefs and then calls Boot, because start-up reads them; a test
 * that starts from nothing calls Boot alone. Signals raised on the UI or the player stand in for
 * touches and triggers, outcomes of a room wait for the referee's drain, and a reload takes effect
 * in the next frame. Screens, profile and settings belong to the scene, so they are fetched again
 * through the accessors after each reload, while the preference store lives on with the runtime.
 */
#include <stdlib.h>

#include <regex>
#include <string>
#include <vector>

#include "GameFlowFixture.h"
#include "core/ManagersContainer.h"
#include "core/RoomSession.h"
#include "data/NextLoad.h"
#include "data/SavedDataReset.h"
#include "gameplay/ButtonManager.h"
#include "gameplay/EnemyManager.h"
#include "gameplay/FriendManager.h"
#include "gameplay/MineManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Device.h"
#include "platform/scene/Scene.h"
#include "platform/storage/PrefStore.h"
#include "player/PlayerManager.h"

namespace OrvekGames::Testing {
namespace {

using Engine::LogLevel;

// The 100 starting coins plus 50 for the win and the full bonus of 1000 give 1150, and a win
// without stars still appends a 0 for room 1. The text is compared whole, so field order and
// number format count too.
const char* kFreshProfileAfterRoom1 =
    R"({"coins":1150,"healt":3.0,"stars":[0],"mines":0,"keys":0,"skinNumber":0,"soundIndex":0,)"
    R"("lastUnlockedSkin":0,"openSkins":[0]})";

// --- start-up

TEST_F(GameFlowTest, AFreshInstallationStartsRoomOneWithEveryDefault) {
    Boot();
    EXPECT_EQ(Runtime().TargetFrameRate(), 60);
    EXPECT_EQ(RoomNumber(), 1);
    EXPECT_EQ(UI().initNumber, 1);
    EXPECT_EQ(Profile().coins, 100);
    EXPECT_EQ(Profile().healt, 3.0f) << "the health of skin 0";
    EXPECT_TRUE(Profile().stars.empty());
    EXPECT_TRUE(Settings().musicIsOn);
    EXPECT_EQ(Settings().countryName, "United States");
    EXPECT_EQ(Tutorial().GetStateData().groupIndex, 0);
    // Only the steps of the current group are initialised. Swing is group 0, and BombA belongs to
    // group 1, so it must stay untouched until Swing completes.
    EXPECT_EQ(Step("Swing").inits, 1);
    EXPECT_EQ(Step("Swing").starts, 1);
    EXPECT_TRUE(Step("Swing").initedWithConfig && Step("Swing").initedWithContainer);
    EXPECT_EQ(Step("BombA").inits, 0);
    EXPECT_EQ(Tutorial().hides, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "level number 1"));
    EXPECT_EQ(Analytics().lines, std::vector<std::string>{"started 01"});
    EXPECT_EQ(UI().levelResult, &Result());
    ASSERT_FALSE(UI().hud.empty());
    EXPECT_EQ(UI().hud.back().maxHealth, 3);
    EXPECT_EQ(UI().hud.back().stars, 0);
    EXPECT_TRUE(Audio().music->IsPlaying());
    EXPECT_TRUE(Audio().music->Loop());
    for (const char* key : {"PlayerData", "LevelKey", "TutorialState"}) {
        EXPECT_FALSE(Prefs().HasKey(key)) << key << " is written only when something happens";
    }
}

TEST_F(GameFlowTest, TheFirstDefaultNiknameIsSavedAtOnceAndKeptAtTheNextLaunch) {
    Boot();
    const std::string drawn = Settings().nikname;
    // Four digits follow the fixed 1, so a drawn name looks like Player10427.
    EXPECT_TRUE(std::regex_match(drawn, std::regex("Player1[0-9]{4}"))) << drawn;
    EXPECT_NE(Prefs().GetString("SettingsKey").find("\"nikname\":\"" + drawn + "\""), std::string::npos)
        << Prefs().GetString("SettingsKey");
    EXPECT_FALSE(Prefs().IsDirty()) << "on disk, so a launch killed at once keeps it too";
    // Every pass rebuilds the scene over the same store. A name drawn again instead of read back
    // would almost surely differ in one of the three passes.
    for (int i = 0; i < 3; ++i) {
        Runtime().GetScene().RequestReload();
        Frames();
        EXPECT_EQ(Settings().nikname, drawn) << "launch " << i + 2;
    }
}

TEST_F(GameFlowTest, ASavedSettingsRecordIsNotRewrittenAtStartUp) {
    Prepare();
    // The record already holds a nikname, so start-up has nothing to draw and no reason to write.
    // The later comparison is for identical text.
    const std::string saved = R"({"vibrationIsOn":false,"soundIsOn":true,"musicIsOn":true,"nikname":"Bob","countryName":"France"})";
    Prefs().SetString("SettingsKey", saved);
    Boot();
    EXPECT_EQ(Settings().nikname, "Bob");
    EXPECT_EQ(Prefs().GetString("SettingsKey"), saved);
}

TEST_F(GameFlowTest, TheRoomRecordCountsActiveStarsAndTheBackgroundSitsUnderTheRoom) {
    Boot();
    EXPECT_EQ(Flow().GetLevelData()->maxStars, 2) << "the switched-off star does not count";
    GamePlay::LevelManager* room = Flow().GetRoom();
    ASSERT_NE(room, nullptr);
    // The room and the flow must share one record, not two equal ones; the check compares the
    // pointers.
    EXPECT_EQ(room->GetLevelData(), Flow().GetLevelData());
    bool hasBackdrop = false;
    for (Engine::SceneNode* child : room->Node().Children()) {
        // The name is searched for as a part, so anything added around it in the scene does not
        // matter.
        hasBackdrop = hasBackdrop || child->Name().find("Backdrop") != std::string::npos;
    }
    EXPECT_TRUE(hasBackdrop);
    EXPECT_NE(room->GetCameraPivot(), nullptr);
}

TEST_F(GameFlowTest, ARoomLoadsWithoutABackground) {
    Prepare({.withBackground = false});
    Boot();
    EXPECT_EQ(RoomNumber(), 1);
}

TEST_F(GameFlowTest, MusicStaysOffWhenTheSettingsSaySo) {
    Prepare();
    // Settings have to be stored before Boot, since the music is started or left silent during
    // start-up.
    Prefs().SetString("SettingsKey",
                      R"({"vibrationIsOn":true,"soundIsOn":true,"musicIsOn":false,"nikname":"A","countryName":"Germany"})");
    Boot();
    EXPECT_FALSE(Audio().music->IsPlaying());
    EXPECT_EQ(Settings().nikname, "A");
}

TEST_F(GameFlowTest, EveryStartUpGivesBackTheSkinsHealthAndEmptyHands) {
    Prepare();
    // The saved health of 0 and the two mines are what a lost room could leave behind. Start-up
    // replaces them with the 5 health of skin 1 and no mines; fields left out of the JSON take
    // their defaults.
    Prefs().SetString("PlayerData", R"({"coins":40,"healt":0.0,"mines":2,"skinNumber":1,"openSkins":[0,1]})");
    Boot();
    EXPECT_EQ(Profile().healt, 5.0f);
    EXPECT_EQ(Profile().mines, 0);
    EXPECT_EQ(UI().hud.back().maxHealth, 5);
}

TEST_F(GameFlowTest, ASkinMissingFromTheStorePlaysSkinZeroAndKeepsTheSavedNumber) {
    Prepare();
    Prefs().SetString("PlayerData", R"({"coins":40,"skinNumber":42})");
    Boot();
    EXPECT_EQ(Profile().healt, 3.0f);
    EXPECT_EQ(Profile().skinNumber, 42);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Saved skin 42"));
    // Leaving the store dresses the character and saves the profile. The fallback to skin 0 must
    // reach only the character, or the saved 42 would be lost here.
    UI().backStart.Raise();
    EXPECT_EQ(Player().GetSkinNumber(), 0);
    EXPECT_NE(Prefs().GetString("PlayerData").find("\"skinNumber\":42"), std::string::npos);
}

TEST_F(GameFlowTest, AMissingRoomLoadsRoomOneWithAnErrorNamingIt) {
    Prepare();
    // The content has three rooms, so room 9 has no file. The star count of 2 expected below is
    // counted in room 1, not taken from the 0 in this record.
    Prefs().SetString("LevelKey", R"({"number":9,"maxStars":0})");
    Boot();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Levels/Room_09"));
    EXPECT_EQ(RoomNumber(), 1);
    EXPECT_EQ(Flow().GetLevelData()->maxStars, 2);
}

TEST_F(GameFlowTest, AProgressNumberOfNoRoomShowsAndPlaysRoomOne) {
    // With three rooms, -5 and 0 lie below the range, while 9 and the largest 32-bit number lie
    // above it. Each pass calls Prepare again to start with a new runtime.
    for (const char* number : {"-5", "0", "2147483647", "9"}) {
        Prepare();
        Prefs().SetString("LevelKey", std::string(R"({"number":)") + number + R"(,"maxStars":0})");
        Boot();
        EXPECT_EQ(UI().initNumber, 1) << number << ": the start screen names the room that loads";
        EXPECT_EQ(RoomNumber(), 1) << number;
    }
}

TEST_F(GameFlowTest, AForcedRoomIsPlayedWhateverWasWon) {
    // The forced number wins over the saved 3 at the first load and again after a win has moved
    // on, so the same room returns.
    Prepare({.forceLevelNumber = 2});
    Prefs().SetString("LevelKey", R"({"number":3,"maxStars":1})");
    Boot();
    EXPECT_EQ(RoomNumber(), 2);
    Win();
    UI().LeaveLevelEnd();
    Frames();
    EXPECT_EQ(RoomNumber(), 2);
}

// --- winning and losing

TEST_F(GameFlowTest, WinningTheProgressRoomPaysSavesAndMovesOn) {
    Boot();
    GamePlay::EnemyManager* enemy = Runtime().GetScene().FindComponentOfType<GamePlay::EnemyManager>();
    ASSERT_NE(enemy, nullptr);
    // The signal only lists the kill with the referee. It is counted, logged and paid when Drain
    // runs.
    enemy->OnDestroyed.Raise();
    Drain();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "OnEnemyDestroyed 1"));
    Player().OnAddStar.Raise();
    Player().OnAddStar.Raise();
    UI().startGame.Raise();                          // PLAY
    // The 270 frames are 4.5 seconds at 60 a second. Stopping half a second past the mark keeps
    // the whole-second result at 4 even if the clock is a frame off.
    for (int i = 0; i < 60 * 4 + 30; ++i) Frames();  // 4.5 s in the room
    Win();

    GamePlay::LevelResult& result = Result();
    EXPECT_TRUE(result.win);
    EXPECT_EQ(result.rescued, 1);
    EXPECT_EQ(result.killedEnemies, 1);
    EXPECT_EQ(result.gameTime, 4);
    // The win pays 50, the one enemy 10, and the time bonus is 1000 / 4 = 250. Together with the
    // 100 starting coins the profile reaches 410.
    EXPECT_EQ(result.coins, 50 + 10 + 250);
    EXPECT_EQ(Prefs().GetString("PlayerData"),
              R"({"coins":410,"healt":3.0,"stars":[2],"mines":0,"keys":0,"skinNumber":0,"soundIndex":0,)"
              R"("lastUnlockedSkin":0,"openSkins":[0]})");
    ASSERT_EQ(UI().levelEnds.size(), 1u);
    EXPECT_TRUE(UI().levelEnds[0].win);
    EXPECT_TRUE(static_cast<bool>(UI().levelEnds[0].endShow)) << "the HUD refresh before the victory screen";
    EXPECT_TRUE(Audio().finish->IsPlaying()) << "OnWin plays the finish";
    EXPECT_EQ(Runtime().GetDevice().Vibrations(), std::vector<int>{30});
    // The score reported is the profile's coins after the payment, not the 310 earned in this
    // room. The six decimals come from std::to_string on a float.
    EXPECT_EQ(Analytics().lines.back(), "won 410.000000 01");
    EXPECT_FALSE(Prefs().HasKey("LevelKey")) << "progress is saved when the player leaves the screen";

    // Earlier steps have already refreshed the HUD, so the test measures the growth from here and
    // not the total.
    const size_t hud = UI().hud.size();
    UI().levelEnds[0].endShow();
    EXPECT_EQ(UI().hud.size(), hud + 1);
    EXPECT_EQ(UI().hud.back().coins, 410);

    UI().LeaveLevelEnd();
    // The number is already that of the next room, but maxStars is still the count of the room
    // just won: 2 for room 1, while room 2 has 3.
    EXPECT_EQ(Prefs().GetString("LevelKey"), R"({"number":2,"maxStars":2})");
    // Leaving the screen only asks for the reload; the new scene exists after this frame.
    Frames();
    EXPECT_EQ(FakeMainUI::created, 2) << "the scene was reloaded";
    EXPECT_EQ(RoomNumber(), 2);
    EXPECT_EQ(Flow().GetLevelData()->maxStars, 3);
    EXPECT_EQ(Profile().coins, 410);
}

TEST_F(GameFlowTest, AWinReachesTheDiskBeforeTheVictoryScreenIsLeft) {
    Boot();
    Win();
    EXPECT_FALSE(Prefs().IsDirty()) << "a kill on the victory screen must not lose the coins and stars";
    EXPECT_NE(Prefs().GetString("PlayerData").find("\"stars\":["), std::string::npos);
}

TEST_F(GameFlowTest, CoinsNearTheTopOfTheRangeStayAtTheTop) {
    Prepare();
    // Only 47 coins fit below the 32-bit limit. The win is worth 50 + 1000, so a plain sum would
    // pass the limit by 1003 and wrap to a negative balance.
    Prefs().SetString("PlayerData", R"({"coins":2147483600})");
    Boot();
    Win();
    EXPECT_EQ(Profile().coins, 2147483647);
    EXPECT_NE(Prefs().GetString("PlayerData").find("\"coins\":2147483647,"), std::string::npos)
        << Prefs().GetString("PlayerData");
}

TEST_F(GameFlowTest, WinningTheLastRoomStoresRoomOne) {
    Prepare();
    // Room 3 is the last of the three default rooms, so the number after it wraps to 1 instead of
    // naming a room that has no file.
    Prefs().SetString("LevelKey", R"({"number":3,"maxStars":1})");
    Boot();
    Win();
    UI().LeaveLevelEnd();
    EXPECT_EQ(Prefs().GetString("LevelKey"), R"({"number":1,"maxStars":1})");
    Frames();
    EXPECT_EQ(RoomNumber(), 1);
}

TEST_F(GameFlowTest, TimeOnTheStartScreenIsNotTheRoomsTime) {
    Boot();
    // These 1200 frames pass before PLAY. If they were counted, the time would be 22 seconds and
    // the bonus 1000 / 22 = 45.
    Frames(60 * 20);  // twenty seconds in the settings before pressing PLAY
    UI().startGame.Raise();
    // 130 frames are about 2.17 seconds, which count as 2 whole seconds and give 1000 / 2 = 500.
    Frames(60 * 2 + 10);
    Win();
    EXPECT_EQ(Result().gameTime, 2);
    EXPECT_EQ(Result().coins, 50 + 500) << "a two-second win pays the two-second bonus";
}

TEST_F(GameFlowTest, ARoomWonWithinItsFirstSecondPaysTheOneSecondBonus) {
    Boot();
    Win();
    // Zero whole seconds would be a division by zero in the bonus, so 0 is paid like 1 second.
    EXPECT_EQ(Result().gameTime, 0);
    EXPECT_EQ(Result().coins, 50 + 1000);
    EXPECT_EQ(Prefs().GetString("PlayerData"), kFreshProfileAfterRoom1);
}

TEST_F(GameFlowTest, ALossPaysNothingKeepsStarsSavesAndReplaysTheRoom) {
    Prepare();
    // Two stars are picked below, more than the one saved. A win would raise the list to [2], so
    // an unchanged [1] shows that a loss does not touch it.
    Prefs().SetString("PlayerData", R"({"coins":40,"stars":[1]})");
    Boot();
    Player().OnAddStar.Raise();
    Player().OnAddStar.Raise();
    Lose();
    EXPECT_FALSE(Result().win);
    EXPECT_EQ(UI().hidePlayerControl, 1);
    EXPECT_EQ(Prefs().GetString("PlayerData"),
              R"({"coins":40,"healt":3.0,"stars":[1],"mines":0,"keys":0,"skinNumber":0,"soundIndex":0,)"
              R"("lastUnlockedSkin":0,"openSkins":[0]})");
    ASSERT_EQ(UI().levelEnds.size(), 1u);
    EXPECT_FALSE(UI().levelEnds[0].win);
    // There are no new coins to show after a loss, so the callback is empty. Code that opens the
    // screen has to test it before calling.
    EXPECT_FALSE(static_cast<bool>(UI().levelEnds[0].endShow));
    EXPECT_FALSE(Audio().finish->IsPlaying());
    EXPECT_EQ(Runtime().GetDevice().Vibrations(), std::vector<int>{30});
    EXPECT_EQ(Analytics().lines.back(), "lost 40.000000 01");
    UI().LeaveLevelEnd();
    // A loss leaves the progress alone, so the key is not even created and the reload falls back
    // to room 1.
    EXPECT_FALSE(Prefs().HasKey("LevelKey"));
    Frames();
    EXPECT_EQ(RoomNumber(), 1);
}

// The first outcome decides the room. The later win must not pay and the second loss must not open
// another screen.
TEST_F(GameFlowTest, OnlyTheFirstOfLossAndWinCounts) {
    Boot();
    Lose();
    Win();
    Lose();
    EXPECT_EQ(UI().levelEnds.size(), 1u);
    EXPECT_FALSE(Result().win);
    EXPECT_EQ(Profile().coins, 100);
}

TEST_F(GameFlowTest, AnEnemyDyingAfterTheWinCountsButPaysNothing) {
    Boot();
    Win();
    const int32_t coins = Profile().coins;
    // The win has been drained and paid by now, so this kill arrives in a room already decided:
    // the result's counter rises, the profile stays as it is.
    Runtime().GetScene().FindComponentOfType<GamePlay::EnemyManager>()->OnDestroyed.Raise();
    Drain();
    EXPECT_EQ(Result().killedEnemies, 1);
    EXPECT_EQ(Profile().coins, coins);
}

// One win in one room, with the stars list before and after it. The list has one entry per room,
// and room n is entry n - 1.
struct BestStarsCase {
    const char* name;
    // Pasted unchanged into the stored record, so it must be a valid JSON array.
    const char* savedStars;  // the profile's stars list as JSON
    int32_t room;
    int starsPicked;
    const char* expected;
};

// The fixture is an ordinary test class, so the parameter interface is mixed in to give TEST_P its
// GetParam.
class BestStarsTest : public GameFlowTest, public ::testing::WithParamInterface<BestStarsCase> {};

TEST_P(BestStarsTest, BestStarsOfTheRoomWonAreKept) {
    Prepare();
    Prefs().SetString("PlayerData", std::string(R"({"coins":0,"stars":)") + GetParam().savedStars + "}");
    // The room under test is made the progress room, so Boot loads it directly without a choice on
    // the panel.
    Prefs().SetString("LevelKey", R"({"number":)" + std::to_string(GetParam().room) + R"(,"maxStars":0})");
    Boot();
    for (int i = 0; i < GetParam().starsPicked; ++i) Player().OnAddStar.Raise();
    Win();
    const std::string saved = Prefs().GetString("PlayerData");
    // The search takes in the key and the closing bracket, so a list with an entry too many or too
    // few does not match.
    EXPECT_NE(saved.find(std::string("\"stars\":") + GetParam().expected + ","), std::string::npos) << saved;
}

// The number kept is the larger of the saved and the new one, and skipped rooms are filled with
// zeros: an empty list and one star in room 3 give [0,0,1]. The first row picks three stars in
// room 1, which holds two, because the signals are raised by hand and the count is not capped at
// the room's maximum.
INSTANTIATE_TEST_SUITE_P(
    Cases, BestStarsTest,
    ::testing::Values(BestStarsCase{"BetterReplaces", "[1,0]", 1, 3, "[3,0]"},
                      BestStarsCase{"FewerNeverLowers", "[3,2]", 2, 1, "[3,2]"},
                      BestStarsCase{"EqualStays", "[2]", 1, 2, "[2]"},
                      BestStarsCase{"FirstWinAtTheEndAppends", "[3]", 2, 1, "[3,1]"},
                      BestStarsCase{"RoomBeyondTheListIsPaddedWithZeros", "[]", 3, 1, "[0,0,1]"},
                      BestStarsCase{"RoomPastAShortList", "[3]", 3, 2, "[3,0,2]"},
                      BestStarsCase{"NoStarsStillAppendsAZero", "[2]", 2, 0, "[2,0]"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct TimeBonusCase {
    int32_t gameTime;
    int32_t bonus;
};

// TimeBonus is a static function of the time alone, so these rows need no scene and use a plain
// parameterised test.
class TimeBonusTest : public ::testing::TestWithParam<TimeBonusCase> {};

TEST_P(TimeBonusTest, ThousandDividedByTheWholeSeconds) {
    EXPECT_EQ(GamePlay::RoomSession::TimeBonus(GetParam().gameTime), GetParam().bonus);
}

// The division drops the remainder, so 7 seconds give 142. Time 0 counts as 1, 1000 seconds still
// pay 1 coin, and from 1001 on the bonus is 0.
INSTANTIATE_TEST_SUITE_P(Table, TimeBonusTest,
                         ::testing::Values(TimeBonusCase{0, 1000}, TimeBonusCase{1, 1000}, TimeBonusCase{3, 333},
                                           TimeBonusCase{7, 142}, TimeBonusCase{1000, 1}, TimeBonusCase{1001, 0},
                                           TimeBonusCase{100000, 0}),
                         [](const auto& testInfo) { return "After" + std::to_string(testInfo.param.gameTime); });

// Numbers below ten get a leading zero and longer ones are never cut. The room path uses the same
// text, so the files in the content folder must be named that way.
TEST(RoomNumberText, HasAtLeastTwoDigits) {
    EXPECT_EQ(GamePlay::RoomSession::RoomNumberText(7), "07");
    EXPECT_EQ(GamePlay::RoomSession::RoomNumberText(12), "12");
    EXPECT_EQ(GamePlay::RoomSession::RoomNumberText(123), "123");
    EXPECT_EQ(GamePlay::RoomSession::RoomPath(7), "Levels/Room_07");
}

// --- rooms chosen on the level-select panel

TEST_F(GameFlowTest, AChosenRoomThatIsNotTheProgressRoomKeepsTheProgress) {
    Prepare();
    Prefs().SetString("LevelKey", R"({"number":2,"maxStars":3})");
    Boot();
    // A choice is remembered outside the scene and a reload is requested. The chosen room is
    // played after the next frame, ahead of the saved progress.
    UI().levelClicked.Raise(1);
    Frames();
    ASSERT_EQ(RoomNumber(), 1);
    EXPECT_EQ(Data::NextLoad::Of(Runtime().GetScene()).chosenRoom, 1) << "kept until the room ends";
    Player().OnAddStar.Raise();
    Win();
    EXPECT_EQ(Profile().stars, std::vector<int32_t>{1});
    // A chosen room pays like any other: 50 for the win and the full 1000 for a win in the first
    // second, on top of the 100 starting coins.
    EXPECT_EQ(Profile().coins, 100 + 50 + 1000);
    UI().LeaveLevelEnd();
    // The choice is cleared as the level end is left, before the reload reads it. Otherwise room 1
    // would load again instead of progress room 2.
    EXPECT_EQ(Data::NextLoad::Of(Runtime().GetScene()).chosenRoom, 0);
    // Progress moves only when the room won is the progress room. Winning room 1 here must not
    // pull the saved 2 back or push it on.
    EXPECT_EQ(Prefs().GetString("LevelKey"), R"({"number":2,"maxStars":3})");
    Frames();
    EXPECT_EQ(RoomNumber(), 2);
}

TEST_F(GameFlowTest, WinningAChosenRoomThatIsTheProgressRoomAdvances) {
    Prepare();
    Prefs().SetString("LevelKey", R"({"number":2,"maxStars":3})");
    Boot();
    // Choosing the progress room by hand must not differ from reaching it by itself, so the win
    // stores room 3 along with room 2's three stars.
    UI().levelClicked.Raise(2);
    Frames();
    Win();
    UI().LeaveLevelEnd();
    EXPECT_EQ(Prefs().GetString("LevelKey"), R"({"number":3,"maxStars":3})");
}

TEST_F(GameFlowTest, LosingAChosenRoomPlaysTheProgressRoomNext) {
    Prepare();
    Prefs().SetString("LevelKey", R"({"number":2,"maxStars":3})");
    Boot();
    // Room 3 is ahead of the progress and is lost, so the choice is dropped and the saved room 2
    // comes back.
    UI().levelClicked.Raise(3);
    Frames();
    ASSERT_EQ(RoomNumber(), 3);
    Lose();
    UI().LeaveLevelEnd();
    Frames();
    EXPECT_EQ(RoomNumber(), 2);
}

TEST_F(GameFlowTest, TwoChoicesBeforeTheReloadGiveOneReloadAndTheLastChoice) {
    Boot();
    UI().levelClicked.Raise(2);
    UI().levelClicked.Raise(3);
    Frames();
    // The first scene load counts as one, so 2 means a single reload for both choices.
    EXPECT_EQ(FakeMainUI::created, 2);
    EXPECT_EQ(RoomNumber(), 3);
    // A reload left waiting from the first choice would show up within these extra frames.
    Frames(3);
    EXPECT_EQ(FakeMainUI::created, 2) << "no second reload";
}

TEST_F(GameFlowTest, AChoiceAfterLeavingTheLevelEndStillCountsButReloadsOnce) {
    Boot();
    Lose();
    UI().LeaveLevelEnd();
    // The reload is already requested by leaving the screen but has not run yet. The click has to
    // change the room it will load without adding another reload.
    UI().levelClicked.Raise(3);
    Frames();
    EXPECT_EQ(FakeMainUI::created, 2);
    EXPECT_EQ(RoomNumber(), 3);
}

// --- store, settings, privacy policy, leaderboard

TEST_F(GameFlowTest, LeavingTheStoreSavesTheProfileAndDressesTheCharacter) {
    Boot();
    // The live profile is edited directly, as the store would do; nothing is saved or worn until
    // the signal that the store was left.
    Profile().skinNumber = 1;
    Profile().openSkins = {0, 1};
    Profile().coins = 0;
    const size_t hud = UI().hud.size();
    UI().backStart.Raise();
    // The new skin brings its own full health, and that has to happen before the save and the HUD
    // refresh, since both show 5.
    EXPECT_EQ(Profile().healt, 5.0f);
    EXPECT_EQ(Prefs().GetString("PlayerData"),
              R"({"coins":0,"healt":5.0,"stars":[],"mines":0,"keys":0,"skinNumber":1,"soundIndex":0,)"
              R"("lastUnlockedSkin":0,"openSkins":[0,1]})");
    EXPECT_EQ(UI().hud.size(), hud + 1);
    EXPECT_EQ(UI().hud.back().maxHealth, 5);
    EXPECT_EQ(Player().GetSkinNumber(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Set skin: 1"));
}

// The state of the music before a settings change, the new setting, and the state expected after
// it.
struct MusicCase {
    const char* name;
    bool playingBefore;
    bool musicOn;
    bool playingAfter;
};

class MusicSettingTest : public GameFlowTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(MusicSettingTest, TheMusicFollowsTheSettingAndTheSettingsAreSaved) {
    Boot();
    Engine::AudioSource& music = *Audio().music;
    // Start-up has the music playing under the default settings, so the rows that begin in silence
    // stop it by hand.
    if (!GetParam().playingBefore) music.Stop();
    ASSERT_EQ(music.IsPlaying(), GetParam().playingBefore);
    Settings().musicIsOn = GetParam().musicOn;
    UI().settingsChanged.Raise();
    EXPECT_EQ(music.IsPlaying(), GetParam().playingAfter);
    // The position found must equal the length of the two fields before it, 39 characters. That
    // checks the value and its place in the record at once; a missing field gives npos and fails.
    EXPECT_EQ(Prefs().GetString("SettingsKey").find(std::string("\"musicIsOn\":") + (GetParam().musicOn ? "true" : "false")),
              std::string("{\"vibrationIsOn\":true,\"soundIsOn\":true,").size());
}

TEST_F(GameFlowTest, MusicSwitchedOnAfterAQuietStartUpLoops) {
    Prepare();
    Prefs().SetString("SettingsKey",
                      R"({"vibrationIsOn":true,"soundIsOn":true,"musicIsOn":false,"nikname":"A","countryName":"Germany"})");
    Boot();
    Engine::AudioSource& music = *Audio().music;
    music.SetLoop(false);  // as a source fresh from its clip
    Settings().musicIsOn = true;
    UI().settingsChanged.Raise();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(music.Loop()) << "one pass and then silence otherwise";
}

// The unchanged rows matter because the signal is raised for a change in any setting: music
// already playing must go on and silence must stay silent.
INSTANTIATE_TEST_SUITE_P(Cases, MusicSettingTest,
                         ::testing::Values(MusicCase{"OffWhilePlayingStops", true, false, false},
                                           MusicCase{"OnWhileStoppedPlays", false, true, true},
                                           MusicCase{"UnchangedOnKeepsPlaying", true, true, true},
                                           MusicCase{"UnchangedOffStaysQuiet", false, false, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GameFlowTest, ANewNiknameIsSavedAsTheScreenWroteIt) {
    Boot();
    // The name is put into the settings first, as the screen does, and the signal then has the
    // whole settings record saved.
    Settings().nikname = "Swingy";
    UI().userDataChanged.Raise("Swingy");
    EXPECT_NE(Prefs().GetString("SettingsKey").find("\"nikname\":\"Swingy\""), std::string::npos);
}

TEST_F(GameFlowTest, ThePrivacyPolicyOpensTheConfiguredAddress) {
    Boot();
    UI().privacyPolicy.Raise();
    EXPECT_EQ(Runtime().GetDevice().OpenedUrls(), std::vector<std::string>{"https://example.org/privacy"});
}

// Sets the locale the country lookup reads for the life of a test.
class ScopedLocale {
public:
    // Environment variables belong to the whole process, so the old values are kept and put back
    // for the tests that run later.
    explicit ScopedLocale(const char* locale) {
        for (const char* name : kNames) {
            const char* value = getenv(name);
            // The value is copied at once, since the pointer from getenv may not survive a later
            // setenv. An empty optional means the variable was not set, which differs from being
            // set to an empty text.
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            setenv(name, locale, 1);
        }
    }
    ~ScopedLocale() {
        // The saved values are in the order of kNames, so the index links each one to its
        // variable.
        for (size_t i = 0; i < saved.size(); ++i) {
            if (saved[i]) {
                setenv(kNames[i], saved[i]->c_str(), 1);
            } else {
                // Writing an empty text back would leave the variable defined, so one that was not
                // set before is removed.
                unsetenv(kNames[i]);
            }
        }
    }

private:
    // All three are set together, so the outcome does not depend on which of them the lookup reads
    // first.
    static constexpr const char* kNames[] = {"LC_ALL", "LANG", "LANGUAGE"};
    std::vector<std::optional<std::string>> saved;
};

TEST_F(GameFlowTest, WithoutAStoredCountryTheLookupRunsOncePerSceneAndFindsTheLocalesFlag) {
    // Set before the scene starts and restored at the end of the test, so it covers the lookup
    // wherever it reads the locale.
    ScopedLocale german("de_DE.UTF-8");
    Boot();
    const std::string firstSettings = Prefs().GetString("SettingsKey");
    UI().openLeaderboard.Raise();
    // The second press comes while the lookup is still waiting. It must not start another one, so
    // the board opens once for both.
    UI().openLeaderboard.Raise();
    EXPECT_TRUE(UI().leaderboardCountries.empty()) << "the lookup waits one frame";
    Frames(2);
    EXPECT_EQ(UI().leaderboardCountries, std::vector<std::string>{"Germany"});
    EXPECT_EQ(Settings().countryName, "Germany");
    // A second lookup would set Germany again, so Japan on the board proves that the settings were
    // used as they stand.
    Settings().countryName = "Japan";
    UI().openLeaderboard.Raise();
    Frames(2);
    EXPECT_EQ(UI().leaderboardCountries, (std::vector<std::string>{"Germany", "Japan"}))
        << "no second lookup in this scene: the board opens at once with the settings' country";
    EXPECT_EQ(Prefs().GetString("SettingsKey"), firstSettings) << "the country is not saved here";
}

TEST_F(GameFlowTest, ALocaleWithoutAFlagOpensTheLeaderboardUnderTheSettingsCountry) {
    ScopedLocale icelandic("is_IS.UTF-8");
    Boot();
    // The lookup runs but finds no flag for this locale, so the country of the settings stays and
    // the board still opens, once.
    UI().openLeaderboard.Raise();
    Frames(3);
    EXPECT_EQ(UI().leaderboardCountries, std::vector<std::string>{"United States"});
    EXPECT_EQ(Settings().countryName, "United States");
}

TEST_F(GameFlowTest, AStoredCountryOpensTheLeaderboardAtOnceEveryTime) {
    Prepare();
    // The stored country has its own key, apart from the settings record. It takes the place of
    // the lookup, so the board opens without a frame passing, and it is copied into the settings.
    Prefs().SetString("CountryName", "Japan");
    Boot();
    UI().openLeaderboard.Raise();
    UI().openLeaderboard.Raise();
    EXPECT_EQ(UI().leaderboardCountries, (std::vector<std::string>{"Japan", "Japan"}));
    EXPECT_EQ(Settings().countryName, "Japan");
}

// --- sound and vibration feedback

struct FeedbackCase {
    const char* name;
    bool vibrationOn;
    bool soundOn;
};

class FeedbackTest : public GameFlowTest, public ::testing::WithParamInterface<FeedbackCase> {
protected:
    // Stores the settings of the row before start-up. Music stays on in all rows, so only the
    // vibration and the sound effects vary.
    void BootWithSettings() {
        Prepare();
        Prefs().SetString("SettingsKey", std::string(R"({"vibrationIsOn":)") + (GetParam().vibrationOn ? "true" : "false") +
                                             R"(,"soundIsOn":)" + (GetParam().soundOn ? "true" : "false") +
                                             R"(,"musicIsOn":true,"nikname":"A","countryName":"Germany"})");
        Boot();
    }
};

TEST_P(FeedbackTest, DamageVibratesAndFlashesOnlyWhenAllowedWhileWinAndLossAlwaysVibrate) {
    BootWithSettings();
    Player().OnTakeDamage.Raise();
    // Damage vibrates with 20 and the end of a room with 30, so the recorded list tells the two
    // apart and shows their order.
    const std::vector<int> afterDamage =
        GetParam().vibrationOn ? std::vector<int>{20} : std::vector<int>{};
    EXPECT_EQ(Runtime().GetDevice().Vibrations(), afterDamage);
    EXPECT_EQ(UI().damageFlashes, GetParam().vibrationOn ? 1 : 0) << "the flash follows the vibration setting";
    EXPECT_EQ(Audio().attack->IsPlaying(), GetParam().soundOn);
    Lose();
    // The loss adds its 30 in every row, even where the damage before it was not allowed to
    // vibrate.
    std::vector<int> afterLoss = afterDamage;
    afterLoss.push_back(30);
    EXPECT_EQ(Runtime().GetDevice().Vibrations(), afterLoss);
}

TEST_P(FeedbackTest, TakingAMineAndPressingAButtonPlayTheirSoundsOnlyWithSoundOn) {
    BootWithSettings();
    auto* mine = Runtime().GetScene().FindComponentOfType<GamePlay::MineManager>();
    auto* button = Runtime().GetScene().FindComponentOfType<GamePlay::ButtonManager>();
    ASSERT_TRUE(mine && button);
    mine->OnTakeMine.Raise();
    EXPECT_EQ(Audio().magnet->IsPlaying(), GetParam().soundOn);
    // The button source must still be silent after the mine, or its state after the click would
    // prove nothing.
    EXPECT_FALSE(Audio().buttons->IsPlaying());
    button->Click();
    EXPECT_EQ(Audio().buttons->IsPlaying(), GetParam().soundOn);
}

TEST_P(FeedbackTest, PlayerEventsPlayTheirSoundsOnlyWithSoundOn) {
    BootWithSettings();
    Player().OnAddStar.Raise();
    Player().OnBoomBomb.Raise();
    Player().OnHeal.Raise();
    Win();
    const bool on = GetParam().soundOn;
    EXPECT_EQ(Audio().magnet->IsPlaying(), on);
    EXPECT_EQ(Audio().boom->IsPlaying(), on);
    EXPECT_EQ(Audio().heal->IsPlaying(), on);
    EXPECT_EQ(Audio().finish->IsPlaying(), on);
    // The list holds the win alone, so star, bomb and heal make a sound but no vibration.
    EXPECT_EQ(Runtime().GetDevice().Vibrations(), std::vector<int>{30}) << "the win vibrates whatever the setting";
}

// The last row has the two settings differ; without it, code that read the wrong one of them would
// still pass.
INSTANTIATE_TEST_SUITE_P(Settings, FeedbackTest,
                         ::testing::Values(FeedbackCase{"AllOn", true, true}, FeedbackCase{"AllOff", false, false},
                                           FeedbackCase{"OnlySound", false, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GameFlowTest, AnEnemyAttackAlreadyPlayingIsNotRestarted) {
    Boot();
    Player().OnTakeDamage.Raise();
    // Half a second of playback moves the position off zero, so a restart would show as a jump
    // back to the beginning.
    Frames(30);
    const float into = Audio().attack->PlaybackTime();
    ASSERT_GT(into, 0.0f);
    Player().OnTakeDamage.Raise();
    EXPECT_EQ(Audio().attack->PlaybackTime(), into);
}

TEST_F(GameFlowTest, WithoutAnAudioManagerTheFlowRunsSilently) {
    // There is no audio manager to fetch sounds from, so star, settings change and win each have
    // to cope with its absence. The level end shows that the flow got through.
    Prepare({.withAudio = false});
    Boot();
    Player().OnAddStar.Raise();
    UI().settingsChanged.Raise();
    Win();
    EXPECT_EQ(UI().levelEnds.size(), 1u);
}

// --- tutorial

TEST_F(GameFlowTest, CompletingAGroupSavesItAndStartsTheNextInTheSameScene) {
    Boot();
    // Swing is the whole of group 0, so one completion ends the group. The next one starts inside
    // this call, without a frame or a reload in between.
    Step("Swing").Complete();
    EXPECT_EQ(Prefs().GetString("TutorialState"), R"({"groupIndex":1,"tutorialIndices":[]})");
    EXPECT_EQ(Tutorial().GetStateData().groupIndex, 1);
    for (const char* name : {"BombA", "BombB", "BombC"}) {
        EXPECT_EQ(Step(name).inits, 1) << name;
        EXPECT_EQ(Step(name).starts, 1) << name;
    }
}

TEST_F(GameFlowTest, AStepCompletedAsTheNextGroupStartsStaysSaved) {
    Boot();
    // StartState reads this flag while Swing's completion is still being handled, so it has to be
    // set beforehand. The record of the new group must be saved before its steps start, or index 0
    // would be lost.
    Step("BombA").completeOnStart = true;
    Step("Swing").Complete();
    EXPECT_EQ(Prefs().GetString("TutorialState"), R"({"groupIndex":1,"tutorialIndices":[0]})")
        << "the next group's fresh record must not overwrite the step done while it started";
    EXPECT_EQ(Step("BombB").starts, 1);
}

TEST_F(GameFlowTest, AGroupCompletedAsItStartsSavesTheGroupAfterIt) {
    Boot();
    // All three steps complete inside Swing's own completion. The nested end of group 1 must store
    // group 2 last and hide the tutorial only once.
    for (const char* name : {"BombA", "BombB", "BombC"}) Step(name).completeOnStart = true;
    Step("Swing").Complete();
    EXPECT_EQ(Prefs().GetString("TutorialState"), R"({"groupIndex":2,"tutorialIndices":[]})");
    EXPECT_EQ(Tutorial().hides, 1);
}

TEST_F(GameFlowTest, EachStepIsSavedAsItCompletes) {
    Prepare();
    Prefs().SetString("TutorialState", R"({"groupIndex":1,"tutorialIndices":[]})");
    Boot();
    Step("BombB").Complete();
    EXPECT_EQ(Prefs().GetString("TutorialState"), R"({"groupIndex":1,"tutorialIndices":[1]})");
    Step("BombA").Complete();
    // Indices are added in the order of completion, not sorted. BombC is still open, so the group
    // stays at 1.
    EXPECT_EQ(Prefs().GetString("TutorialState"), R"({"groupIndex":1,"tutorialIndices":[1,0]})");
}

TEST_F(GameFlowTest, AGroupWithAStepAlreadyDoneStartsOnlyThePendingOnesAndEndsTheTutorial) {
    Prepare();
    // Index 1 is BombB within its group. It counts as done, so BombA and BombC are the only ones
    // left to complete.
    Prefs().SetString("TutorialState", R"({"groupIndex":1,"tutorialIndices":[1]})");
    Boot();
    EXPECT_EQ(Step("BombA").starts, 1);
    EXPECT_EQ(Step("BombB").starts, 0);
    EXPECT_EQ(Step("BombC").starts, 1);
    EXPECT_EQ(Step("Swing").starts, 0);
    Step("BombA").Complete();
    EXPECT_EQ(Tutorial().hides, 0);
    Step("BombC").Complete();
    EXPECT_EQ(Tutorial().hides, 1) << "the last group is done";
    EXPECT_EQ(Prefs().GetString("TutorialState"), R"({"groupIndex":2,"tutorialIndices":[]})");
}

TEST_F(GameFlowTest, ACompletedTutorialIsHiddenAtStartUp) {
    Prepare();
    // There are two groups, 0 and 1, so a saved index of 2 means that both are done and no step is
    // prepared.
    Prefs().SetString("TutorialState", R"({"groupIndex":2,"tutorialIndices":[]})");
    Boot();
    EXPECT_EQ(Tutorial().hides, 1);
    EXPECT_EQ(Step("Swing").inits, 0);
    EXPECT_EQ(Step("BombA").inits, 0);
}

TEST_F(GameFlowTest, SavedProgressNamingNoGroupEndsTheTutorialWithAWarning) {
    Prepare();
    // A negative index must not be used to reach into the list of groups. It ends the tutorial,
    // while the room loads as usual.
    Prefs().SetString("TutorialState", R"({"groupIndex":-1,"tutorialIndices":[]})");
    Boot();
    EXPECT_EQ(Tutorial().hides, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "group -1"));
    for (const char* name : {"Swing", "BombA", "BombB", "BombC"}) EXPECT_EQ(Step(name).starts, 0) << name;
    EXPECT_EQ(RoomNumber(), 1);
}

TEST_F(GameFlowTest, WithoutATutorialManagerTheRoomStillStarts) {
    Prepare({.withTutorial = false});
    Boot();
    EXPECT_EQ(RoomNumber(), 1);
}

// --- saving after the step

TEST_F(GameFlowTest, AWinIsActedOnAndSavedAfterTheStepThatWonNotInsideIt) {
    Boot();
    UI().startGame.Raise();
    Frames(90);
    // Kept for comparison on both sides of the frame: the text must be the same after the signal
    // and different after the drain.
    const std::string before = Prefs().GetString("PlayerData");
    GamePlay::FriendManager* friendOfRoom = Runtime().GetScene().FindComponentOfType<GamePlay::FriendManager>();
    ASSERT_NE(friendOfRoom, nullptr);
    // Raised directly instead of through Win, which would drain at once and hide the moment in
    // between.
    Player().OnHitFriend.Raise(*friendOfRoom);  // what the friend's trigger does inside a fixed step
    EXPECT_FALSE(Result().win) << "nothing is decided inside the step";
    EXPECT_TRUE(UI().levelEnds.empty());
    EXPECT_EQ(Prefs().GetString("PlayerData"), before) << "nothing is saved inside the step";
    Frames();  // the steps end; the referee's outcomes are drained
    EXPECT_TRUE(Result().win);
    ASSERT_EQ(UI().levelEnds.size(), 1u);
    EXPECT_NE(Prefs().GetString("PlayerData"), before);
    EXPECT_FALSE(Prefs().IsDirty()) << "the win is on disk";
}

TEST_F(GameFlowTest, OutcomesOfOneFrameAreActedOnInTheOrderTheyHappened) {
    Boot();
    Player().OnAddStar.Raise();
    // Win drains the referee, so the first star and the win are handled here in that order and the
    // profile is saved with one star. The second star comes later and raises only the result's
    // count to 2.
    Win();                       // the star before the friend is the room's
    Player().OnAddStar.Raise();  // one taken on the way past is counted, but not kept
    Lose();
    Drain();
    EXPECT_TRUE(Result().win);
    EXPECT_EQ(Result().stars, 2);
    EXPECT_EQ(Profile().stars, std::vector<int32_t>{1});
    EXPECT_EQ(UI().levelEnds.size(), 1u);
}

// --- restart and home

struct LeaveRoomCase {
    const char* name;
    bool restart;
};

class LeaveRoomTest : public GameFlowTest, public ::testing::WithParamInterface<LeaveRoomCase> {
protected:
    // Raises the signal of the row and runs one frame, so the reload is finished when it returns.
    void Leave() {
        if (GetParam().restart) {
            UI().restartRoom.Raise();
        } else {
            UI().goHome.Raise();
        }
        Frames();
    }
};

TEST_P(LeaveRoomTest, TheProgressRoomComesBackWithNothingCarriedOver) {
    Prepare();
    Prefs().SetString("LevelKey", R"({"number":2,"maxStars":3})");
    Boot();
    UI().startGame.Raise();
    Profile().mines = 2;  // the HUD counting mines carried in this room
    Leave();
    EXPECT_EQ(FakeMainUI::created, 2);
    EXPECT_EQ(RoomNumber(), 2);
    EXPECT_EQ(Data::NextLoad::Of(Runtime().GetScene()).chosenRoom, 0) << "no room is chosen by leaving";
    // The two mines were only in the live profile, and the new scene starts with empty hands in
    // the profile and on the character.
    EXPECT_EQ(Profile().mines, 0);
    EXPECT_EQ(Player().HeldMines(), 0);
}

TEST_P(LeaveRoomTest, AChosenRoomStaysChosenUntilItEnds) {
    Prepare();
    Prefs().SetString("LevelKey", R"({"number":2,"maxStars":3})");
    Boot();
    // The choice of room 1 must outlast leaving by either way, since only the end of the room
    // clears it. Losing it then brings back progress room 2.
    UI().levelClicked.Raise(1);
    Frames();
    Leave();
    ASSERT_EQ(RoomNumber(), 1);
    Lose();
    UI().LeaveLevelEnd();
    Frames();
    EXPECT_EQ(RoomNumber(), 2) << "the progress room once the chosen one has ended";
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveRoomTest,
                         ::testing::Values(LeaveRoomCase{"Restart", true}, LeaveRoomCase{"Home", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the scene reload

TEST_F(GameFlowTest, AReloadRebuildsTheSceneFromTheSavedRecords) {
    Boot();
    Win();
    Profile().coins = 999;  // after the win's save: never written
    UI().LeaveLevelEnd();
    Frames();
    // The win saved 100 + 50 + 1000 coins before the 999 was written to the live profile.
    EXPECT_EQ(Profile().coins, 1150) << "the saved profile, not the live one of the old scene";
    // The list starts anew with the scene, so it holds only the start of room 2 and nothing from
    // the room won before.
    EXPECT_EQ(Analytics().lines, std::vector<std::string>{"started 02"});
}

TEST_F(GameFlowTest, AResetWipesTheSaveAndTheNextStartUpIsAFreshInstallation) {
    Prepare();
    Prefs().SetString("LevelKey", R"({"number":3,"maxStars":1})");
    Prefs().SetString("PlayerData", R"({"coins":4000,"stars":[3,3]})");
    // A key that the other records have nothing to do with, to show that the reset clears the
    // whole store and not a list of known keys.
    Prefs().SetInt("OldScore", 6);
    Boot();
    ASSERT_EQ(RoomNumber(), 3);
    // The task runs its first part at once, so the keys are gone before any frame passes. Writing
    // to disk and reloading follow later.
    Flow().StartTask(Data::SavedDataReset::Run(Runtime()));
    EXPECT_FALSE(Prefs().HasKey("LevelKey"));
    EXPECT_FALSE(Prefs().HasKey("OldScore"));
    EXPECT_TRUE(Prefs().IsDirty()) << "not on disk yet";
    Frames(16);  // 0.27 s
    EXPECT_FALSE(Prefs().IsDirty());
    EXPECT_EQ(FakeMainUI::created, 1);
    // After 32 frames, about 0.53 seconds, the scene has been reloaded. The wipe was on disk
    // before that, so the new start-up finds no record and begins in room 1 with 100 coins.
    Frames(16);
    EXPECT_EQ(FakeMainUI::created, 2);
    EXPECT_EQ(RoomNumber(), 1);
    EXPECT_EQ(Profile().coins, 100);
}

}  // namespace
}  // namespace OrvekGames::Testing
