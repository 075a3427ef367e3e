// The screens inside the real game scene, driven through the pointer and the keyboard as a player
// would: the start screen over the room, the settings panel saving a toggle and a nickname, and the
// HUD with its hint once the room starts.

#include <gtest/gtest.h>

#include "UiTestSupport.h"

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GamePlayManager.h"
#include "core/IGamePlayManager.h"
#include "data/SettingsData.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/reflect/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiPainter.h"
#include "player/PlayerCameraController.h"
#include "player/PlayerManager.h"
#include "ui/GloobMainUI.h"

namespace {

// Plays the screens in the real game scene: Tap and queued input go in, Frames lets the game run,
// and the labels, active nodes and saved records are read back. The fixtures further down build on
// this one, adding a room in play for the pause tests and a save at room 5 for the reset tests.
// Where a room has to end, its signal is raised on the referee instead of playing it out. A reload
// destroys the scene's components, so ui and other pointers taken before it are dead, and tests
// look the components up again.
class GameSceneScreens : public UiTest::GameSceneFixture {
protected:
    GameSceneScreens() : GameSceneFixture(Options()) {}

    // Static because it runs as an argument of the base constructor, before this object's own part
    // exists.
    static Engine::RuntimeOptions Options() {
        Engine::RuntimeOptions options;
        options.headless = true;
        options.assetsRoot = JELLY_ASSETS_DIR;
        // A fixed seed makes the random draws repeat from run to run, so the frame counts and
        // positions the tests rely on do too.
        options.seeded = true;
        options.seed = 3;
        return options;
    }

    void SetUp() override {
        Boot();
        // A failed assertion inside Boot returns from Boot alone. Without this check the next line
        // could go through a null ui.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(ui->startUI);
    }
};

TEST_F(GameSceneScreens, TheStartScreenShowsTheRoomNumberOverTheRoom) {
    EXPECT_TRUE(ui->startUI->Node().ActiveInHierarchy());
    EXPECT_EQ(ui->startUI->levelText->GetText(), "Level 1");
    EXPECT_FALSE(ui->victoryUI->Node().ActiveInHierarchy());
    EXPECT_FALSE(ui->lostUI->Node().ActiveInHierarchy());
    EXPECT_FALSE(ui->confettiGroup->ActiveSelf());
    EXPECT_FALSE(ui->playerUI->infinityHand->ActiveSelf());
}

/// The width of every page of the runtime's UI atlas, in order.
std::vector<int> AtlasPageWidths(Engine::Runtime& runtime) {
    std::vector<int> widths;
    // Without an atlas the list stays empty, so a caller can compare widths before and after it is
    // first created.
    if (auto atlas = runtime.GetResources().Load<Engine::UiAtlas>(Engine::UiAtlas::kResourcePath)) {
        for (const auto& page : atlas->Pages()) widths.push_back(page->Width());
    }
    return widths;
}

// The first frame's glyphs go into the atlas while it is painted, and a page that grows moves the texture
// coordinates of everything already painted from it: the first frame after launch must not show the
// letters and icons of other places.
TEST_F(GameSceneScreens, TheFirstPaintOfTheStartScreenDrawsWhatEveryLaterPaintDraws) {
    // Must be taken before anything is painted. The assertion after the first paint needs a page
    // to have grown, or the comparison below would pass without meeting the case it is about.
    const std::vector<int> before = AtlasPageWidths(runtime);
    Engine::UiDrawList first;
    Engine::UiPainter::Paint(scene, {1080, 1920}, first);
    ASSERT_NE(AtlasPageWidths(runtime), before) << "the first paint makes a page grow, which is the case here";
    // Once painting is done, nothing in the list may still hold coordinates from before a page
    // grew.
    EXPECT_FALSE(first.PageGrewSinceAdded());

    Engine::UiDrawList later;
    // The glyphs are in the atlas by now, so this second paint gives the settled coordinates that
    // the first is measured against.
    Engine::UiPainter::Paint(scene, {1080, 1920}, later);
    // An assertion and not an expectation, because the loop uses the first list's indices on the
    // second.
    ASSERT_EQ(first.Vertices().size(), later.Vertices().size());
    int moved = 0;
    for (size_t v = 0; v < first.Vertices().size(); ++v) {
        // Adds 1 for a vertex whose u or v differs, so a vertex that moved in both still counts
        // once.
        moved += first.Vertices()[v].u != later.Vertices()[v].u || first.Vertices()[v].v != later.Vertices()[v].v;
    }
    EXPECT_EQ(moved, 0) << "corners of the first frame sampled the atlas elsewhere";
}

TEST_F(GameSceneScreens, ASoundToggleAndANicknameAreSaved) {
    OrvekGames::UI::SettingUI& settings = *ui->startUI->settingsUI;
    Tap(*ui->startUI->settingsButton);
    ASSERT_TRUE(settings.openedContent->ActiveInHierarchy());
    Tap(*settings.soundToggle);
    EXPECT_FALSE(settings.soundToggle->IsOn());
    // Looks in the stored text, not in the settings object, to show that the toggle reached the
    // record without the panel being closed.
    EXPECT_NE(runtime.Prefs().GetString("SettingsKey").find("\"soundIsOn\":false"), std::string::npos)
        << runtime.Prefs().GetString("SettingsKey");

    Tap(*settings.niknameInputField);
    // One Backspace for each byte of the name. The size is taken once at the start, since the
    // queued keys take effect only in the next frame.
    for (size_t i = settings.niknameInputField->GetText().size(); i > 0; --i) {
        runtime.GetInput().QueueKey(Engine::Input::kKeyBackspace);
    }
    // In a single frame the letters would land first and the Backspaces would then eat them: an
    // 11-letter name such as Player11234 plus Jelly makes 16 letters, and 11 Backspaces would
    // leave "Playe". Enter can share the frame with its text for the same reason.
    Frames(1);  // a frame's text comes before its keys
    runtime.GetInput().QueueText("Jelly");
    runtime.GetInput().QueueKey(Engine::Input::kKeyEnter);
    Frames(1);
    EXPECT_EQ(settings.settingsData->nikname, "Jelly");
    EXPECT_NE(runtime.Prefs().GetString("SettingsKey").find("\"nikname\":\"Jelly\""), std::string::npos)
        << runtime.Prefs().GetString("SettingsKey");

    Tap(*settings.closeButton);
    EXPECT_FALSE(settings.openedContent->ActiveInHierarchy());
}

TEST_F(GameSceneScreens, StartingTheRoomShowsTheHudWithItsHint) {
    Tap(*ui->startUI->startButton);
    EXPECT_FALSE(ui->startUI->Node().ActiveInHierarchy());
    EXPECT_TRUE(ui->playerUI->Node().ActiveInHierarchy());
    EXPECT_TRUE(ui->playerUI->infinityHand->ActiveInHierarchy());
    EXPECT_FALSE(ui->playerUI->coinText->GetText().empty());
    runtime.GetInput().QueuePointerDown({300, 300});
    Frames(1);
    EXPECT_FALSE(ui->playerUI->infinityHand->ActiveSelf()) << "the hint goes at the first touch";
}

TEST_F(GameSceneScreens, ThePrivacyButtonOpensTheConfiguredAddress) {
    Tap(*ui->startUI->settingsButton);
    Tap(*ui->startUI->settingsUI->privacyPolicyButton);
    ASSERT_EQ(runtime.GetDevice().OpenedUrls().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // address begins with https.
    EXPECT_EQ(runtime.GetDevice().OpenedUrls()[0].rfind("https://", 0), 0u) << runtime.GetDevice().OpenedUrls()[0];
}

TEST_F(GameSceneScreens, ResetProgressWipesTheSaveAfterTheSecondTapAndReloads) {
    OrvekGames::UI::SettingUI& settings = *ui->startUI->settingsUI;
    Tap(*ui->startUI->settingsButton);
    // A key that has nothing to do with the settings, to show that the reset clears the whole save
    // and not just the panel's record.
    runtime.Prefs().SetInt("SpinCount", 4);
    Tap(*settings.resetButton);
    EXPECT_EQ(settings.resetText->GetText(), "Sure?");
    EXPECT_TRUE(runtime.Prefs().HasKey("SpinCount")) << "the first tap only asks";
    Tap(*settings.resetButton);
    EXPECT_FALSE(runtime.Prefs().HasKey("SpinCount"));
    Engine::Ref<OrvekGames::UI::GloobMainUI> before(ui);
    // 40 frames are about 0.67 seconds, enough for the half second the reset waits and the reload
    // after it.
    Frames(40);
    EXPECT_FALSE(before) << "the scene was reloaded";
    auto* after = scene.FindComponentOfType<OrvekGames::UI::GloobMainUI>(true);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->startUI->Node().ActiveInHierarchy());
    EXPECT_EQ(after->startUI->levelText->GetText(), "Level 1");
}

TEST_F(GameSceneScreens, AWonRoomShowsConfettiThenTheTallyAndContinueLoadsTheNextRoom) {
    Tap(*ui->startUI->startButton);
    int wins = 0;
    ui->OnWin().Subscribe([&] { ++wins; });
    auto* referee = scene.FindComponentOfType<OrvekGames::GamePlay::IGamePlayManager>(true);
    ASSERT_NE(referee, nullptr);
    ASSERT_TRUE(UiTest::LoadedRoom(scene));
    Frames(30);
    // Raises the referee's signal by hand, so the level end runs as after a real win without the
    // friend having to be reached.
    referee->OnLevelPassed().Raise(*UiTest::LoadedRoom(scene));
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(ui->confettiGroup->ActiveInHierarchy());
    EXPECT_FALSE(ui->startUI->playerControllUI->Node().ActiveSelf()) << "the joystick is switched off for good";
    // At 60 frames a second 110 frames are 1.83 seconds, and the 15 after them make 2.08, so the
    // two checks stand on either side of the 2 second delay.
    Frames(110);
    EXPECT_FALSE(ui->victoryUI->Node().ActiveInHierarchy()) << "not before 2 seconds";
    Frames(15);
    ASSERT_TRUE(ui->victoryUI->Node().ActiveInHierarchy());
    // Gives the tally time to finish. The continue button has to be active before it can be
    // tapped.
    Frames(150);
    ASSERT_TRUE(ui->victoryUI->continueBtn->Node().ActiveInHierarchy());
    EXPECT_EQ(ui->victoryUI->midText->GetText(), "1") << "the friend was rescued";
    EXPECT_NE(ui->victoryUI->coinsValueText->GetText(), "0");
    Tap(*ui->victoryUI->continueBtn);
    // The scene is reloaded in these frames, so the next lookup finds the new room's UI.
    Frames(2);
    auto* next = scene.FindComponentOfType<OrvekGames::UI::GloobMainUI>(true);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->startUI->levelText->GetText(), "Level 2");
}

TEST_F(GameSceneScreens, ALostRoomShowsTheDefeatScreenAndPlaysTheRoomAgain) {
    Tap(*ui->startUI->startButton);
    auto* referee = scene.FindComponentOfType<OrvekGames::GamePlay::IGamePlayManager>(true);
    auto* player = scene.FindComponentOfType<OrvekGames::Player::PlayerManager>(true);
    ASSERT_NE(referee, nullptr);
    ASSERT_NE(player, nullptr);
    int wins = 0;
    ui->OnWin().Subscribe([&] { ++wins; });
    // The counterpart of the win: the same level end, but OnWin and the confetti must stay out of
    // it.
    referee->OnPlayerLose().Raise(*player);
    Frames(125);
    EXPECT_EQ(wins, 0);
    EXPECT_FALSE(ui->confettiGroup->ActiveInHierarchy());
    ASSERT_TRUE(ui->lostUI->Node().ActiveInHierarchy());
    Tap(*ui->lostUI->checkpointBtn);
    Frames(2);
    auto* again = scene.FindComponentOfType<OrvekGames::UI::GloobMainUI>(true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->startUI->levelText->GetText(), "Level 1");
}

// --- pause

class GameScenePause : public GameSceneScreens {
protected:
    void Play() {
        Tap(*ui->startUI->startButton);
        Frames(30);
        referee = scene.FindComponentOfType<OrvekGames::GamePlay::GamePlayManager>(true);
        body = scene.FindComponentOfType<OrvekGames::Player::PlayerCameraController>(true)->player.Get();
        ASSERT_NE(referee, nullptr);
        ASSERT_NE(body, nullptr);
        ASSERT_TRUE(ui->pauseUI);
    }
    // Searches the live scene each time, so it stays right after a reload, when the fixture's ui
    // pointer no longer is.
    OrvekGames::UI::GloobMainUI* CurrentUI() { return scene.FindComponentOfType<OrvekGames::UI::GloobMainUI>(true); }

    // Both are null until Play has run and belong to the scene of that moment. After a reload they
    // must be looked up again.
    OrvekGames::GamePlay::GamePlayManager* referee = nullptr;
    Engine::SceneNode* body = nullptr;
};

TEST_F(GameScenePause, ThePauseButtonShowsOnlyDuringPlay) {
    EXPECT_FALSE(ui->pauseUI->pauseButton->Node().ActiveInHierarchy()) << "not on the start screen";
    runtime.EnterBackground();
    EXPECT_FALSE(ui->pauseUI->IsPaused()) << "nothing to pause before PLAY";
    Play();
    EXPECT_TRUE(ui->pauseUI->pauseButton->Node().ActiveInHierarchy());
    referee->OnLevelPassed().Raise(*UiTest::LoadedRoom(scene));
    EXPECT_FALSE(ui->pauseUI->pauseButton->Node().ActiveInHierarchy()) << "gone once the room has ended";
}

TEST_F(GameScenePause, PausingStopsTheClockAndTheBodyUntilResume) {
    Play();
    Tap(*ui->pauseUI->pauseButton);
    ASSERT_TRUE(ui->pauseUI->panel->ActiveInHierarchy());
    const float timer = referee->GetTimer();
    const Engine::Vec3 position = body->Position();
    Frames(120);
    // Compared exactly: while paused no time at all may be added, not even a small amount.
    EXPECT_EQ(referee->GetTimer(), timer);
    EXPECT_TRUE(Engine::Vec3::Approximately(body->Position(), position, 1e-5f)) << "the physics stands still";
    Tap(*ui->pauseUI->resumeButton);
    EXPECT_FALSE(ui->pauseUI->panel->ActiveInHierarchy());
    Frames(60);
    // 60 frames are one second of play; asking for 0.9 leaves room for the frame in which the game
    // resumes.
    EXPECT_GT(referee->GetTimer(), timer + 0.9f);
    EXPECT_EQ(runtime.Clock().TimeScale(), 1.0f);
}

TEST_F(GameScenePause, LosingFocusOrGoingToTheBackgroundPausesAndSaves) {
    Play();
    runtime.LoseFocus();
    EXPECT_TRUE(ui->pauseUI->IsPaused());
    // Resumed first, so that the pause found after EnterBackground is due to that call and not
    // left over from the lost focus.
    Tap(*ui->pauseUI->resumeButton);
    // Leaves an unsaved change behind. Without one the store could be clean already and the check
    // below would say nothing about the flush.
    runtime.Prefs().SetInt("SpinCount", 2);
    runtime.EnterBackground();
    EXPECT_TRUE(ui->pauseUI->IsPaused());
    EXPECT_FALSE(runtime.Prefs().IsDirty()) << "the save is flushed on the way to the background";
    runtime.EnterForeground();
    EXPECT_TRUE(ui->pauseUI->IsPaused()) << "the player resumes, not the platform";
}

TEST_F(GameScenePause, RestartLoadsTheSameRoomAndPlaysAtOnce) {
    Play();
    Tap(*ui->pauseUI->pauseButton);
    Engine::Ref<OrvekGames::UI::GloobMainUI> before(ui);
    Tap(*ui->pauseUI->restartButton);
    Frames(3);
    OrvekGames::UI::GloobMainUI* again = CurrentUI();
    ASSERT_NE(again, nullptr);
    ASSERT_FALSE(before) << "the scene was reloaded";
    EXPECT_EQ(again->startUI->levelText->GetText(), "Level 1");
    EXPECT_FALSE(again->startUI->Node().ActiveInHierarchy()) << "no start screen on a restart";
    EXPECT_TRUE(again->pauseUI->IsPlaying());
    auto* newReferee = scene.FindComponentOfType<OrvekGames::GamePlay::GamePlayManager>(true);
    EXPECT_TRUE(newReferee->IsClockRunning());
    // Three frames are 0.05 seconds, so a timer below 0.1 was started anew; the 30 frames of Play
    // alone would already have put it near 0.5.
    EXPECT_LT(newReferee->GetTimer(), 0.1f) << "a fresh clock";
    // The time scale belongs to the runtime, which outlives the scene. If the pause were not
    // lifted on leaving, the new room would stand still.
    EXPECT_EQ(runtime.Clock().TimeScale(), 1.0f);
}

TEST_F(GameScenePause, HomeLoadsTheSameRoomOnItsStartScreen) {
    Play();
    Tap(*ui->pauseUI->pauseButton);
    Engine::Ref<OrvekGames::UI::GloobMainUI> before(ui);
    Tap(*ui->pauseUI->homeButton);
    Frames(3);
    OrvekGames::UI::GloobMainUI* again = CurrentUI();
    ASSERT_NE(again, nullptr);
    ASSERT_FALSE(before);
    EXPECT_TRUE(again->startUI->Node().ActiveInHierarchy());
    EXPECT_EQ(again->startUI->levelText->GetText(), "Level 1");
    EXPECT_FALSE(again->pauseUI->IsPlaying());
    EXPECT_FALSE(scene.FindComponentOfType<OrvekGames::GamePlay::GamePlayManager>(true)->IsClockRunning());
    EXPECT_EQ(runtime.Clock().TimeScale(), 1.0f);
}

// --- the next load after a reset

class GameSceneAtRoomFive : public GameScenePause {
protected:
    void SetUp() override {
        // Written before the base SetUp, because that boots the scene and the level is read from
        // the save then.
        runtime.Prefs().SetString("LevelKey", R"({"number":5,"maxStars":3})");
        GameScenePause::SetUp();
    }
    /// The start screen's settings panel confirms "Reset progress"; the wiped save reloads the scene.
    void ResetProgress() {
        // Raises the panel's signal directly, which skips the two taps. CurrentUI is needed
        // because a test may have reloaded the scene by now.
        CurrentUI()->startUI->OnResetProgress.Raise();
        Frames(40);  // the reset's two quarter-second pauses and the reload
    }
};

// Home (or Restart) reloads the room played; the reset afterwards must not bring that room back on the
// wiped save.
struct LeaveCase {
    const char* name;
    bool restart;
};

// Takes the parameter through WithParamInterface, since the fixture already derives from the test
// base class and TestWithParam would bring in a second one.
class ResetAfterLeavingTest : public GameSceneAtRoomFive, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ResetAfterLeavingTest, TheResetStartsAtLevelOneWithNoRoomChosen) {
    // Makes sure the save at room 5 was really loaded; otherwise finding Level 1 at the end would
    // show nothing.
    ASSERT_EQ(ui->startUI->levelText->GetText(), "Level 5");
    Play();
    Tap(*ui->pauseUI->pauseButton);
    Tap(GetParam().restart ? *ui->pauseUI->restartButton : *ui->pauseUI->homeButton);
    Frames(3);
    ASSERT_EQ(CurrentUI()->startUI->levelText->GetText(), "Level 5") << "the same room again";
    // A restart goes straight into play without the start screen, so the room is left a second
    // time, by Home, to reach the screen from which progress is reset.
    if (GetParam().restart) {
        Tap(*CurrentUI()->pauseUI->pauseButton);
        Tap(*CurrentUI()->pauseUI->homeButton);
        Frames(3);
    }
    ResetProgress();
    EXPECT_EQ(CurrentUI()->startUI->levelText->GetText(), "Level 1");
    EXPECT_FALSE(runtime.Prefs().HasKey("LevelKey")) << "nothing has moved the progress since the reset";
    const auto* game = scene.FindComponentOfType<OrvekGames::GameManager>();
    ASSERT_NE(game, nullptr);
    // Checks the level data as well as the label, since the label alone could be right while
    // another room is loaded.
    EXPECT_EQ(game->GetLevelData()->number, 1) << "the room played is room 1";
}

INSTANTIATE_TEST_SUITE_P(Leaving, ResetAfterLeavingTest,
                         ::testing::Values(LeaveCase{"Home", false}, LeaveCase{"Restart", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSceneAtRoomFive, AResetAfterChoosingARoomStartsAtLevelOne) {
    OrvekGames::Data::NextLoad::Of(scene).chosenRoom = 2;  // as the level-select panel leaves it
    ResetProgress();
    EXPECT_EQ(CurrentUI()->startUI->levelText->GetText(), "Level 1");
    // Zero means that no room is chosen, so the next load goes by the saved progress.
    EXPECT_EQ(UiTest::ChosenRoom(scene), 0);
}

}  // namespace
