// Pointer routing: the topmost raycast target under the pointer takes the press (later siblings, then
// higher canvases, are on top); the event goes to the nearest node above it that handles it; a press on
// the UI is claimed in Input before gameplay's update reads the pointer; exits follow the finger.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"

using namespace Engine;

namespace {

/// Records the pointer events its node receives (a press-and-hold control would use the same ones).
class EventProbe : public Component, public PointerTarget {
public:
    // Names the five event kinds handled below. Routing looks for the nearest node that handles an
    // event, so a kind left out of this mask would not count as handled here.
    uint32_t PointerEvents() const override { return kEnter | kExit | kDown | kUp | kClick; }
    void OnPointerEnter(const PointerInfo&) override { events.push_back("enter"); }
    void OnPointerExit(const PointerInfo&) override { events.push_back("exit"); }
    void OnPointerDown(const PointerInfo&) override { events.push_back("down"); }
    void OnPointerUp(const PointerInfo&) override { events.push_back("up"); }
    void OnPointerClick(const PointerInfo&) override { events.push_back("click"); }
    std::vector<std::string> events;
};

/// Stands for gameplay's touch input: what it sees of the pointer in its update.
class GameplayProbe : public Component {
public:
    bool sawPress = false;
    bool pressWasClaimed = false;

protected:
    // Copies the claim only in the frame where the pointer goes down, so pressWasClaimed keeps
    // that frame's answer through later moves and the release. sawPress stays true until a test
    // clears it.
    void OnUpdate() override {
        Input& in = GetRuntime().GetInput();
        if (in.PointerWentDown()) {
            sawPress = true;
            pressWasClaimed = in.PointerClaimed();
        }
    }
};

class Routing : public UiTest::UiFixture {
protected:
    Routing() {
        // Gameplay is created before the UI, so its update would run first if the UI waited for updates.
        gameplay = &scene.CreateNode("Gameplay").AddComponent<GameplayProbe>();
    }
    // The Image gives the raycast something to hit and the Button on the same node handles the
    // click. min is the lower-left corner within the parent. The counter is captured by reference,
    // so it must outlive the last click sent to the button.
    Button& AddButton(const std::string& name, SceneNode* parent, Vec2 min, Vec2 size, int& counter) {
        RectTransform& rect = AddBox(name, parent, min, size);
        rect.Node().AddComponent<Image>();
        Button& button = rect.Node().AddComponent<Button>();
        button.OnClick().Subscribe([&counter] { ++counter; });
        return button;
    }
    GameplayProbe* gameplay = nullptr;
};

TEST_F(Routing, TheLaterSiblingIsOnTop) {
    int below = 0, above = 0;
    AddButton("Below", nullptr, {100, 100}, {300, 300}, below);
    AddButton("Above", nullptr, {200, 200}, {300, 300}, above);
    // Below covers 100 to 400 on both axes and Above 200 to 500, so (250, 250) lies in both, while
    // (150, 150) further down lies in Below alone.
    Tap({250, 250});
    EXPECT_EQ(below, 0);
    EXPECT_EQ(above, 1);
    Tap({150, 150});
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);
}

TEST_F(Routing, ChangingTheSiblingOrderChangesWhoIsOnTop) {
    int below = 0, above = 0;
    Button& first = AddButton("First", nullptr, {100, 100}, {300, 300}, below);
    AddButton("Second", nullptr, {100, 100}, {300, 300}, above);
    // The two rects are identical, so sibling order alone decides. Second was on top until this
    // call moved First to the end.
    first.Node().SetAsLastSibling();
    Tap({250, 250});
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 0);
}

TEST_F(Routing, AHigherCanvasTakesThePressFirst) {
    int low = 0, high = 0;
    SceneNode& overlayNode = scene.CreateNode("Overlay");
    Canvas& overlay = overlayNode.AddComponent<Canvas>();
    // Low is created after High, so creation order cannot explain High winning; the sorting order
    // has to.
    overlay.sortingOrder = 5;
    AddButton("High", &overlayNode, {100, 100}, {300, 300}, high);
    AddButton("Low", nullptr, {100, 100}, {300, 300}, low);
    Tap({200, 200});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
    // Now the overlay sorts below the fixture's canvas, and the same point must reach Low without
    // anything being rebuilt by the test.
    overlay.sortingOrder = -1;
    Tap({200, 200});
    EXPECT_EQ(low, 1);
}

TEST_F(Routing, APressOnTheUiIsClaimedBeforeGameplayReadsIt) {
    int clicks = 0;
    AddButton("Button", nullptr, {100, 100}, {300, 300}, clicks);
    Press({200, 200});
    EXPECT_TRUE(gameplay->sawPress);
    EXPECT_TRUE(gameplay->pressWasClaimed);
    MoveTo({900, 900});
    EXPECT_TRUE(input.PointerClaimed());  // the drag of a claimed press stays claimed
    Release({900, 900});
    // The release frame still counts as claimed, although the finger is by then far outside the
    // button.
    EXPECT_TRUE(input.PointerClaimed());

    // Only sawPress needs clearing. The probe overwrites pressWasClaimed whenever it sees a press,
    // so sawPress turning true again proves that the claim read below belongs to the new press.
    gameplay->sawPress = false;
    Press({700, 1500});
    EXPECT_TRUE(gameplay->sawPress);
    EXPECT_FALSE(gameplay->pressWasClaimed);
    Release({700, 1500});
}

// Three boxes cover the whole screen, and each is passed over for a different reason: it holds
// only text, its image is disabled, or its image is not a raycast target.
TEST_F(Routing, TextAndDisabledGraphicsLetThePressThrough) {
    RectTransform& label = AddBox("Label", nullptr, {0, 0}, {1080, 1920});
    label.Node().AddComponent<Text>().SetText("over everything");
    RectTransform& hidden = AddBox("Hidden", nullptr, {0, 0}, {1080, 1920});
    hidden.Node().AddComponent<Image>().SetEnabled(false);
    RectTransform& decor = AddBox("Decor", nullptr, {0, 0}, {1080, 1920});
    decor.Node().AddComponent<Image>().SetRaycastTarget(false);
    Press({500, 500});
    EXPECT_FALSE(gameplay->pressWasClaimed);
    // Asks the raycast directly as well, so the result does not rest on the claim flag alone.
    EXPECT_EQ(Events().Raycast({500, 500}), nullptr);
}

TEST_F(Routing, ANonInteractableButtonStillStopsThePointer) {
    int below = 0, blocked = 0;
    AddButton("Below", nullptr, {100, 100}, {300, 300}, below);
    // Blocked lies exactly over Below. Its image is still a raycast target, so the press stops
    // there: neither button counts a click, yet gameplay must find the press claimed.
    AddButton("Blocked", nullptr, {100, 100}, {300, 300}, blocked).SetInteractable(false);
    Tap({200, 200});
    EXPECT_EQ(below, 0);
    EXPECT_EQ(blocked, 0);
    EXPECT_TRUE(gameplay->pressWasClaimed);
}

TEST_F(Routing, AGroupThatDoesNotBlockLetsThePressReachWhatIsBelow) {
    int below = 0, above = 0;
    AddButton("Below", nullptr, {100, 100}, {300, 300}, below);
    // The panel has no rect of its own and so takes the canvas's, which puts Above exactly over
    // Below. Being the later sibling, it would win the press if the group did not let it through.
    SceneNode& panel = scene.CreateNode("Panel", canvasNode);
    AddButton("Above", &panel, {100, 100}, {300, 300}, above);
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    Tap({200, 200});
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 0);
}

TEST_F(Routing, TheEventGoesToTheNearestHandlerAbove) {
    int clicks = 0;
    Button& button = AddButton("Button", nullptr, {100, 100}, {300, 300}, clicks);
    // The icon's position is relative to the button, so it covers 110 to 160 on both axes of the
    // canvas and (120, 120) hits it.
    RectTransform& icon = AddBox("Icon", &button.Node(), {10, 10}, {50, 50});
    icon.Node().AddComponent<Image>();
    Tap({120, 120});
    EXPECT_EQ(clicks, 1);
    // The raycast reports the icon itself. The click still reaches the button because the search
    // for a handler climbs from the node that was hit.
    EXPECT_EQ(Events().Raycast({120, 120}), &icon.Node());
}

TEST_F(Routing, AMaskHidesItsChildrenOutsideItsRect) {
    RectTransform& window = AddBox("Window", nullptr, {100, 100}, {200, 200});
    window.Node().AddComponent<RectMask>();
    int clicks = 0;
    // On the canvas the button spans x 100 to 700 and y 100 to 200, but the window ends at x =
    // 300. (500, 150) is therefore inside the button and outside the mask, while (150, 150) is
    // inside both.
    AddButton("Wide", &window.Node(), {0, 0}, {600, 100}, clicks);
    Tap({500, 150});
    EXPECT_EQ(clicks, 0);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, PressDragOffAndReleaseGivesDownExitUpWithoutAClick) {
    RectTransform& rect = AddBox("Hold", nullptr, {100, 100}, {300, 300});
    rect.Node().AddComponent<Image>();
    EventProbe& probe = rect.Node().AddComponent<EventProbe>();
    Press({200, 200});
    MoveTo({250, 250});
    MoveTo({800, 800});
    Release({800, 800});
    // The move to (250, 250) stays inside and adds nothing. The up still goes to the node that
    // took the press, though the pointer has left it, and no click follows.
    EXPECT_EQ(probe.events, (std::vector<std::string>{"enter", "down", "exit", "up"}));
    probe.events.clear();
    Tap({200, 200});
    // For a tap the click comes after the up, and the exit comes last, once the finger has lifted.
    EXPECT_EQ(probe.events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
}

TEST_F(Routing, HoveringEntersAndExitsWithoutAPress) {
    RectTransform& rect = AddBox("Hover", nullptr, {100, 100}, {300, 300});
    rect.Node().AddComponent<Image>();
    EventProbe& probe = rect.Node().AddComponent<EventProbe>();
    MoveTo({200, 200});
    // A move within the same node must not send a second enter.
    MoveTo({210, 210});
    MoveTo({900, 900});
    EXPECT_EQ(probe.events, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(Routing, RoutingFollowsTheScaledCanvas) {
    runtime.GetDevice().SetScreenSize(540, 960);  // half a pixel per unit
    int clicks = 0;
    AddButton("Button", nullptr, {100, 100}, {200, 100}, clicks);
    Tap({120, 70});  // canvas (240, 140)
    EXPECT_EQ(clicks, 1);
    // Without the scaling this point would be inside the button, which covers (100, 100) to (300,
    // 200) in canvas units, so a routing that skipped the conversion would count a second click
    // here.
    Tap({240, 140});  // canvas (480, 280): outside
    EXPECT_EQ(clicks, 1);
}

}  // namespace
