/*
 * Provides the base class and the fakes for testing the facade without the real scene. Build
 * creates the screens, hands their pointers to the facade, switches the tree on, calls Init and
 * runs one frame; after that a test presses buttons and moves time with Frame or Seconds. The
 * store and level-panel fakes append to the fixture's journal, while the leaderboard fake keeps
 * its own records. The fixture owns the runtime and the data objects, whereas nodes and components
 * are created through the scene and are only pointed to from here.
 */
#pragma once
// The game's screens built in code under a canvas, wired the way the screen files wire them, with
// stand-ins for the store, the level-select panel and the leaderboard that note what the facade asks
// of them. The whole tree is built inactive and switched on at once, as a scene load does.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/GameConfig.h"
#include "config/LevelResult.h"
#include "data/LevelData.h"
#include "data/PlayerData.h"
#include "data/SettingsData.h"
#include "platform/core/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/GloobMainUI.h"
#include "ui/ILeaderboardScreen.h"
#include "ui/ILevelsPanelScreen.h"
#include "ui/IStoreScreen.h"
#include "ui/LostUI.h"
#include "ui/PlayerControllUI.h"
#include "ui/PlayerUI.h"
#include "ui/SettingUI.h"
#include "ui/SettingsToggleUI.h"
#include "ui/StartUI.h"
#include "ui/VictoryUI.h"

namespace ScreensTest {

using Journal = std::vector<std::string>;

// Holds the journal by reference, so the journal has to exist for as long as the fake is called.
class FakeStore final : public OrvekGames::UI::IStoreScreen {
public:
    explicit FakeStore(Journal& journal) : journal_(journal) {}
    void Init(OrvekGames::Data::PlayerData&) override { journal_.push_back("store.Init"); }
    void Open() override { journal_.push_back("store.Open"); }
    void Show(int32_t tab, int32_t skin) override {
        // Show(0, 3) becomes "store.Show 0 3"; tests compare this text exactly.
        journal_.push_back("store.Show " + std::to_string(tab) + " " + std::to_string(skin));
    }
    void Close() override { journal_.push_back("store.Close"); }

private:
    Journal& journal_;
};

// Besides noting calls, it keeps the choice callback so that a test can pick a level without a
// real panel.
class FakeLevels final : public OrvekGames::UI::ILevelsPanelScreen {
public:
    explicit FakeLevels(Journal& journal) : journal_(journal) {}
    void Setup(const OrvekGames::GameConfig&, OrvekGames::Data::LevelData& level, OrvekGames::Data::PlayerData&,
               std::function<void(int32_t)> clicked) override {
        // Only the level number is noted, read at the time of the call; the config and the player
        // data are ignored.
        journal_.push_back("levels.Setup " + std::to_string(level.number));
        onLevelClicked = std::move(clicked);
    }
    void Close() override { journal_.push_back("levels.Close"); }
    // Empty until Setup has run, and calling it before then throws std::bad_function_call. A
    // further Setup replaces it.
    std::function<void(int32_t)> onLevelClicked;

private:
    Journal& journal_;
};

// Does not write to the journal, so its calls cannot be ordered against the other screens'
// entries; tests look at showings and closes instead.
class FakeLeaderboard final : public OrvekGames::UI::ILeaderboardScreen {
public:
    // The strings are copies, so a record stays valid after the facade's call has returned.
    struct Showing {
        int32_t previousScore;
        int32_t newScore;
        std::string name;
        std::string flag;
    };
    void Show(int32_t previousScore, int32_t newScore, const std::string& name, const std::string& flag,
              std::function<void()> onComplete) override {
        showings.push_back({previousScore, newScore, name, flag});
        // Stored but not run by the fake: the board counts as finished only if a test calls
        // complete. Each Show replaces the previous callback.
        complete = std::move(onComplete);
    }
    void Close() override { ++closes; }
    std::vector<Showing> showings;
    std::function<void()> complete;
    int closes = 0;
};

// Inline because it is defined in a header that several test sources may include.
inline Engine::RuntimeOptions Headless() {
    Engine::RuntimeOptions options;
    options.headless = true;
    // JELLY_SOURCE_DIR has to be a string literal from the build, since it is joined to "/assets"
    // at compile time.
    options.assetsRoot = JELLY_SOURCE_DIR "/assets";
    return options;
}

/// Which optional screens the facade gets.
struct Optional {
    // Everything is present by default, so Build() gives the full set. Designated initialisers
    // have to name the fields in this order, and a field left out stays true.
    bool store = true;
    bool levels = true;
    bool leaderboard = true;
};

// googletest creates a new object for each test, so the runtime, the journal and the data are not
// carried over between tests as members.
class ScreensFixture : public ::testing::Test {
protected:
    // scene is bound to a reference taken from runtime, so runtime has to be declared first:
    // members are initialised in declaration order.
    ScreensFixture() : runtime(Headless()), scene(runtime.GetScene()) {}

    /// Builds every screen and the facade, switches the tree on and runs the first frame (the start
    /// callbacks wire the start screen).
    void Build(Optional optional = {}) {
        root = &scene.CreateNode("UI");
        // Keeps the components inactive in the hierarchy while their fields are still null; the
        // tree goes live only after the facade has been wired.
        root->SetActive(false);
        root->AddComponent<Engine::Canvas>();
        auto& scaler = root->AddComponent<Engine::CanvasScaler>();
        scaler.mode = Engine::CanvasScaler::Mode::ScaleWithScreenSize;
        scaler.referenceResolution = Engine::CanvasScaler::kGameReferenceResolution;
        scaler.match = 1.0f;

        // The screens come before the facade because the assignments below copy these pointers; a
        // screen built later would reach the facade as null.
        BuildStart();
        BuildVictory();
        BuildLost();
        BuildHud();
        confetti = &Node("Confetti", root);

        auto& facade = Node("Facade", root).AddComponent<OrvekGames::UI::GloobMainUI>();
        ui = &facade;
        facade.startUI = start;
        facade.victoryUI = victory;
        facade.lostUI = lost;
        facade.playerUI = hud;
        facade.confettiGroup = confetti;
        // There is no fixture member for the store, so tests reach it through ui->storeUI.
        if (optional.store) facade.storeUI = &Node("Store", root).AddComponent<FakeStore>(journal);
        if (optional.levels) {
            levels = &Node("Levels", root).AddComponent<FakeLevels>(journal);
            facade.levelsPanelUI = levels;
        }
        if (optional.leaderboard) {
            leaderboard = &Node("Leaderboard", root).AddComponent<FakeLeaderboard>();
            facade.leaderboardUI = leaderboard;
        }
        root->SetActive(true);
        // Runs after the tree is switched on and before the first frame, so the data has been
        // handed over by the time the start callbacks run. Values that must be known at that point
        // are set before Build.
        facade.Init(levelData, playerData, gameConfig, settingsData);
        Frame();
    }

    // Base for the other helpers: nodes of the screens get a RectTransform here before anything
    // else is added.
    Engine::SceneNode& Node(const std::string& name, Engine::SceneNode* parent) {
        Engine::SceneNode& node = scene.CreateNode(name, parent);
        node.AddComponent<Engine::RectTransform>();
        return node;
    }
    // The image and the button share one node, and the returned button gives access to that node,
    // as NewToggle uses it.
    Engine::Button& NewButton(const std::string& name, Engine::SceneNode* parent) {
        Engine::SceneNode& node = Node(name, parent);
        node.AddComponent<Engine::Image>();
        return node.AddComponent<Engine::Button>();
    }
    Engine::Text& NewText(const std::string& name, Engine::SceneNode* parent) {
        return Node(name, parent).AddComponent<Engine::Text>();
    }
    // The toggle sits on the button's own node, with the on and off images as its children.
    OrvekGames::UI::SettingsToggleUI& NewToggle(const std::string& name, Engine::SceneNode* parent) {
        Engine::Button& button = NewButton(name, parent);
        auto& toggle = button.Node().AddComponent<OrvekGames::UI::SettingsToggleUI>();
        toggle.button = &button;
        toggle.toggleOn_Image = &Node("On", &button.Node()).AddComponent<Engine::Image>();
        toggle.toggleOff_Image = &Node("Off", &button.Node()).AddComponent<Engine::Image>();
        return toggle;
    }

    void BuildStart() {
        Engine::SceneNode& screen = Node("Start", root);
        start = &screen.AddComponent<OrvekGames::UI::StartUI>();
        start->startButton = &NewButton("StartButton", &screen);
        start->storeButton = &NewButton("StoreButton", &screen);
        start->levelsButton = &NewButton("LevelsButton", &screen);
        start->settingsButton = &NewButton("SettingsButton", &screen);
        start->leaderboardButton = &NewButton("LeaderboardButton", &screen);
        start->levelText = &NewText("LevelText", &screen);

        // A child of the start screen, so the settings panel is hidden along with it.
        Engine::SceneNode& panel = Node("Settings", &screen);
        settings = &panel.AddComponent<OrvekGames::UI::SettingUI>();
        // The controls are children of this node rather than of the panel, so a closed panel makes
        // them inactive in the hierarchy and their presses have no effect.
        Engine::SceneNode& opened = Node("Opened", &panel);
        settings->openedContent = &opened;
        settings->closedContent = &Node("Closed", &panel);
        settings->closeButton = &NewButton("Close", &opened);
        settings->privacyPolicyButton = &NewButton("Privacy", &opened);
        settings->vibrationToggle = &NewToggle("Vibration", &opened);
        settings->soundToggle = &NewToggle("Sound", &opened);
        settings->musicToggle = &NewToggle("Music", &opened);
        Engine::SceneNode& field = Node("Nickname", &opened);
        field.AddComponent<Engine::Image>();
        settings->niknameInputField = &field.AddComponent<Engine::InputField>();
        settings->flafImage = &Node("Flag", &opened).AddComponent<Engine::Image>();
        settings->resetButton = &NewButton("Reset", &opened);
        // The label is a child of the reset button, but the settings screen gets it as a separate
        // field because its text changes between taps.
        settings->resetText = &NewText("ResetText", &settings->resetButton->Node());
        start->settingsUI = settings;

        // The joystick lives beside the start screen: it keeps working once the screen is closed.
        Engine::SceneNode& stick = Node("Joystick", root);
        joystick = &stick.AddComponent<OrvekGames::UI::PlayerControllUI>();
        Engine::SceneNode& base = Node("Base", &stick);
        joystick->back = &base.AddComponent<Engine::Image>();
        Engine::SceneNode& knob = Node("Knob", &base);
        knob.GetComponent<Engine::RectTransform>()->anchoredPosition = {90.0f, 0.0f};
        joystick->knob = &knob.AddComponent<Engine::Image>();
        start->playerControllUI = joystick;
    }

    void BuildVictory() {
        Engine::SceneNode& screen = Node("Victory", root);
        victory = &screen.AddComponent<OrvekGames::UI::VictoryUI>();
        victory->topText = &NewText("Time", &screen);
        victory->midText = &NewText("Rescued", &screen);
        victory->lowerText = &NewText("Enemies", &screen);
        victory->coinsValueText = &NewText("Coins", &screen);
        // Each star is registered twice: in starsDatas together with its slot, and in starsImages
        // alone. Both lists are filled in the same pass, so an index means the same star in each.
        for (int i = 0; i < 3; ++i) {
            Engine::SceneNode& slot = Node("Slot" + std::to_string(i), &screen);
            auto& star = Node("Star", &slot).AddComponent<Engine::Image>();
            victory->starsDatas.push_back({&star, &slot});
            victory->starsImages.push_back(&star);
        }
        victory->continueBtn = &NewButton("Continue", &screen);
    }

    void BuildLost() {
        Engine::SceneNode& screen = Node("Lost", root);
        lost = &screen.AddComponent<OrvekGames::UI::LostUI>();
        lost->checkpointBtn = &NewButton("Again", &screen);
    }

    void BuildHud() {
        Engine::SceneNode& screen = Node("Hud", root);
        hud = &screen.AddComponent<OrvekGames::UI::PlayerUI>();
        // The icons and texts are placed under their group nodes, so switching a group off hides
        // its whole content.
        hud->helthGroup = &Node("Health", &screen);
        hud->heart = &Node("Heart", hud->helthGroup.Get()).AddComponent<Engine::Image>();
        hud->heartText = &NewText("HeartText", hud->helthGroup.Get());
        hud->mineGroup = &Node("Mines", &screen);
        hud->mineText = &NewText("MineText", hud->mineGroup.Get());
        hud->starGroup = &Node("Stars", &screen);
        hud->starText = &NewText("StarText", hud->starGroup.Get());
        hud->coinsGroup = &Node("CoinsGroup", &screen);
        hud->coinText = &NewText("CoinText", hud->coinsGroup.Get());
        hud->infinityHand = &Node("Hand", &screen);
        // Starts hidden, so that a test can see the start of the game switch it on.
        hud->infinityHand->SetActive(false);
    }

    // The default step is one frame at 60 per second; Seconds passes 0.1 instead, to need fewer
    // frames.
    void Frame(int count = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) runtime.Frame(dt);
    }
    /// Frames of 0.1 s until `seconds` have passed.
    void Seconds(float seconds) {
        // Adding 0.5 rounds to the nearest frame instead of cutting off: 1.9 gives 19.5 and so 19
        // frames. Without it, a product slightly below 19 would lose a frame. Times finer than a
        // tenth are rounded.
        const int frames = static_cast<int>(seconds * 10.0f + 0.5f);
        Frame(frames, 0.1);
    }

    // A null screen counts as not shown. The check looks at the hierarchy, so a screen under an
    // inactive parent is hidden even if its own node is active.
    bool Shown(const Engine::Component* screen) const { return screen && screen->Node().ActiveInHierarchy(); }

    Engine::Runtime runtime;
    Engine::Scene& scene;
    // Declared after runtime and therefore destroyed before it, so the fakes must not write to it
    // from a destructor.
    Journal journal;

    OrvekGames::Data::LevelData levelData;
    OrvekGames::Data::PlayerData playerData;
    OrvekGames::GameConfig gameConfig;
    OrvekGames::Settings::SettingsData settingsData;
    OrvekGames::GamePlay::LevelResult levelResult;

    // Non-owning, and null until Build sets them; levels and leaderboard stay null when left out.
    // After a scene reload they must not be followed any more.
    Engine::SceneNode* root = nullptr;
    Engine::SceneNode* confetti = nullptr;
    OrvekGames::UI::GloobMainUI* ui = nullptr;
    OrvekGames::UI::StartUI* start = nullptr;
    OrvekGames::UI::SettingUI* settings = nullptr;
    OrvekGames::UI::PlayerControllUI* joystick = nullptr;
    OrvekGames::UI::VictoryUI* victory = nullptr;
    OrvekGames::UI::LostUI* lost = nullptr;
    OrvekGames::UI::PlayerUI* hud = nullptr;
    FakeLevels* levels = nullptr;
    FakeLeaderboard* leaderboard = nullptr;
};

}  // namespace ScreensTest
