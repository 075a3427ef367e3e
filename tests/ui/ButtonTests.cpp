// Buttons: a press and release over the button raises its click list once; the interactable flag (and
// canvas groups) block clicks and show the disabled tint; the target graphic shows the pressed tint while
// the pointer holds it; the list can be cleared and refilled.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

using namespace Engine;

namespace {

// Each test gets a fresh fixture, so the click count starts at zero and the button starts enabled.
// Tests drive it through queued pointer input and frames, or call Press directly, then compare the
// counter fed by the click list with the button's own state and tint.
class ButtonTest : public UiTest::UiFixture {
protected:
    ButtonTest() {
        RectTransform& rect = AddBox("Button", nullptr, {100, 100}, {200, 100});
        image = &rect.Node().AddComponent<Image>();
        button = &rect.Node().AddComponent<Button>();
        button->OnClick().Subscribe([this] { ++clicks; });
    }
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    const Vec2 inside{150, 150};
    const Vec2 outside{500, 500};
};

TEST_F(ButtonTest, ATapOnTheButtonClicksOnce) {
    Tap(inside);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->ClickCount(), 1);
    // Further frames with no new input must not raise the click again.
    Frame(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, APressAndReleaseInOneFrameStillClicks) {
    // Both events wait in the queue for the same frame, so looking only at whether the pointer is
    // down at the end of the frame would miss this tap.
    input.QueuePointerDown(inside);
    input.QueuePointerUp(inside);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ReleasingElsewhereDoesNotClick) {
    Press(inside);
    MoveTo(outside);
    Release(outside);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, ComingBackBeforeTheReleaseClicks) {
    Press(inside);
    MoveTo(outside);
    // The return point is 20 units from the press point: the release has to land on the same
    // button, not on the same spot.
    MoveTo(inside + Vec2{20, 0});
    Release(inside + Vec2{20, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, APressThatStartsElsewhereDoesNotClick) {
    Press(outside);
    MoveTo(inside);
    Release(inside);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, NotInteractableBlocksClicks) {
    button->SetInteractable(false);
    Tap(inside);
    EXPECT_EQ(clicks, 0);
    // Press skips the pointer entirely, so it has to check the flag itself.
    button->Press();
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    Tap(inside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AGroupAboveThatIsNotInteractableBlocksClicks) {
    CanvasGroup& group = canvasNode->AddComponent<CanvasGroup>();
    group.interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    Tap(inside);
    EXPECT_EQ(clicks, 0);
    // The group's flag is still false here; disabling the component alone lifts the block.
    group.SetEnabled(false);
    Tap(inside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AnInactiveButtonNeitherClicksNorStopsThePointer) {
    button->Node().SetActive(false);
    Tap(inside);
    EXPECT_EQ(clicks, 0);
    // An unclaimed pointer stays available to whatever else handles it.
    EXPECT_FALSE(input.PointerClaimed());
    button->Node().SetActive(true);
    button->SetEnabled(false);
    button->Press();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, TheClickListCanBeClearedAndRefilled) {
    int other = 0;
    // This also drops the fixture's own counter, which is why clicks stays 0. The steps of 1 and
    // 10 show that both new subscribers ran once: a repeat would give 12 or 21.
    button->OnClick().Clear();
    button->OnClick().Subscribe([&] { ++other; });
    button->OnClick().Subscribe([&] { other += 10; });
    Tap(inside);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(other, 11);
}

TEST_F(ButtonTest, TintShowsPressedWhileHeldOverTheButtonAndDisabledWhenNotInteractable) {
    const Rgba pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Frame();
    EXPECT_EQ(image->GetStateTint(), Rgba::White());
    Press(inside);
    // Ten frames of 1/60 s are about 0.167 s, so the fade is over and the tint can be compared
    // exactly.
    Frame(10);  // the default fade takes 0.1 s
    EXPECT_EQ(image->GetStateTint(), pressed);
    EXPECT_EQ(button->CurrentState(), Selectable::State::Pressed);
    // The pointer is still down, but leaving the button is enough to fade back to white.
    MoveTo(outside);
    Frame(10);
    EXPECT_EQ(image->GetStateTint(), Rgba::White());
    Release(outside);
    button->SetInteractable(false);
    Frame(10);
    EXPECT_EQ(image->GetStateTint(), (Rgba{0.78f, 0.78f, 0.78f, 0.5f}));
    // The drawn colour is the image's own colour times the tint.
    image->SetColor({1, 0.5f, 0, 1});
    // Green is 0.5 * 0.78 = 0.39, and alpha is 1 * 0.5.
    const Rgba drawn = image->DrawColor(1);
    EXPECT_NEAR(drawn.g, 0.5f * 0.78f, 1e-6f);
    EXPECT_NEAR(drawn.a, 0.5f, 1e-6f);
}

TEST_F(ButtonTest, TheTintFadesOverTheFadeDuration) {
    Frame();
    Press(inside);  // the press frame starts the fade: 1/60 s of 0.1 s
    // One frame covers a sixth of the fade, so red goes from 1 to about 0.963.
    const float t = (1.0f / 60.0f) / 0.1f;
    EXPECT_NEAR(image->GetStateTint().r, 1.0f + (0.78f - 1.0f) * t, 1e-4f);
}

}  // namespace
