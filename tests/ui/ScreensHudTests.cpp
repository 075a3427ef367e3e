// The HUD's counters, the joystick picture, the hint hand, the banner layout helper, the hold button,
// the frame-rate readout and the pulse.

#include "ScreensFixture.h"

#include <cmath>

#include "ads/IAdsManager.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/ui/UiEventSystem.h"
#include "support/CaseNames.h"
#include "ui/ButtonDown.h"
#include "ui/FPSText.h"
#include "ui/HandInfinity.h"
#include "ui/PanelResizer.h"
#include "ui/UIScaleWave.h"

namespace ScreensTest {
namespace {

// Drives the HUD pieces through the shared screen fixture and reads back what they show. A test
// calls Build first, then changes player data, queues pointer input or publishes a banner height,
// and looks at texts, node states and rect positions. Queued input takes effect only when the next
// Frame runs, so which events share a frame is part of what the joystick and hint tests check. The
// banner tests publish heights through a static call and compare the offsets the layout helper
// writes. The readout and the pulse are driven by frames of a chosen length.
struct HudCase {
    const char* name;
    float healt;
    float maxHealt;
    float fill;
    const char* text;
};

class HudRefreshTest : public ScreensFixture, public ::testing::WithParamInterface<HudCase> {};

// The star count goes in as SetData's second argument, while health, mines and coins come from
// playerData. The coins can be checked without running a frame because the first redraw writes
// them directly instead of counting up.
TEST_P(HudRefreshTest, TheHeartFillsByHealthAndTheNumberRoundsHalvesUp) {
    Build();
    playerData.healt = GetParam().healt;
    playerData.mines = 2;
    playerData.coins = 1234;
    hud->SetData(playerData, 3, GetParam().maxHealt);
    EXPECT_FLOAT_EQ(hud->heart->GetFillAmount(), GetParam().fill);
    EXPECT_EQ(hud->heartText->GetText(), GetParam().text);
    EXPECT_EQ(hud->mineText->GetText(), "2");
    EXPECT_EQ(hud->starText->GetText(), "3");
    EXPECT_EQ(hud->coinText->GetText(), "1234");
}

// HalfRoundsUp has 2.5 of 5, so the fill is 0.5 and the text is 3, where rounding halves to even
// would give 2. NoMaximum pins the zero divisor: with a maximum of 0 the fill is 0, yet the number
// still shows the health of 3.
INSTANTIATE_TEST_SUITE_P(Health, HudRefreshTest,
                         ::testing::Values(HudCase{"Empty", 0.0f, 100.0f, 0.0f, "0"},
                                           HudCase{"Half", 50.0f, 100.0f, 0.5f, "50"},
                                           HudCase{"Full", 100.0f, 100.0f, 1.0f, "100"},
                                           HudCase{"HalfRoundsUp", 2.5f, 5.0f, 0.5f, "3"},
                                           HudCase{"NoMaximum", 3.0f, 0.0f, 0.0f, "3"}),
                         TestSupport::ByName());

TEST_F(ScreensFixture, RisingCoinsCountUpWhileTheFirstRedrawAndAFallWriteAtOnce) {
    Build();
    playerData.coins = 100;
    hud->SetData(playerData, 0, 3.0f);
    EXPECT_EQ(hud->coinText->GetText(), "100") << "the first redraw writes the coins";
    playerData.coins = 1100;
    hud->SetData(playerData, 0, 3.0f);
    // Half the count time must land strictly between the old and new totals, so the exact curve of
    // the count is left open.
    Seconds(OrvekGames::UI::PlayerUI::kCoinCountTime * 0.5f);
    const int halfway = std::stoi(hud->coinText->GetText());
    EXPECT_GT(halfway, 100);
    EXPECT_LT(halfway, 1100);
    // Together with the first half this makes 1.1 times the count time, enough to be past the end,
    // where the text must be exactly the target.
    Seconds(OrvekGames::UI::PlayerUI::kCoinCountTime * 0.6f);
    EXPECT_EQ(hud->coinText->GetText(), "1100");
    playerData.coins = 400;  // a skin bought
    hud->SetData(playerData, 0, 3.0f);
    EXPECT_EQ(hud->coinText->GetText(), "400");
}

TEST_F(ScreensFixture, OnlyCoinsHidesHealthAndMinesAndBringsThemBack) {
    Build();
    hud->ShowOnlyCoins(true);
    EXPECT_FALSE(hud->helthGroup->ActiveSelf());
    EXPECT_FALSE(hud->mineGroup->ActiveSelf());
    EXPECT_TRUE(hud->starGroup->ActiveSelf());
    EXPECT_TRUE(hud->coinsGroup->ActiveSelf());
    hud->ShowOnlyCoins(false);
    EXPECT_TRUE(hud->helthGroup->ActiveSelf());
    EXPECT_TRUE(hud->mineGroup->ActiveSelf());
}

// --- joystick

class JoystickTest : public ScreensFixture {
protected:
    // The joystick tests start with the start button already pressed, so their presses reach the
    // joystick in play. A test that needs the start screen up has to use ScreensFixture directly.
    void SetUp() override {
        Build();
        start->startButton->Press();
    }
    // Only queues the event; the joystick reacts in the next Frame. Two calls without a Frame
    // between them put both events in the same frame.
    void Queue(Engine::Vec2 at, bool down) {
        if (down) {
            runtime.GetInput().QueuePointerDown(at);
        } else {
            runtime.GetInput().QueuePointerUp(at);
        }
    }
    // The knob's offset in its parent, so zero means centred. BaseCentre is in screen pixels
    // instead, and the two can't be compared directly.
    Engine::Vec2 Knob() const { return joystick->knob->Node().GetComponent<Engine::RectTransform>()->anchoredPosition; }
    Engine::Vec2 BaseCentre() const {
        return joystick->back->Node().GetComponent<Engine::RectTransform>()->ScreenRect().Center();
    }
};

TEST_F(JoystickTest, InitMeasuresTheRadiusAndCentresTheKnob) {
    EXPECT_FLOAT_EQ(joystick->radius, 90.0f);
    EXPECT_FLOAT_EQ(Knob().x, 0.0f);
    EXPECT_FALSE(joystick->back->Enabled()) << "hidden until a press";
}

TEST_F(JoystickTest, TheBaseJumpsToThePressAndTheKnobStaysWithinItsRadius) {
    Queue({300, 400}, true);
    Frame();
    EXPECT_TRUE(joystick->isDowned);
    EXPECT_TRUE(joystick->back->Enabled());
    EXPECT_TRUE(joystick->knob->Enabled());
    EXPECT_NEAR(BaseCentre().x, 300.0f, 1e-3f);
    EXPECT_NEAR(BaseCentre().y, 400.0f, 1e-3f);

    // The finger is 30 right and 40 up from the press, a distance of 50. That is inside the radius
    // of 90, so the knob takes the offset unchanged.
    runtime.GetInput().QueuePointerMove({330, 440});
    Frame();
    EXPECT_NEAR(Knob().x, 30.0f, 1e-3f);
    EXPECT_NEAR(Knob().y, 40.0f, 1e-3f);

    // The offset is now (600, -800), of length 1000. Scaled by 90 / 1000 to reach the circle it
    // becomes (54, -72), which keeps the direction.
    runtime.GetInput().QueuePointerMove({300 + 600, 400 - 800});
    Frame();
    EXPECT_NEAR(Knob().x, 54.0f, 1e-3f) << "on the circle, in the finger's direction";
    EXPECT_NEAR(Knob().y, -72.0f, 1e-3f);

    Queue({900, -400}, false);
    Frame();
    EXPECT_FALSE(joystick->isDowned);
    EXPECT_FALSE(joystick->back->Enabled());
    EXPECT_FALSE(joystick->knob->Enabled());
}

// Both events arrive in one frame, and with no further release the pictures stay through the idle
// frames. Only the second press, whose release comes in a frame of its own, hides them again.
TEST_F(JoystickTest, APressAndReleaseInOneFrameKeepsThePicturesUntilTheNextRelease) {
    Queue({500, 500}, true);
    Queue({500, 500}, false);
    Frame();
    EXPECT_TRUE(joystick->back->Enabled()) << "the press is handled, the release ignored";
    EXPECT_NEAR(BaseCentre().x, 500.0f, 1e-3f);
    Frame(3);
    EXPECT_TRUE(joystick->back->Enabled());
    Queue({200, 200}, true);
    Frame();
    Queue({200, 200}, false);
    Frame();
    EXPECT_FALSE(joystick->back->Enabled());
}

TEST_F(JoystickTest, ForceHideSwitchesTheNodeOff) {
    joystick->ForceHide();
    EXPECT_FALSE(joystick->Node().ActiveSelf());
}

TEST_F(ScreensFixture, TheHintHandGoesAtTheFirstPress) {
    Build();
    // The component that watches for the press is attached here by the test, before the hand is
    // shown.
    hud->infinityHand->AddComponent<OrvekGames::UI::HandInfinity>();
    hud->ShowInfinityHand(true);
    Frame(3);
    EXPECT_TRUE(hud->infinityHand->ActiveSelf());
    runtime.GetInput().QueuePointerDown({10, 10});
    Frame();
    EXPECT_FALSE(hud->infinityHand->ActiveSelf());
}

// --- banner layout

/// Publishes banner heights as the ads facade does.
struct BannerPublisher : OrvekGames::Ads::IAdsManager {
    // Deriving from the interface gives access to BannerChanged; no publisher object is ever
    // created.
    static void Publish(int32_t height) { BannerChanged(height); }
};

class BannerTest : public ScreensFixture {
protected:
    void SetUp() override { Build(); }
    // The height is published statically, not through an object the fixture owns, so it is set
    // back to 0 before the next test builds its screens.
    void TearDown() override { BannerPublisher::Publish(0); }

    // Builds a panel with two stretched children and a resizer between them. Tests that need
    // another screen size set it before this call, and the content and banner pointers are valid
    // only after it.
    OrvekGames::UI::PanelResizer& AddResizer() {
        Engine::SceneNode& panel = Node("Panel", root);
        panel.GetComponent<Engine::RectTransform>()->StretchOverParent();  // the parent is the reference height
        // The panel stays inactive while the resizer's references are filled in, so that by the
        // time it is switched on below, content, banner and scaler are all set.
        panel.SetActive(false);
        auto& resizer = panel.AddComponent<OrvekGames::UI::PanelResizer>();
        content = &Node("Content", &panel).GetComponent<Engine::RectTransform>()->Node();
        banner = &Node("Banner", &panel).GetComponent<Engine::RectTransform>()->Node();
        for (Engine::SceneNode* node : {content, banner}) node->GetComponent<Engine::RectTransform>()->StretchOverParent();
        resizer.content = content->GetComponent<Engine::RectTransform>();
        resizer.banner = banner->GetComponent<Engine::RectTransform>();
        resizer.layoutScaler = root->GetComponent<Engine::CanvasScaler>();
        panel.SetActive(true);
        return resizer;
    }
    // Distance of the content's bottom edge above the panel's bottom edge, which is the room left
    // for the banner.
    float ContentBottom() const { return content->GetComponent<Engine::RectTransform>()->OffsetMin().y; }
    // Distance of the banner area's top edge from the panel's top edge, negative when below it. On
    // a panel 1920 high, -1920 puts the top edge on the bottom one, an area of no height.
    float BannerTop() const { return banner->GetComponent<Engine::RectTransform>()->OffsetMax().y; }

    Engine::SceneNode* content = nullptr;
    Engine::SceneNode* banner = nullptr;
};

TEST_F(BannerTest, NoBannerLeavesTheContentFullAndTheBannerAreaEmpty) {
    AddResizer();
    EXPECT_FLOAT_EQ(ContentBottom(), 0.0f);
    EXPECT_FLOAT_EQ(content->GetComponent<Engine::RectTransform>()->OffsetMax().y, 0.0f);
    EXPECT_FLOAT_EQ(BannerTop(), -1920.0f);
    EXPECT_FLOAT_EQ(banner->GetComponent<Engine::RectTransform>()->Size().y, 0.0f);
}

TEST_F(BannerTest, AHundredPixelBannerIsScaledByReferenceOverSafeAreaHeight) {
    // Half the reference height makes each screen pixel worth two layout units, so a missing
    // conversion would show as 100 instead of 200.
    runtime.GetDevice().SetScreenSize(540, 960);
    AddResizer();
    BannerPublisher::Publish(100);
    EXPECT_FLOAT_EQ(ContentBottom(), 200.0f) << "1920 × 100 / 960";
    EXPECT_FLOAT_EQ(BannerTop(), 200.0f - 1920.0f);
    EXPECT_NEAR(banner->GetComponent<Engine::RectTransform>()->Size().y, 200.0f, 1e-3f);
}

TEST_F(BannerTest, DisabledItIgnoresChangesAndEnabledItAppliesTheCurrentHeight) {
    OrvekGames::UI::PanelResizer& resizer = AddResizer();
    // The height published while the component is off must not move anything, but it must not be
    // lost either: enabling applies it without a second publish. At the default screen size 100
    // pixels come out as 100 units.
    resizer.SetEnabled(false);
    BannerPublisher::Publish(100);
    EXPECT_FLOAT_EQ(ContentBottom(), 0.0f);
    resizer.SetEnabled(true);
    EXPECT_FLOAT_EQ(ContentBottom(), 100.0f);
}

// --- hold button, readout, pulse

TEST_F(ScreensFixture, AHoldButtonCallsEveryFrameUntilReleasedOrLeft) {
    Build();
    Engine::SceneNode& node = Node("Hold", root);
    node.AddComponent<Engine::Image>();
    auto& hold = node.AddComponent<OrvekGames::UI::ButtonDown>();
    int downs = 0;
    int stays = 0;
    hold.OnDown = [&] { ++downs; };
    hold.OnStay = [&] { ++stays; };
    // The handlers are called directly, without queued input, so the count depends only on frames:
    // one OnDown for the press and one OnStay for each of the three frames.
    hold.OnPointerDown({});
    Frame(3);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(stays, 3);
    hold.OnPointerExit({});
    Frame(2);
    EXPECT_EQ(stays, 3) << "leaving the element ends the hold before the release";
    hold.OnPointerUp({});
    EXPECT_FALSE(hold.update);
}

// The argument is the frame time in seconds. 1 / 0.021 is about 47.6 and rounds to 48, and a frame
// time of 0 gives 0 instead of a division by zero.
TEST(FPSTextFormat, WritesTheRoundedRate) {
    EXPECT_EQ(OrvekGames::UI::FPSText::Format(1.0f / 60.0f), "FPS - 60");
    EXPECT_EQ(OrvekGames::UI::FPSText::Format(0.021f), "FPS - 48");
    EXPECT_EQ(OrvekGames::UI::FPSText::Format(0.0f), "FPS - 0");
}

TEST_F(ScreensFixture, TheReadoutWritesAtOnceThenOnceASecond) {
    Build();
    Frame(1, 0.05);
    Engine::Text& label = NewText("Fps", root);
    label.Node().AddComponent<OrvekGames::UI::FPSText>().fpsText = &label;
    Frame(1, 0.05);
    EXPECT_EQ(label.GetText(), "FPS - 20");
    // Ten frames of 0.025 s add up to 0.25 s, so the text still holds the 20 from the 0.05 s
    // frame. The next forty add a full second, which must bring a rewrite at 1 / 0.025 = 40.
    Frame(10, 0.025);
    EXPECT_EQ(label.GetText(), "FPS - 20") << "not yet a second";
    Frame(40, 0.025);
    EXPECT_EQ(label.GetText(), "FPS - 40");
}

TEST_F(ScreensFixture, ThePulseSwingsTheScaleWithGameTime) {
    Build();
    Engine::SceneNode& node = Node("Pulse", root);
    auto& wave = node.AddComponent<Zandro::Visual::UIScaleWave>();
    wave._speed = 2.0f;
    wave._amount = 0.1f;
    Frame(1, 0.25);
    // The time is read from the clock after the frame, so the expected sine does not depend on how
    // much time passed before it.
    const float t = runtime.Clock().Time();
    EXPECT_NEAR(node.LocalScale().x, 1.0f + 0.1f * std::sin(t * 2.0f), 1e-5f);
    EXPECT_FLOAT_EQ(node.LocalScale().y, node.LocalScale().x);
}

}  // namespace
}  // namespace ScreensTest

namespace ScreensTest {
namespace {

// Counterpart of the joystick test with press and release in one frame: here the tap lands on the
// start button, so neither the joystick nor the hint may react to it. The later press, away from
// the button, must affect both.
TEST_F(ScreensFixture, AQuickTapOnStartNeitherMovesTheJoystickNorTakesTheHintAway) {
    Build();
    hud->infinityHand->AddComponent<OrvekGames::UI::HandInfinity>();
    // Alone where the tap lands: the fixture stacks its buttons in the middle.
    start->startButton->Node().GetComponent<Engine::RectTransform>()->anchoredPosition = {300.0f, -600.0f};
    // The button has just been moved, so the layout is brought up to date before its screen centre
    // is taken as the tap position.
    Engine::UiEventSystem::For(scene).UpdateLayout();
    const Engine::Vec2 at = start->startButton->Node().GetComponent<Engine::RectTransform>()->ScreenRect().Center();
    runtime.GetInput().QueuePointerDown(at);
    runtime.GetInput().QueuePointerUp(at);
    Frame();
    // The checks below mean something only if the tap really hit the button, so a miss stops the
    // test here.
    ASSERT_FALSE(Shown(start)) << "the tap pressed start";
    EXPECT_TRUE(hud->infinityHand->ActiveSelf());
    EXPECT_FALSE(joystick->back->Enabled());
    runtime.GetInput().QueuePointerDown({200, 300});
    Frame();
    EXPECT_FALSE(hud->infinityHand->ActiveSelf());
    EXPECT_TRUE(joystick->back->Enabled());
}

}  // namespace
}  // namespace ScreensTest
