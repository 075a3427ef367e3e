// The start screen, its settings panel and toggles, and the self-contained options menu.

#include "ScreensFixture.h"

#include "config/UserConfig.h"
#include "ui/Options.h"

namespace ScreensTest {
namespace {

// These tests share one pattern: fill the records the screens read (levelData, settingsData,
// gameConfig), call Build(), then press buttons or edit the field and check both the widgets and
// the records. Settings changes travel from a widget into settingsData and out through the ui
// events, so tests subscribe after Build() and before the action. The options menu tests further
// down skip Build() and make their own node, because that menu keeps its flags and its change
// event as statics.
class StartScreenTest : public ScreensFixture {};

TEST_F(StartScreenTest, ShowsTheLevelNumberAfterItsPrefix) {
    // Set before Build(), because the label is checked straight after it with no frame or refresh
    // between.
    levelData.number = 12;
    Build();
    EXPECT_EQ(start->levelText->GetText(), "Level 12");
}

TEST_F(StartScreenTest, OnCreationThePanelIsClosedAndTheJoystickHiddenAndIdle) {
    Build();
    EXPECT_FALSE(settings->openedContent->ActiveSelf());
    EXPECT_TRUE(settings->closedContent->ActiveSelf());
    // Hiding means disabling the components. The node itself has to stay active, as the last check
    // demands.
    EXPECT_FALSE(joystick->back->Enabled());
    EXPECT_FALSE(joystick->knob->Enabled());
    EXPECT_FALSE(joystick->Enabled()) << "no per-frame work until the start button";
    EXPECT_TRUE(joystick->Node().ActiveSelf());
}

TEST_F(StartScreenTest, TheSettingsButtonOpensThePanelAndCloseClosesIt) {
    Build();
    start->settingsButton->Press();
    // The two contents swap: while one is active the other is not, in both directions.
    EXPECT_TRUE(settings->openedContent->ActiveSelf());
    EXPECT_FALSE(settings->closedContent->ActiveSelf());
    settings->closeButton->Press();
    EXPECT_FALSE(settings->openedContent->ActiveSelf());
    EXPECT_TRUE(settings->closedContent->ActiveSelf());
}

TEST_F(StartScreenTest, AnEnteredNicknameIsStoredAndRaisedOnce) {
    settingsData.nikname = "Player123";
    Build();
    EXPECT_EQ(settings->niknameInputField->GetText(), "Player123") << "the saved name fills the field";
    // Collecting the names checks count and content at once: a second raise would give a
    // two-element vector and fail the comparison.
    std::vector<std::string> raised;
    ui->OnUserDataChanged().Subscribe([&](const std::string& name) { raised.push_back(name); });
    start->settingsButton->Press();
    // The text is set between Activate and Deactivate, as a real edit would run. Checks come only
    // after Deactivate, so the test does not fix which of the steps stores the name.
    settings->niknameInputField->Activate();
    // The outer spaces and the two-byte letter are deliberate: trimming the name or dropping
    // non-ASCII bytes would break the equality below.
    settings->niknameInputField->SetText(" Zoë ");
    settings->niknameInputField->Deactivate();
    EXPECT_EQ(settingsData.nikname, " Zoë ") << "taken as typed";
    EXPECT_EQ(raised, (std::vector<std::string>{" Zoë "}));
}

TEST_F(StartScreenTest, AnEmptyNicknameEntryChangesNothing) {
    settingsData.nikname = "Mia";
    Build();
    // Counting starts after Build(), so nothing raised while the screen is created is included.
    int raised = 0;
    ui->OnUserDataChanged().Subscribe([&](const std::string&) { ++raised; });
    start->settingsButton->Press();
    settings->niknameInputField->Activate();
    settings->niknameInputField->SetText("");
    settings->niknameInputField->Deactivate();
    EXPECT_EQ(settingsData.nikname, "Mia");
    EXPECT_EQ(raised, 0);
}

class ToggleTest : public ScreensFixture, public ::testing::WithParamInterface<int> {};

// The index order, 0 vibration, 1 sound, 2 music, must match FieldOf and the names in the suite
// below. If they drift apart, a test presses one toggle and checks another's field.
OrvekGames::UI::SettingsToggleUI* ToggleOf(OrvekGames::UI::SettingUI& panel, int which) {
    switch (which) {
        case 0: return panel.vibrationToggle.Get();
        case 1: return panel.soundToggle.Get();
        default: return panel.musicToggle.Get();
    }
}
// Returns a reference into the record, so tests can write a field as well as read it.
bool& FieldOf(OrvekGames::Settings::SettingsData& data, int which) {
    switch (which) {
        case 0: return data.vibrationIsOn;
        case 1: return data.soundIsOn;
        default: return data.musicIsOn;
    }
}

TEST_P(ToggleTest, AClickWritesItsFieldThenAnnouncesTheChange) {
    Build();
    int changed = 0;
    // The check sits inside the handler to prove the order. If the event were raised before the
    // write, the field would still be true at this moment, though it would look right after the
    // press.
    ui->OnSettingsDataChanged().Subscribe([&] {
        ++changed;
        EXPECT_FALSE(FieldOf(settingsData, GetParam())) << "the record is written before the change is raised";
    });
    start->settingsButton->Press();
    OrvekGames::UI::SettingsToggleUI* toggle = ToggleOf(*settings, GetParam());
    // The press flips the state, so the expectations below hold only if the toggle starts on.
    ASSERT_TRUE(toggle->IsOn());
    toggle->button->Press();
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(FieldOf(settingsData, GetParam()));
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(toggle->toggleOn_Image->Node().ActiveSelf());
    EXPECT_TRUE(toggle->toggleOff_Image->Node().ActiveSelf());
    // For the sound toggle, index 1, this checks fields 0 and 2, which start on and have to stay
    // on.
    for (int other = 0; other < 3; ++other) {
        if (other == GetParam()) continue;
        EXPECT_TRUE(FieldOf(settingsData, other)) << "only its own field changes";
    }
}

TEST_P(ToggleTest, OpeningThePanelShowsTheRecordAsItIsNow) {
    Build();
    // Changed after Build() and without telling the panel, so a toggle that kept the value it read
    // at creation would still show on.
    FieldOf(settingsData, GetParam()) = false;
    start->settingsButton->Press();
    OrvekGames::UI::SettingsToggleUI* toggle = ToggleOf(*settings, GetParam());
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_TRUE(toggle->toggleOff_Image->Node().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Toggles, ToggleTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Names the cases for the test report: index 1 becomes "Sound".
                             return std::string(info.param == 0 ? "Vibration" : info.param == 1 ? "Sound"
                                                                                                : "Music");
                         });

TEST_F(StartScreenTest, SetIsOnOfShowsTheStateWithoutRaising) {
    Build();
    int clicked = 0;
    // OnClicked stands for a player's click. Raising it from SetIsOnOf would make a mere refresh
    // of the display look like a settings change.
    settings->musicToggle->OnClicked.Subscribe([&](bool) { ++clicked; });
    settings->musicToggle->SetIsOnOf(false);
    EXPECT_FALSE(settings->musicToggle->IsOn());
    EXPECT_FALSE(settings->musicToggle->toggleOn_Image->Node().ActiveSelf());
    EXPECT_EQ(clicked, 0);
}

TEST_F(StartScreenTest, TheCountrysFlagReplacesTheLaidOutOne) {
    OrvekGames::UserConfig users;
    // The default differs from the country's flag, so falling back to it would fail the test.
    users.defFlag = "Shapes/White";
    users.flags = {"Shapes/Circle"};
    // make_shared copies the local config, so later edits to users would not reach gameConfig.
    gameConfig.userConfig = Engine::Asset<OrvekGames::UserConfig>(std::make_shared<OrvekGames::UserConfig>(users),
                                                                  "Configs/TestUsers");
    // The country matches the last part of the path: "Circle" selects "Shapes/Circle".
    settingsData.countryName = "Circle";
    Build();
    EXPECT_EQ(settings->flafImage->GetSprite().Path(), "Shapes/Circle");
}

TEST_F(StartScreenTest, AnEmptyCountryLeavesTheLaidOutFlag) {
    settingsData.countryName = "";
    Build();
    EXPECT_FALSE(settings->flafImage->GetSprite());
}

// --- options menu

class OptionsTest : public ScreensFixture {
protected:
    // The node stays inactive until all four buttons are assigned. Activated earlier, the menu
    // would start with its button fields still unset. One frame then runs before the test touches
    // it.
    void BuildMenu() {
        Engine::SceneNode& node = scene.CreateNode("Options");
        node.SetActive(false);
        menu = &node.AddComponent<OrvekGames::UI::Options>();
        menu->_optionsButton = &NewButton("Menu", &node);
        menu->_bgmButton = &NewButton("Music", &node);
        menu->_sfxButton = &NewButton("Effects", &node);
        menu->_vibrationButton = &NewButton("Vibration", &node);
        node.SetActive(true);
        Frame();
    }
    // Null until BuildMenu() runs, so each test calls that first. The scene node holds the
    // component.
    OrvekGames::UI::Options* menu = nullptr;
};

TEST_F(OptionsTest, ItClosesItselfFiveSecondsAfterOpening) {
    BuildMenu();
    EXPECT_EQ(OrvekGames::UI::Options::Instance(), menu);
    menu->_optionsButton->Press();
    EXPECT_TRUE(menu->IsOpened());
    // The two waits bracket the limit: 4.8 s is still open, 5.3 s is closed. The margins leave
    // room for frame steps.
    Seconds(4.8f);
    EXPECT_TRUE(menu->IsOpened());
    Seconds(0.5f);
    EXPECT_FALSE(menu->IsOpened());
}

TEST_F(OptionsTest, AFlagPressAtFourSecondsKeepsItOpenUntilFiveSecondsAfterThePress) {
    BuildMenu();
    // The flag is static and outlives the menu, so the test compares with the value it finds
    // instead of assuming a default.
    const bool music = OrvekGames::UI::Options::BGM();
    int changed = 0;
    // The event is static too. The scoped connection ends with the test; otherwise the handler
    // would keep a reference to a local counter that no longer exists.
    auto connection = OrvekGames::UI::Options::OnSettingsChanged.SubscribeScoped([&] { ++changed; });
    menu->_optionsButton->Press();
    Seconds(4.0f);
    menu->_bgmButton->Press();
    EXPECT_EQ(OrvekGames::UI::Options::BGM(), !music);
    EXPECT_EQ(changed, 1);
    // 4.0 + 4.8 = 8.8 s is past the first limit of 5 s but short of 9 s, the limit counted from
    // the press. The next half second crosses it.
    Seconds(4.8f);
    EXPECT_TRUE(menu->IsOpened()) << "8.8 s after opening";
    Seconds(0.5f);
    EXPECT_FALSE(menu->IsOpened());
    menu->_bgmButton->Press();  // flip it back for the other tests of this process
}

TEST_F(OptionsTest, FlagButtonsTintByTheStateTheyLeave) {
    BuildMenu();
    const bool effects = OrvekGames::UI::Options::SFX();
    menu->_sfxButton->Press();
    // If effects were on, the press turns them off and the button takes _offColor; if they were
    // off, it takes _activeColor.
    const Engine::Rgba expected = effects ? menu->_offColor : menu->_activeColor;
    EXPECT_EQ(menu->_sfxButton->TargetGraphic()->GetColor(), expected);
    // The second press restores the static flag for later tests and shows that the button toggles
    // it.
    menu->_sfxButton->Press();
    EXPECT_EQ(OrvekGames::UI::Options::SFX(), effects);
}

TEST_F(OptionsTest, ClosedByItsButtonItStaysClosed) {
    BuildMenu();
    menu->_optionsButton->Press();
    Seconds(1.0f);
    menu->_optionsButton->Press();
    EXPECT_FALSE(menu->IsOpened());
    // 1 + 6 = 7 s takes the test past the moment the automatic close was due. A leftover timer
    // that toggled the menu would open it again here.
    Seconds(6.0f);
    EXPECT_FALSE(menu->IsOpened());
}

TEST_F(OptionsTest, EnabledAgainWhileOpenItCloses) {
    BuildMenu();
    menu->_optionsButton->Press();
    // No frame runs between disabling and enabling, so the close cannot depend on time passing.
    menu->SetEnabled(false);
    menu->SetEnabled(true);
    EXPECT_FALSE(menu->IsOpened());
}

}  // namespace
}  // namespace ScreensTest
