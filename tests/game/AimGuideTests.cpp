// The aim guide through the real input path in room 1: with the guide on, a held drag only shows
// where each arm's shot would go and the release shoots exactly there, once; with it off, a drag
// of 10 pixels shoots at once, as it always has.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/RoomTrial.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneNode.h"
#include "player/AimGuide.h"
#include "player/JellyManager.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "player/PointFollower.h"

namespace {

using namespace Engine;
using OrvekGames::GamePlay::RoomTrial;
using OrvekGames::Player::AimGuide;
using OrvekGames::Player::PlayerController;

// Waits are counted in frames of this length: 90 frames are 1.5 seconds and 120 are two.
constexpr double kFrame = 1.0 / 60.0;
constexpr Vec2 kPress{540, 1100};

RuntimeOptions Options() {
    RuntimeOptions options;
    options.assetsRoot = JELLY_ASSETS_DIR;
    // A fixed seed gives every run the same random sequence.
    options.seeded = true;
    options.seed = 5;
    return options;
}

// Opens the room and drives it through queued pointer events. Down, MoveTo and Up each run at
// least one frame after queueing, so the event is processed before the test looks at the result.
class AimGuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion in SetUp keeps the test body from running, so the tests use controller
        // and guide without checking them again.
        std::string error;
        trial = RoomTrial::Open(runtime, "Levels/Room_01", error);
        ASSERT_TRUE(trial) << error;
        trial->StartControl();
        Frames(90);  // the toy settles on its ground
        controller = trial->GetPlayer().playerController.Get();
        ASSERT_NE(controller, nullptr);
        guide = controller->Node().GetComponentInChildren<AimGuide>();
        ASSERT_NE(guide, nullptr) << "the character carries the aim guide";
        // Subscribed after the toy has settled, so the count covers just the shots of the test's
        // own input.
        controller->OnArmShot.Subscribe([this] { ++shots; });
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) trial->Frame(kFrame);
    }
    void SetGuide(bool on) { controller->inputManager->aimOnRelease = on; }
    void Down(Vec2 at) {
        runtime.GetInput().QueuePointerDown(at);
        Frames(1);
    }
    void MoveTo(Vec2 at, int frames = 1) {
        runtime.GetInput().QueuePointerMove(at);
        Frames(frames);
    }
    void Up(Vec2 at) {
        runtime.GetInput().QueuePointerUp(at);
        Frames(1);
    }
    OrvekGames::Player::PointFollower& Tip(size_t arm) const {
        return *controller->jellyManagers[arm]->GetFollower();
    }

    // Declared before the trial and so destroyed after it, since the trial is opened on this
    // runtime.
    Runtime runtime{Options()};
    std::unique_ptr<RoomTrial> trial;
    PlayerController* controller = nullptr;
    AimGuide* guide = nullptr;
    int shots = 0;
};

// One drag direction of about unit length; the test scales it by 80 pixels, well past the 10 that
// make a drag. "Up" goes from (540, 1100) to (540, 1180).
struct DragCase {
    const char* name;
    Vec2 screen;  // the finger's way from its press point, y up
};

class AimGuideLines : public AimGuideTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(AimGuideLines, TheReleaseShootsEachArmWhereItsLineEnds) {
    SetGuide(true);
    const Vec2 to = kPress + GetParam().screen * 80.0f;
    Down(kPress);
    MoveTo(to, 3);
    EXPECT_EQ(shots, 0) << "a held aim shoots nothing";
    ASSERT_GT(guide->ShownDots(), 0) << "some arm shoots for this drag";
    const size_t arms = controller->jellyManagers.size();
    // The line ends are copied while the finger is still down, because the release clears them. An
    // arm without a line stays false here, and its entry in ends is never read.
    std::vector<bool> lined(arms, false);
    std::vector<Vec3> ends(arms);
    for (size_t i = 0; i < arms; ++i) {
        Vec3 end;
        lined[i] = guide->LineEnd(i, end);
        ends[i] = end;
    }
    Up(to);
    EXPECT_EQ(guide->ShownDots(), 0) << "the lines go with the finger";
    Frames(90);  // the tips arrive
    int lines = 0;
    for (size_t i = 0; i < arms; ++i) {
        if (!lined[i]) continue;
        ++lines;
        EXPECT_TRUE(controller->jellyManagers[i]->IsConnected()) << "arm " << i;
        EXPECT_LT(Vec3::Distance(Tip(i).Node().Position(), ends[i]), 0.5f)
            << "arm " << i << " took (" << Tip(i).Node().Position().x << ", " << Tip(i).Node().Position().y
            << "), its line ended at (" << ends[i].x << ", " << ends[i].y << ")";
    }
    // Equality catches both an arm that fires without having shown a line and an arm that fires
    // twice.
    EXPECT_EQ(shots, lines) << "one shot per line, once for the press";
}

// The third argument names each case after its direction, so a failure reads "Left" or "SteepLeft"
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Directions, AimGuideLines,
                         ::testing::Values(DragCase{"Up", {0, 1}}, DragCase{"UpLeft", {-0.7071f, 0.7071f}},
                                           DragCase{"UpRight", {0.7071f, 0.7071f}}, DragCase{"Left", {-1, 0}},
                                           DragCase{"Right", {1, 0}}, DragCase{"SteepLeft", {-0.34f, 0.94f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AimGuideTest, WithTheGuideOffTenPixelsShootAtOnceAndNothingWaitsForTheRelease) {
    SetGuide(false);
    Down(kPress);
    // 9 and 10 pixels sit on either side of the threshold, which is inclusive: exactly 10 already
    // shoots.
    MoveTo(kPress + Vec2{0, 9});
    EXPECT_EQ(shots, 0) << "under 10 pixels is no drag";
    MoveTo(kPress + Vec2{0, 10});
    EXPECT_GT(shots, 0) << "10 pixels shoot at once";
    EXPECT_EQ(guide->ShownDots(), 0) << "no guide while it is off";
    // How many arms fire depends on the room, so the release is compared with this count rather
    // than with a fixed number.
    const int shotsWhileHeld = shots;
    Up(kPress + Vec2{0, 10});
    EXPECT_EQ(shots, shotsWhileHeld) << "the release shoots nothing";
}

TEST_F(AimGuideTest, WithTheGuideOnAFingerBackAtItsPressPointShootsNothing) {
    SetGuide(true);
    Down(kPress);
    MoveTo(kPress + Vec2{0, 80}, 2);
    // The aim has to be visible first, or the later check for no dots would pass without proving
    // that returning removed it.
    EXPECT_GT(guide->ShownDots(), 0);
    MoveTo(kPress + Vec2{0, 5}, 2);
    EXPECT_EQ(guide->ShownDots(), 0) << "within 10 pixels the aim is put down";
    Up(kPress + Vec2{0, 5});
    // A few more frames give a delayed shot time to show up before the count is checked.
    Frames(5);
    EXPECT_EQ(shots, 0);
}

TEST_F(AimGuideTest, AHeldAimShootsOnceForItsPressHoweverLongItIsHeld) {
    SetGuide(true);
    Down(kPress);
    MoveTo(kPress + Vec2{0, 80}, 120);  // two seconds: the plain drag would have re-armed six times
    EXPECT_EQ(shots, 0);
    Up(kPress + Vec2{0, 80});
    const int afterRelease = shots;
    EXPECT_GT(afterRelease, 0);
    // Half a second with no finger down shows that the release leaves nothing armed to shoot
    // later.
    Frames(30);
    EXPECT_EQ(shots, afterRelease);
}

TEST_F(AimGuideTest, ADemonstratedDragShowsItsLinesWithoutTheGuideAndShootsNothing) {
    SetGuide(false);
    // No pointer event is queued and the guide is off, so the dots can come only from the
    // demonstration. The drag is a unit vector: 0.36 + 0.64 = 1.
    guide->Demonstrate({-0.6f, 0.8f});
    Frames(2);
    EXPECT_GT(guide->ShownDots(), 0);
    EXPECT_EQ(shots, 0);
    guide->StopDemonstrating();
    Frames(1);
    EXPECT_EQ(guide->ShownDots(), 0);
}

}  // namespace
