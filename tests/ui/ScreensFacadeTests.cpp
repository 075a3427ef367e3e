// The UI facade: how the start screen's buttons lead between the screens, the timed level end, the
// leaderboard's remembered score and the guarded reset of the saved progress.

#include "ScreensFixture.h"

#include "data/PrefKeys.h"
#include "platform/storage/PrefStore.h"

namespace ScreensTest {
namespace {

using OrvekGames::Data::PrefKeys::kOldScore;

// Drives the UI facade by pressing buttons and raising signals on screens assembled by Build, then
// checks what is shown and in which order things happened. One journal holds both the entries made
// by Listen and those of the store and level panels, so comparing it with a list proves the order
// across them. Listen subscribes through ui, so it comes after Build, and a test that is not
// interested in the entries from creation clears the journal before it acts. Timed steps are
// checked by letting Seconds pass just short of the expected moment and then just beyond it.
class FacadeTest : public ScreensFixture {
protected:
    /// Notes each facade signal in the journal.
    void Listen() {
        ui->OnStartGame().Subscribe([this] { journal.push_back("OnStartGame"); });
        ui->OnBackStart().Subscribe([this] {
            // The visibility is read inside the handler, so the entry keeps the state at the
            // moment of the signal and not the state once the press is over.
            journal.push_back(std::string("OnBackStart, start screen ") + (Shown(start) ? "shown" : "hidden"));
        });
        ui->OnLevelClicked().Subscribe([this](int32_t level) { journal.push_back("OnLevelClicked " + std::to_string(level)); });
        ui->OnSettingsDataChanged().Subscribe([this] { journal.push_back("OnSettingsDataChanged"); });
        ui->OnPrivacyPolicyButton().Subscribe([this] { journal.push_back("OnPrivacyPolicyButton"); });
        ui->OnUserDataChanged().Subscribe([this](const std::string& name) { journal.push_back("OnUserDataChanged " + name); });
        ui->OnWin().Subscribe([this] {
            // Read at the moment of the signal as well, which lets the win test tell whether the
            // confetti came before or after OnWin.
            journal.push_back(std::string("OnWin, confetti ") + (confetti->ActiveSelf() ? "on" : "off"));
        });
        ui->OnOpenLeaderboard().Subscribe([this] { journal.push_back("OnOpenLeaderboard"); });
    }
};

TEST_F(FacadeTest, OnCreationOnlyTheStartScreenShows) {
    Build();
    EXPECT_TRUE(Shown(start));
    EXPECT_FALSE(Shown(victory));
    EXPECT_FALSE(Shown(lost));
    EXPECT_FALSE(confetti->ActiveSelf());
    // Creation itself closes the level panel, so this entry leads the journal of any test that
    // does not clear it after Build.
    EXPECT_EQ(journal, (Journal{"levels.Close"}));
    EXPECT_EQ(leaderboard->closes, 1);
}

TEST_F(FacadeTest, StartClosesTheScreenRaisesStartThenShowsTheHand) {
    Build();
    Listen();
    // Subscribed after Listen, so its entry follows OnStartGame. It looks at the hand while the
    // signal is still being raised, and the later check finds the hand shown once the press has
    // returned.
    ui->OnStartGame().Subscribe([this] {
        journal.push_back(std::string("hand ") + (hud->infinityHand->ActiveSelf() ? "shown" : "hidden"));
    });
    // Creation leaves the confetti off, so it is switched on here; otherwise finding it off after
    // Start would prove nothing.
    confetti->SetActive(true);
    start->startButton->Press();
    EXPECT_FALSE(Shown(start));
    EXPECT_EQ(journal, (Journal{"levels.Close", "OnStartGame", "hand hidden"})) << "the flow hears it first";
    EXPECT_TRUE(hud->infinityHand->ActiveSelf());
    EXPECT_FALSE(confetti->ActiveSelf());
    EXPECT_TRUE(joystick->Enabled()) << "the joystick follows presses from now on";
}

TEST_F(FacadeTest, RelaysTheStartScreensOtherButtons) {
    Build();
    Listen();
    journal.clear();
    start->leaderboardButton->Press();
    settings->privacyPolicyButton->Press();  // the panel is closed: nothing
    start->settingsButton->Press();
    settings->privacyPolicyButton->Press();
    settings->soundToggle->button->Press();
    // Setting the text, activating and deactivating must add one OnUserDataChanged between them. A
    // signal at a second step would put an extra entry in the journal and fail the comparison.
    settings->niknameInputField->SetText("Mia");
    settings->niknameInputField->Activate();
    settings->niknameInputField->Deactivate();
    EXPECT_EQ(journal, (Journal{"OnOpenLeaderboard", "OnPrivacyPolicyButton", "OnSettingsDataChanged",
                                "OnUserDataChanged Mia"}));
}

TEST_F(FacadeTest, LevelsOpensThePanelAndAChoiceIsRaised) {
    // Set to something other than the usual first room, so that the 4 in "levels.Setup 4" can be
    // traced to this record.
    levelData.number = 4;
    Build();
    Listen();
    journal.clear();
    start->levelsButton->Press();
    EXPECT_EQ(journal, (Journal{"levels.Setup 4"}));
    EXPECT_FALSE(Shown(start));
    // Calls the panel's own callback in place of a tap on a level. The facade must pass the number
    // on unchanged.
    levels->onLevelClicked(2);
    EXPECT_EQ(journal.back(), "OnLevelClicked 2");
}

TEST_F(FacadeTest, BackFromTheLevelPanelReopensTheStartScreen) {
    Build();
    start->levelsButton->Press();
    // Cleared after the panel has opened, so the single levels.Close expected below belongs to the
    // way back and not to creation.
    journal.clear();
    levels->OnBack();
    EXPECT_EQ(journal, (Journal{"levels.Close"}));
    EXPECT_TRUE(Shown(start));
}

TEST_F(FacadeTest, TheStoreOpensOnTheSkinInUseAndLeavesOnlyCoinsOnTheHud) {
    // The skin number returns as the last figure of "store.Show 0 3", which shows that the store
    // opens on the skin from the player's data.
    playerData.skinNumber = 3;
    Build();
    journal.clear();
    start->storeButton->Press();
    EXPECT_EQ(journal, (Journal{"store.Init", "store.Open", "store.Show 0 3"}));
    EXPECT_FALSE(Shown(start));
    EXPECT_FALSE(hud->helthGroup->ActiveSelf());
    EXPECT_FALSE(hud->mineGroup->ActiveSelf());
    EXPECT_TRUE(hud->starGroup->ActiveSelf());
    EXPECT_TRUE(hud->coinsGroup->ActiveSelf());
}

TEST_F(FacadeTest, BackFromTheStoreRaisesBackStartBeforeTheStartScreenReopens) {
    Build();
    Listen();
    start->storeButton->Press();
    journal.clear();
    ui->storeUI->OnBack.Raise();
    // The order matters to subscribers: at OnBackStart the start screen is still hidden and the
    // store is not yet closed. Both change after the handlers have run.
    EXPECT_EQ(journal, (Journal{"OnBackStart, start screen hidden", "store.Close"}));
    EXPECT_TRUE(Shown(start));
    // Opening the store hid the health and mine groups, so coming back has to restore them or the
    // next room would start without them.
    EXPECT_TRUE(hud->helthGroup->ActiveSelf());
    EXPECT_TRUE(hud->mineGroup->ActiveSelf());
}

TEST_F(FacadeTest, WithoutStoreOrPanelTheirButtonsAreUnavailable) {
    // With neither store nor level panel the facade must still build, and it disables the two
    // buttons so that a press cannot lead to a missing screen.
    Build({.store = false, .levels = false, .leaderboard = false});
    EXPECT_FALSE(start->storeButton->IsInteractable());
    EXPECT_FALSE(start->levelsButton->IsInteractable());
    EXPECT_TRUE(Shown(start));
}

// --- level end

TEST_F(FacadeTest, AWinRaisesOnWinWithConfettiAtOnceThenShowsVictoryAfterTwoSecondsAndTheHudCountsWithItsCoins) {
    Build();
    Listen();
    journal.clear();
    levelResult.win = true;
    int ended = 0;
    // The first callback is the endShow that lets the HUD count its coins; the second is the way
    // on to the next room, which this test leaves empty.
    ui->OpenLevelEnd(
        levelResult, levelData, playerData, [&] {
        ++ended;
        journal.push_back(std::string("endShow, victory ") + (Shown(victory) ? "shown" : "hidden")); }, [] {});
    // Checked before any time passes. The handler saw the confetti off and the next line finds it
    // on, so the signal is raised first and the confetti follows within the same call.
    EXPECT_EQ(journal, (Journal{"OnWin, confetti off"})) << "OnWin comes first, then the confetti";
    EXPECT_TRUE(confetti->ActiveSelf());
    // 1.9 seconds and then 0.2 more put the two checks at 1.9 and 2.1 seconds, on either side of
    // the 2 second delay.
    Seconds(1.9f);
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(Shown(victory));
    Seconds(0.2f);
    EXPECT_TRUE(Shown(victory));
    EXPECT_EQ(ended, 0) << "the HUD's coins wait for the tally to count the room's coins";
    // Brings the total to 3.1 seconds, by which time the tally has counted the room's coins and
    // endShow has run exactly once.
    Seconds(1.0f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(journal.back(), "endShow, victory shown");
}

TEST_F(FacadeTest, ALossShowsDefeatAfterTwoSecondsWithoutOnWinOrEndShow) {
    Build();
    Listen();
    journal.clear();
    levelResult.win = false;
    int ended = 0;
    int next = 0;
    ui->OpenLevelEnd(
        levelResult, levelData, playerData, [&] { ++ended; }, [&] { ++next; });
    Seconds(1.9f);
    EXPECT_FALSE(Shown(lost));
    Seconds(0.2f);
    EXPECT_TRUE(Shown(lost));
    EXPECT_FALSE(Shown(victory));
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(confetti->ActiveSelf());
    EXPECT_EQ(ended, 0);
    // The defeat screen's button runs the last callback given to OpenLevelEnd and closes the
    // screen. A loss never reaches endShow, so ended stays 0.
    lost->checkpointBtn->Press();
    EXPECT_EQ(next, 1);
    EXPECT_FALSE(Shown(lost));
}

TEST_F(FacadeTest, AWinWithoutEndShowStillOpensVictory) {
    Build();
    levelResult.win = true;
    // An empty endShow is allowed: the opening of the victory screen must not depend on there
    // being a callback.
    ui->OpenLevelEnd(levelResult, levelData, playerData, {}, [] {});
    Seconds(2.1f);
    EXPECT_TRUE(Shown(victory));
}

TEST_F(FacadeTest, HudRefreshAndJoystickHidingGoThroughTheFacade) {
    Build();
    playerData.healt = 50.0f;
    playerData.coins = 12;
    // Health 50 fills half of the heart, and the second argument, 2, is what the star text shows.
    ui->SetPlayerData(playerData, 2, 100);
    EXPECT_FLOAT_EQ(hud->heart->GetFillAmount(), 0.5f);
    EXPECT_EQ(hud->starText->GetText(), "2");
    EXPECT_EQ(ui->GetPlayerUI(), hud);
    ui->HidePlayerControl();
    EXPECT_FALSE(joystick->Node().ActiveSelf());
}

// --- leaderboard

TEST_F(FacadeTest, FirstLeaderboardShowingStartsFromZeroAndRemembersTheScore) {
    Build();
    // The score is the sum of the stars over the rooms: 3 + 2 + 1 = 6.
    playerData.stars = {3, 2, 1};
    settingsData.nikname = "Mia";
    settingsData.countryName = "Chile";
    ui->ShowLeaderboard(playerData, settingsData, [] {});
    ASSERT_EQ(leaderboard->showings.size(), 1u);
    EXPECT_EQ(leaderboard->showings[0].previousScore, 0);
    EXPECT_EQ(leaderboard->showings[0].newScore, 6);
    EXPECT_EQ(leaderboard->showings[0].name, "Mia");
    // The fallback of -1 cannot be a score, so a key that was never written is told apart from a
    // stored value.
    EXPECT_EQ(runtime.Prefs().GetInt(kOldScore, -1), 6);

    // The second showing finds the 6 written by the first, so previous and new score are equal and
    // the board has no gain to show.
    ui->ShowLeaderboard(playerData, settingsData, [] {});
    ASSERT_EQ(leaderboard->showings.size(), 2u);
    EXPECT_EQ(leaderboard->showings[1].previousScore, 6);
    EXPECT_EQ(leaderboard->showings[1].newScore, 6);
}

TEST_F(FacadeTest, TheScoreIsRememberedBeforeTheBoardShows) {
    Build();
    playerData.stars = {2};
    // The remembered 1 differs from the new score 2. If the new score were stored before the old
    // one was read, the board would be given 2 as the previous score.
    runtime.Prefs().SetInt(kOldScore, 1);
    int seenInShow = -1;
    ui->ShowLeaderboard(playerData, settingsData, [] {});
    seenInShow = runtime.Prefs().GetInt(kOldScore, -1);
    EXPECT_EQ(leaderboard->showings.at(0).previousScore, 1);
    EXPECT_EQ(seenInShow, 2);
}

TEST_F(FacadeTest, WithoutALeaderboardNothingIsShownReadOrWritten) {
    Build({.store = true, .levels = true, .leaderboard = false});
    playerData.stars = {3};
    int completed = 0;
    ui->ShowLeaderboard(playerData, settingsData, [&] { ++completed; });
    ui->CloseLeaderboard();
    // Asks for the key itself, since reading it with a default would hide a stored zero.
    EXPECT_FALSE(runtime.Prefs().HasKey(kOldScore));
    EXPECT_EQ(completed, 0);
}

// --- reset

TEST_F(FacadeTest, ResetWipesOnceAndReloadsOncePerScene) {
    Build();
    runtime.Prefs().SetInt("LevelKey", 5);
    ui->ResetGame();
    EXPECT_FALSE(runtime.Prefs().HasKey("LevelKey")) << "deleted at once";
    // Written after the first wipe, so it can survive only if the second call does not wipe again.
    runtime.Prefs().SetInt("Marker", 1);
    ui->ResetGame();
    EXPECT_TRUE(runtime.Prefs().HasKey("Marker")) << "a second reset in the same scene is ignored";
    // The reference turns false when its object is destroyed. The plain ui pointer must not be
    // used once the scene has been reloaded.
    Engine::Ref<OrvekGames::UI::GloobMainUI> facade(ui);
    Seconds(0.6f);
    EXPECT_FALSE(facade) << "the scene was reloaded";
    EXPECT_TRUE(runtime.Prefs().HasKey("Marker"));
}

TEST_F(FacadeTest, TheResetControlAsksFirstAndResetsOnTheSecondTap) {
    Build();
    runtime.Prefs().SetInt("LevelKey", 5);
    start->settingsButton->Press();
    ASSERT_TRUE(settings->resetText);
    EXPECT_EQ(settings->resetText->GetText(), "Reset progress");
    settings->resetButton->Press();
    EXPECT_EQ(settings->resetText->GetText(), "Sure?");
    EXPECT_TRUE(runtime.Prefs().HasKey("LevelKey")) << "one tap only asks";
    settings->resetButton->Press();
    EXPECT_FALSE(runtime.Prefs().HasKey("LevelKey"));
    EXPECT_TRUE(ui->isRessetd);
}

TEST_F(FacadeTest, TheResetQuestionLapsesAndClosingThePanelDropsIt) {
    Build();
    runtime.Prefs().SetInt("LevelKey", 5);
    start->settingsButton->Press();
    settings->resetButton->Press();
    Seconds(3.2f);
    EXPECT_EQ(settings->resetText->GetText(), "Reset progress");
    // The question has lapsed by now, so this tap asks again instead of resetting. Closing the
    // panel drops that question too, which makes the tap after reopening a first tap once more.
    // Three taps therefore wipe nothing.
    settings->resetButton->Press();
    settings->closeButton->Press();
    start->settingsButton->Press();
    settings->resetButton->Press();
    EXPECT_TRUE(runtime.Prefs().HasKey("LevelKey"));
    EXPECT_FALSE(ui->isRessetd);
}

}  // namespace
}  // namespace ScreensTest
