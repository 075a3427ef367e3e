// The screen files as a player sees them on portrait phones of three sizes and with a notch: every
// control is a finger-sized target inside the safe area, no two controls overlap, and every label fits
// its box. Then the files wired together in the game scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/GameConfig.h"
#include "data/LevelData.h"
#include "data/PlayerData.h"
#include "leaderboard/LeaderboardUI.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "store/StoreUI.h"
#include "ui/GloobMainUI.h"
#include "ui/LevelsPanelUI.h"
#include "ui/PanelResizer.h"
#include "ui/PauseUI.h"
#include "ui/StartUI.h"
#include "ui/VictoryUI.h"

namespace {

// A screen size in pixels with its notch. Each phone is combined with each screen case, so a new
// row here adds a run of every layout test for all the screens.
struct Phone {
    const char* name;
    int width;
    int height;
    float notch;  // pixels lost at the top (and a third of it at the bottom) to the safe area
};

const Phone kPhones[] = {{"Small", 540, 960, 0}, {"Reference", 1080, 1920, 0}, {"Tall", 1080, 2400, 0}, {"Notched", 1080, 2400, 120}};

// Compared with RectTransform sizes, which are in layout units, so the same limit serves phones of
// different pixel sizes.
constexpr float kMinTarget = 120.0f;  // layout units at the 1080 × 1920 reference

// When fill is set, open is not pressed as a button. It then only becomes part of the test's name,
// as "Price" and "WideName" do.
struct ScreenCase {
    const char* file;
    const char* open;                        // a button to press first (a panel inside the screen), or ""
    void (*fill)(Engine::Scene&) = nullptr;  // fills a screen whose content comes at run time
};

// Thirty rooms, the first ones won, the current one in the middle.
void FillLevels(Engine::Scene& scene) {
    // The flag lets the search find the panel even while it is inactive.
    auto* panel = scene.FindComponentOfType<OrvekGames::UI::LevelsPanelUI>(true);
    ASSERT_NE(panel, nullptr);
    // Static, so that the data handed to Setup outlives this function: the frame and the checks
    // run after it has returned.
    static OrvekGames::GameConfig config;
    static OrvekGames::Data::LevelData level;
    static OrvekGames::Data::PlayerData profile;
    config.maxLevels = 30;
    level.number = 14;
    // Thirteen entries lead up to level 14. They mix every star count from 0 to 3, so each look of
    // a finished level is laid out.
    profile.stars = {3, 2, 1, 3, 3, 0, 2, 3, 1, 1, 2, 3, 3};
    panel->Setup(config, level, profile, [](int32_t) {});
}

// The store as the facade opens it, for a player who can pay for some skins.
void OpenStore(Engine::Scene& scene) {
    auto* store = scene.FindComponentOfType<OrvekGames::Store::StoreUI>(true);
    ASSERT_NE(store, nullptr);
    static OrvekGames::Data::PlayerData profile;
    profile.coins = 99999;
    store->Init(profile);
    store->Open();
    // Shows the first tab with the profile's own skin.
    store->Show(0, profile.skinNumber);
}

// Builds on OpenStore, after which the store is active and can be found without the flag for
// inactive nodes.
void OpenStoreOnAPrice(Engine::Scene& scene) {
    OpenStore(scene);
    auto* store = scene.FindComponentOfType<OrvekGames::Store::StoreUI>();
    ASSERT_NE(store, nullptr);
    // The dearest skin, whose price is the widest.
    store->storeSkinContentUI->GetStoreItemUIs()->back()->button->Press();
}

// The longest nickname the settings take (16 characters), in the widest letters, then with emoji.
void ShowBoardWith(Engine::Scene& scene, const std::string& nickname) {
    auto* board = scene.FindComponentOfType<OrvekGames::UI::LeaderboardUI>(true);
    ASSERT_NE(board, nullptr);
    // The scores run from 12 to 40, and the empty callback means nothing is told when the showing
    // ends.
    board->Show(12, 40, nickname, "Flags/Germany", {});
}
void ShowBoardWide(Engine::Scene& scene) { ShowBoardWith(scene, "WWWWWWWWWWWWWWWW"); }
// Each escaped group is one four-byte UTF-8 character. A hex escape runs on as long as hex digits
// follow, so the letter right after one must not be A to F; M ends it properly.
void ShowBoardEmoji(Engine::Scene& scene) { ShowBoardWith(scene, "\xF0\x9F\x98\x80MÖWENWÜRMWWW\xF0\x9F\x8E\x89"); }

void OpenClothes(Engine::Scene& scene) {
    OpenStore(scene);
    auto* store = scene.FindComponentOfType<OrvekGames::Store::StoreUI>();
    ASSERT_NE(store, nullptr);
    // Presses the second tab, so the page opens through the same button a player would use.
    store->storeTabs.at(1).tabButtonUI->button->Press();
}

// Declared early because the fixture's inline ScrolledAway() calls it before its definition.
bool Overlap(const Engine::UiRect& a, const Engine::UiRect& b);

// Each test gets its own runtime and loads one screen on one phone. With twelve screen cases and
// four phones, each TEST_P below runs 48 times. Open() must come first in a test, as it sets up
// all that the other helpers read.
class ScreenLayoutTest : public ::testing::TestWithParam<std::tuple<ScreenCase, Phone>> {
protected:
    ScreenLayoutTest() : runtime(Options()), scene(runtime.GetScene()) {}

    static Engine::RuntimeOptions Options() {
        Engine::RuntimeOptions options;
        options.headless = true;
        options.assetsRoot = JELLY_ASSETS_DIR;  // with the built sounds the character needs
        return options;
    }

    // The order matters: the phone's size and safe area are set before the screen loads, a frame
    // runs before anything is pressed, and another follows each change so the screen can react.
    // The checks then read a finished layout.
    void Open() {
        const Phone& phone = std::get<1>(GetParam());
        runtime.GetDevice().SetScreenSize(phone.width, phone.height);
        // The rectangle starts at the bottom. For a notch of 120 on a height of 2400 it begins at
        // y = 40 and is 2400 - 160 = 2240 high, so it ends at 2280 and leaves 120 at the top.
        runtime.GetDevice().SetSafeArea({0.0f, phone.notch / 3.0f, static_cast<float>(phone.width),
                                         static_cast<float>(phone.height) - phone.notch * 4.0f / 3.0f});
        ASSERT_TRUE(scene.Load(std::get<0>(GetParam()).file));
        // The HUD as it is during play, with its pause button.
        std::vector<OrvekGames::UI::PauseUI*> pauses;
        scene.FindComponentsOfType(pauses);
        // Screens without a PauseUI give an empty list and pass through unchanged.
        for (auto* pause : pauses) pause->SetPlaying(true);
        runtime.Frame(1.0 / 60.0);
        // A case with a fill function gets an empty name here, so the press below is skipped.
        const std::string open = std::get<0>(GetParam()).fill ? "" : std::get<0>(GetParam()).open;
        if (!open.empty()) {
            auto* button = FindButton(open);
            ASSERT_NE(button, nullptr) << open;
            button->Press();
            runtime.Frame(1.0 / 60.0);
        }
        if (std::get<0>(GetParam()).fill) {
            std::get<0>(GetParam()).fill(scene);
            runtime.Frame(1.0 / 60.0);
        }
        // The last step may have changed texts or opened panels, so the rectangles are brought up
        // to date before a test measures them.
        Engine::UiEventSystem::For(scene).UpdateLayout();
    }

    // Inactive buttons are searched too, and the first match wins, so a name used in open should
    // belong to one button on its screen.
    Engine::Button* FindButton(const std::string& name) {
        std::vector<Engine::Button*> buttons;
        scene.FindComponentsOfType(buttons, true);
        for (auto* b : buttons) {
            if (b->Node().Name() == name) return b;
        }
        return nullptr;
    }

    /// The visible controls: buttons and input fields on active nodes, less those a scrolling list has
    /// scrolled wholly out of its window.
    std::vector<Engine::Component*> Controls() {
        std::vector<Engine::Component*> all;
        std::vector<Engine::Button*> buttons;
        // Without the flag only components on active nodes are returned, so closed panels add no
        // controls.
        scene.FindComponentsOfType(buttons);
        all.insert(all.end(), buttons.begin(), buttons.end());
        std::vector<Engine::InputField*> fields;
        scene.FindComponentsOfType(fields);
        all.insert(all.end(), fields.begin(), fields.end());
        std::vector<Engine::Component*> out;
        for (Engine::Component* control : all) {
            if (!ScrolledAway(*control)) out.push_back(control);
        }
        return out;
    }

    // Climbs from the parent, so a ScrollRect on the control's own node does not count. With
    // nested lists the nearest one is returned, and null means the control is in no list.
    static const Engine::ScrollRect* ListOf(const Engine::Component& control) {
        for (const Engine::SceneNode* up = control.Node().Parent(); up; up = up->Parent()) {
            if (const auto* list = up->GetComponent<Engine::ScrollRect>()) return list;
        }
        return nullptr;
    }
    // A control outside any list is never scrolled away, wherever it lies.
    static bool ScrolledAway(const Engine::Component& control) {
        const Engine::ScrollRect* list = ListOf(control);
        return list && !Overlap(ScreenRect(control), list->ClipRectPixels());
    }
    /// The part of a control the player sees: a list's window cuts off what is scrolled past its edge.
    static Engine::UiRect VisibleRect(const Engine::Component& control) {
        // The intersection takes the larger of the lower edges and the smaller of the upper ones:
        // a row from y = -50 to 100 in a window starting at 0 shows 0 to 100. It makes sense only
        // if the two overlap, which Controls() has already ensured.
        const Engine::UiRect r = ScreenRect(control);
        const Engine::ScrollRect* list = ListOf(control);
        if (!list) return r;
        const Engine::UiRect clip = list->ClipRectPixels();
        return Engine::UiRect::MinMax({std::max(r.XMin(), clip.XMin()), std::max(r.YMin(), clip.YMin())},
                                      {std::min(r.XMax(), clip.XMax()), std::min(r.YMax(), clip.YMax())});
    }

    // In screen pixels, the same space as ScreenRect(), so the two can be compared directly.
    Engine::UiRect Safe() {
        const Engine::PixelRect& s = runtime.GetDevice().SafeArea();
        return {s.x, s.y, s.width, s.height};
    }

    // The node must have a RectTransform, since the result is used without a check.
    static Engine::UiRect ScreenRect(const Engine::Component& c) {
        return c.Node().GetComponent<Engine::RectTransform>()->ScreenRect();
    }

    // Declared before scene because scene refers into it and members are initialised in this
    // order.
    Engine::Runtime runtime;
    Engine::Scene& scene;
};

// Half a pixel of slack on each edge lets rounding pass without a failure.
bool Inside(const Engine::UiRect& inner, const Engine::UiRect& outer) {
    constexpr float e = 0.5f;
    return inner.XMin() >= outer.XMin() - e && inner.YMin() >= outer.YMin() - e && inner.XMax() <= outer.XMax() + e &&
           inner.YMax() <= outer.YMax() + e;
}
// Here the slack works the other way: rectangles that touch, or cross by up to half a pixel, count
// as apart. If a ends at 100 and b starts at 99.6, then 99.6 < 99.5 is false and they do not
// overlap.
bool Overlap(const Engine::UiRect& a, const Engine::UiRect& b) {
    return a.XMin() < b.XMax() - 0.5f && b.XMin() < a.XMax() - 0.5f && a.YMin() < b.YMax() - 0.5f &&
           b.YMin() < a.YMax() - 0.5f;
}

TEST_P(ScreenLayoutTest, ControlsAreFingerSizedInsideTheSafeAreaAndApart) {
    Open();
    const std::vector<Engine::Component*> controls = Controls();
    for (Engine::Component* control : controls) {
        const auto* rect = control->Node().GetComponent<Engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << control->Node().Path();
        // Sizes are checked in layout units, but the safe area check below works in screen pixels.
        EXPECT_GE(rect->Size().x, kMinTarget) << control->Node().Path();
        EXPECT_GE(rect->Size().y, kMinTarget) << control->Node().Path();
        EXPECT_TRUE(Inside(ScreenRect(*control), Safe())) << control->Node().Path() << " leaves the safe area";
    }
    // Controls under an open panel's dimmer are out of reach; only the reachable ones must stay apart.
    std::vector<Engine::Component*> reachable;
    for (Engine::Component* control : controls) {
        // Aims at the middle of the visible part, since the middle of a half-scrolled row may lie
        // outside the list's window. A hit on a child counts as well, because a label or icon
        // often covers its button.
        Engine::SceneNode* hit = Engine::UiEventSystem::For(scene).Raycast(VisibleRect(*control).Center());
        if (hit && (hit == &control->Node() || hit->IsChildOf(control->Node()))) reachable.push_back(control);
    }
    // Fails when a screen has controls but none can be reached. A screen with no controls at all
    // passes.
    EXPECT_EQ(controls.empty(), reachable.empty()) << "something on screen can be pressed";
    for (size_t i = 0; i < reachable.size(); ++i) {
        for (size_t j = i + 1; j < reachable.size(); ++j) {
            const Engine::SceneNode& a = reachable[i]->Node();
            const Engine::SceneNode& b = reachable[j]->Node();
            // A control nested in another overlaps it by design, and one node may carry both a
            // button and an input field.
            if (&a == &b || a.IsChildOf(b) || b.IsChildOf(a)) continue;
            EXPECT_FALSE(Overlap(VisibleRect(*reachable[i]), VisibleRect(*reachable[j])))
                << a.Path() << " overlaps " << b.Path();
        }
    }
}

TEST_P(ScreenLayoutTest, EveryLabelFitsItsBoxOnOneLine) {
    Open();
    std::vector<Engine::Text*> texts;
    scene.FindComponentsOfType(texts);
    ASSERT_FALSE(texts.empty());
    for (Engine::Text* text : texts) {
        if (text->GetText().empty() || ScrolledAway(*text)) continue;
        // The widest text a counter or name can show here.
        const std::string shown = text->GetText();
        const auto* rect = text->Node().GetComponent<Engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        // The size the text would like, whatever its box is. Width gets one unit of slack, while
        // height may reach 1.35 times the box, so a box 60 high accepts up to 81.
        const Engine::Vec2 need = text->PreferredSize();
        EXPECT_LE(need.x, rect->Size().x + 1.0f) << text->Node().Path() << " \"" << shown << "\" is cut off";
        EXPECT_LE(need.y, rect->Size().y * 1.35f) << text->Node().Path() << " is taller than its box";
        // Tested against the whole screen, not the safe area, which only the controls have to
        // respect.
        EXPECT_TRUE(Inside(rect->ScreenRect(), {0, 0, static_cast<float>(runtime.GetDevice().ScreenWidth()),
                                                static_cast<float>(runtime.GetDevice().ScreenHeight())}))
            << text->Node().Path() << " leaves the screen";
    }
}

TEST_P(ScreenLayoutTest, FullScreenPanelsMakeRoomForTheBanner) {
    Open();
    std::vector<OrvekGames::UI::PanelResizer*> resizers;
    scene.FindComponentsOfType(resizers);
    ASSERT_FALSE(resizers.empty()) << "every full-screen panel keeps clear of the banner";
    // Checks only that the three references are wired in the screen's file. How heights turn into
    // offsets is tested on a panel built in code.
    for (auto* resizer : resizers) {
        EXPECT_TRUE(resizer->content) << resizer->Node().Path();
        EXPECT_TRUE(resizer->banner) << resizer->Node().Path();
        EXPECT_TRUE(resizer->layoutScaler) << resizer->Node().Path();
    }
}

// Rows that share a screen need different open texts, since the test name is made of screen, open
// and phone and must be unique.
const ScreenCase kScreens[] = {{"Screens/Start", ""}, {"Screens/Start", "SettingsButton"}, {"Screens/Hud", ""}, {"Screens/Hud", "PauseButton"}, {"Screens/Victory", ""}, {"Screens/Defeat", ""}, {"Screens/Levels", "", FillLevels}, {"Screens/Store", "", OpenStore}, {"Screens/Store", "Price", OpenStoreOnAPrice}, {"Screens/Store", "Clothes", OpenClothes}, {"Screens/Leaderboard", "WideName", ShowBoardWide}, {"Screens/Leaderboard", "EmojiName", ShowBoardEmoji}};

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest, ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::ValuesIn(kPhones)),
                         [](const ::testing::TestParamInfo<std::tuple<ScreenCase, Phone>>& info) {
                             // The first 8 characters are "Screens/", whose slash gtest does not
                             // allow in a test name. "Screens/Store" with "Price" on "Small"
                             // becomes StorePriceSmall.
                             std::string name = std::string(std::get<0>(info.param).file).substr(8) +
                                                std::get<0>(info.param).open + std::get<1>(info.param).name;
                             return name;
                         });

TEST(ScreenCounters, TheWidestValuesFitTheirBoxes) {
    Engine::RuntimeOptions options;
    options.headless = true;
    options.assetsRoot = JELLY_SOURCE_DIR "/assets";
    for (const char* file : {"Screens/Hud", "Screens/Victory"}) {
        // A fresh runtime for each file, so nothing from one screen is left when the next is
        // measured.
        Engine::Runtime runtime(options);
        ASSERT_TRUE(runtime.GetScene().Load(file));
        runtime.Frame(1.0 / 60.0);
        std::vector<Engine::Text*> texts;
        runtime.GetScene().FindComponentsOfType(texts);
        for (Engine::Text* text : texts) {
            const std::string name = text->Node().Name();
            // Counters are picked out by node name: exactly "Value", or any name containing
            // "Text". A counter named otherwise would not be measured.
            if (name != "Value" && name.find("Text") == std::string::npos) continue;
            // Five digits stand for the widest count. The wanted width is compared with the
            // authored box, with the same slack of one unit as for the labels.
            text->SetText("99999");
            EXPECT_LE(text->PreferredSize().x, text->Node().GetComponent<Engine::RectTransform>()->Size().x + 1.0f)
                << file << " " << text->Node().Path();
        }
    }
}

}  // namespace
