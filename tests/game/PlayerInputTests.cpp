// The touch input: press, drag directions re-armed every 0.33 s, release at the press point.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "player/PlayerInputManager.h"

using namespace Engine;
using OrvekGames::Player::PlayerInputManager;

namespace {

// Feeds queued pointer events to a PlayerInputManager and records the press, drag and release
// events it raises. The fixture subscribes three recorders and runs one frame to start the
// component. Down, Move and Up each queue one event and run a frame to deliver it, while Hold runs
// frames with no new event. The tests read the recorded vectors together with the public control
// flag and timer, which decide when a held finger may raise another drag.
constexpr double kFrame = 1.0 / 60.0;

// A press sets control, a raised drag clears it, and the clock sets it again once it has passed
// the delay.
class PlayerInputTest : public ::testing::Test {
protected:
    PlayerInputTest() {
        input = &scene.CreateNode("Input").AddComponent<PlayerInputManager>();
        input->OnStartControl.Subscribe([this](Vec2 p) { starts.push_back(p); });
        input->OnControl.Subscribe([this](Vec2 d) { drags.push_back(d); });
        input->OnEndControl.Subscribe([this](Vec2 p) { ends.push_back(p); });
        runtime.Frame(kFrame);  // starts the component
    }

    void Down(Vec2 p) {
        runtime.GetInput().QueuePointerDown(p);
        runtime.Frame(kFrame);
    }
    void Move(Vec2 p, double frameTime = kFrame) {
        runtime.GetInput().QueuePointerMove(p);
        runtime.Frame(frameTime);
    }
    void Up(Vec2 p) {
        runtime.GetInput().QueuePointerUp(p);
        runtime.Frame(kFrame);
    }
    // The small tolerance absorbs rounding in the running sum. Ten steps of 0.1 add up to slightly
    // less than 1.0, so a plain comparison would run an eleventh frame.
    void Hold(double seconds, double frameTime = kFrame) {
        for (double t = 0; t < seconds - 1e-9; t += frameTime) runtime.Frame(frameTime);
    }

    Runtime runtime;
    Scene& scene = runtime.GetScene();
    PlayerInputManager* input = nullptr;
    std::vector<Vec2> starts, drags, ends;
};

// The finger moves by (5, 3), a squared length of 34 against the 100 that a drag needs, so the
// gesture stays a tap.
TEST_F(PlayerInputTest, TapRaisesPressAndReleaseAtThePressPointOnly) {
    Down({300, 400});
    Move({305, 403});
    Up({306, 404});
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], (Vec2{300, 400}));
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], (Vec2{300, 400}));
    EXPECT_TRUE(drags.empty());
    EXPECT_FALSE(input->control);
}

TEST_F(PlayerInputTest, TenPixelsArmsADragAndJustUnderDoesNot) {
    struct Case {
        Vec2 to;
        bool raises;
    };
    // The threshold is inclusive. 9.99 px gives a squared length of about 99.8 and raises nothing.
    const Case cases[] = {{{110, 100}, true},  // exactly 10 px: squared length 100
                          {{109.99f, 100}, false},
                          {{106, 108}, true},  // 6-8-10 triangle
                          {{100, 90.01f}, false}};
    for (const Case& c : cases) {
        drags.clear();
        Down({100, 100});
        Move(c.to);
        EXPECT_EQ(drags.size(), c.raises ? 1u : 0u) << c.to.x << "," << c.to.y;
        Up(c.to);
        Hold(0.5);  // lets the re-arm clock settle between cases
    }
}

TEST_F(PlayerInputTest, DirectionsFollowTheFingerWithXNegated) {
    struct Case {
        Vec2 move;
        Vec2 direction;
    };
    // Directions have unit length: (30, 40) is 50 long, giving (0.6, 0.8), and negating x makes it
    // (-0.6, 0.8).
    const Case cases[] = {{{20, 0}, {-1, 0}}, {{0, 20}, {0, 1}}, {{-30, 0}, {1, 0}}, {{0, -15}, {0, -1}}, {{30, 40}, {-0.6f, 0.8f}}};
    for (const Case& c : cases) {
        drags.clear();
        Down({500, 500});
        Move(Vec2{500, 500} + c.move);
        ASSERT_EQ(drags.size(), 1u);
        EXPECT_TRUE(Vec2::Approximately(drags[0], c.direction)) << drags[0].x << "," << drags[0].y;
        Up(Vec2{500, 500} + c.move);
        Hold(0.5);
    }
}

TEST_F(PlayerInputTest, HeldAwayReArmsAboutEveryThirdOfASecond) {
    Down({100, 100});
    Move({150, 100});
    ASSERT_EQ(drags.size(), 1u);
    // One second in 0.1 s frames: the clock passes 0.33 on its fourth frame (0.4), re-arms, and the
    // next frame raises; so raises come every fifth frame.
    Hold(1.0, 0.1);
    // One raise comes from the move itself and two from the ten held frames, on the fifth and the
    // tenth.
    EXPECT_EQ(drags.size(), 3u);
    for (const Vec2& d : drags) EXPECT_EQ(d, (Vec2{-1, 0}));
}

TEST_F(PlayerInputTest, ReArmWaitsForTheClockToExceedTheDelayStrictly) {
    Down({100, 100});
    Move({150, 100});
    ASSERT_EQ(drags.size(), 1u);
    // Two frames of 0.165 s put the clock at exactly 0.33: not past the delay yet.
    Hold(0.33, 0.165);
    // Exact equality is intended here: the clock sits on the delay itself, which also shows that
    // the frame that raised the drag added no time to it.
    EXPECT_EQ(input->timer, PlayerInputManager::Timer);
    EXPECT_FALSE(input->control);
    runtime.Frame(0.165);
    EXPECT_TRUE(input->control);
    // Re-arming sets the clock back to zero but raises nothing in that frame; the drag follows on
    // the next one.
    EXPECT_FLOAT_EQ(input->timer, 0.0f);
    runtime.Frame(kFrame);
    EXPECT_EQ(drags.size(), 2u);
}

// At 4 px from the press point the distance test fails, so no raise uses up the re-armed flag and
// control stays true.
TEST_F(PlayerInputTest, BackNearThePressPointStopsRaisesWhileTheClockKeepsReArming) {
    Down({100, 100});
    Move({150, 100});
    Move({104, 100});
    Hold(1.0, 0.1);
    EXPECT_EQ(drags.size(), 1u);
    EXPECT_TRUE(input->control);
}

TEST_F(PlayerInputTest, ReleaseReportsThePressPointAfterALongDrag) {
    Down({10, 20});
    Move({200, 20});
    Move({400, 300});
    Up({600, 900});
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], (Vec2{10, 20}));
    // The stored position is still the press point after three further pointer positions, with z
    // at 0.
    EXPECT_EQ(input->mousePosition, (Vec3{10, 20, 0}));
}

TEST_F(PlayerInputTest, TimeHeldAfterTheLastRaiseCountsTowardTheNextPress) {
    Down({100, 100});
    Move({150, 100});
    Hold(0.2, 0.1);  // clock at 0.2
    Up({150, 100});
    Down({100, 100});
    EXPECT_TRUE(input->control);  // a press arms at once
    // The tolerance is far below one frame (about 0.0167 s), so this also shows that the release
    // and press frames add no time and that a press does not reset the clock.
    EXPECT_NEAR(input->timer, 0.2f, 1e-6f);
}

// The bare component reads the same pointer as the fixture's one. A press arms it, a 30 px move
// uses the flag up, and one 0.1 s frame then starts its clock, all with nobody listening.
TEST_F(PlayerInputTest, WithoutSubscribersTheStateStillMoves) {
    PlayerInputManager& bare = scene.CreateNode("Bare").AddComponent<PlayerInputManager>();
    runtime.Frame(kFrame);
    Down({100, 100});
    EXPECT_TRUE(bare.control);
    EXPECT_EQ(bare.mousePosition, (Vec3{100, 100, 0}));
    Move({100, 130});
    EXPECT_FALSE(bare.control);
    Hold(0.1, 0.1);
    EXPECT_NEAR(bare.timer, 0.1f, 1e-6f);
}

TEST_F(PlayerInputTest, SwitchedOffItReadsNothingAndResumesAsItWas) {
    Down({100, 100});
    input->SetEnabled(false);
    Move({200, 100});
    Up({200, 100});  // the press in progress is never completed
    EXPECT_TRUE(drags.empty());
    EXPECT_TRUE(ends.empty());
    // The flag is still set from the press before switching off, because neither the move nor the
    // release was read.
    EXPECT_TRUE(input->control);
    input->SetEnabled(true);
    Down({300, 300});
    Move({300, 350});
    ASSERT_EQ(drags.size(), 1u);
    // The new press replaces the old press point. Measured from (100, 100) the direction would
    // lean sideways instead of pointing straight up.
    EXPECT_EQ(drags[0], (Vec2{0, 1}));
}

TEST_F(PlayerInputTest, APressTheInterfaceClaimedIsNotADrag) {
    runtime.GetInput().QueuePointerDown({100, 100});
    // The frame is begun by hand so that the queued press becomes the current one before it is
    // claimed.
    runtime.GetInput().BeginFrame();
    runtime.GetInput().ClaimPointer();
    EXPECT_TRUE(runtime.GetInput().PointerClaimed());
    // The claim lasts for the press: nothing of it reaches the game.
    Move({200, 100});
    Up({200, 100});
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(drags.empty());
}

}  // namespace
