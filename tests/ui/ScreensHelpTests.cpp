// What helps a new player, in the real game scene: the marker at the screen's edge that points at
// the friend while it is out of view, the opening view of the friend on a room's first play (once a
// room, cut short by a touch), the aim guide's switch kept in its own record across a reload, and
// the rooms' hint lines with room 1's shown drag.

#include <gtest/gtest.h>

#include "UiTestSupport.h"

#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "core/PlayHelp.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Text.h"
#include "player/AimGuide.h"
#include "player/PlayerCameraController.h"
#include "player/PlayerController.h"
#include "ui/GloobMainUI.h"
#include "ui/GoalMarker.h"
#include "ui/SettingUI.h"

namespace {

using Engine::Vec2;
using Engine::Vec3;
using OrvekGames::Player::PlayerCameraController;
using OrvekGames::UI::GoalMarker;

// --- where the marker goes

struct EdgeCase {
    // Becomes the last part of the test's name, so it has to be unique in the list and made of
    // letters and digits.
    const char* name;
    Vec3 screen;  // the target as the camera sees it on a 1000 x 2000 screen
    // When false, place and angle are not compared and their values in the table do not matter.
    bool shown;
    Vec2 place;
    // In degrees, counted anticlockwise from the right: 0 points right, 90 up, 180 left and -90
    // down.
    float angle;
};

class EdgePlacement : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgePlacement, TheMarkerSitsOnTheEdgeTowardsTheTargetAndHidesWhileItIsInView) {
    const EdgeCase& c = GetParam();
    Vec2 place;
    float angle = 0.0f;
    // The 100 is the margin kept from the screen's edges, so on this 1000 x 2000 screen the
    // marker's x stays within 100 to 900 and its y within 100 to 1900.
    ASSERT_EQ(GoalMarker::EdgePlace(c.screen, {1000, 2000}, 100.0f, place, angle), c.shown);
    if (!c.shown) return;
    EXPECT_NEAR(place.x, c.place.x, 0.01f);
    EXPECT_NEAR(place.y, c.place.y, 0.01f);
    // Compares the angles modulo a full turn: 270 against -90 differs by 360, whose remainder is
    // 0, so both count as straight down.
    EXPECT_NEAR(std::remainder(angle - c.angle, 360.0f), 0.0f, 0.01f) << angle;
}

// The places follow from the centre (500, 1000) and the margin, which leave 400 to each side and
// 900 up and down. UpAndRight lies (1000, 500) from the centre: the side is reached at 0.4 of the
// way and the top only at 1.8, so the marker stops at 0.4, which is (900, 1200). Its angle is that
// of the slope 500 over 1000, 26.57 degrees. A target exactly on the edge still counts as in view.
INSTANTIATE_TEST_SUITE_P(
    Targets, EdgePlacement,
    ::testing::Values(EdgeCase{"InView", {300, 1500, 50}, false, {}, 0},
                      EdgeCase{"OnTheEdgeIsInView", {1000, 1000, 50}, false, {}, 0},
                      EdgeCase{"Left", {-500, 1000, 50}, true, {100, 1000}, 180},
                      EdgeCase{"Right", {3000, 1000, 50}, true, {900, 1000}, 0},
                      EdgeCase{"Above", {500, 5000, 50}, true, {500, 1900}, 90},
                      EdgeCase{"Below", {500, -300, 50}, true, {500, 100}, -90},
                      EdgeCase{"UpAndRightMeetsTheSideFirst", {1500, 1500, 50}, true, {900, 1200}, 26.5651f},
                      // Behind the camera a point projects mirrored: the marker points the other way.
                      EdgeCase{"BehindToTheLeft", {1500, 1000, -20}, true, {100, 1000}, 180}),
    [](const auto& info) { return std::string(info.param.name); });

// --- in the game

class HelpInTheGame : public UiTest::GameSceneFixture {
protected:
    void SetUp() override { Boot(); }

    // This and the lookups below search anew on each call, so they remain right after Reload. They
    // dereference the result, so the scene has to contain the component.
    PlayerCameraController& Camera() const { return *scene.FindComponentOfType<PlayerCameraController>(true); }
    GoalMarker& Marker() const { return *scene.FindComponentOfType<GoalMarker>(true); }
    OrvekGames::Player::PlayerController& Controller() const {
        return *scene.FindComponentOfType<OrvekGames::Player::PlayerController>(true);
    }
    OrvekGames::Player::AimGuide& Guide() const { return *scene.FindComponentOfType<OrvekGames::Player::AimGuide>(true); }
    void Play() { Tap(*ui->startUI->startButton); }
    // Converts at 60 frames a second. Adding 0.5 before the cast rounds to the nearest frame: 0.3
    // seconds are 18 frames even if the product comes out a little below 18.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    /// A scene load as the next room's (or a relaunch's): the records stay, the scene is new.
    void Reload() {
        Boot();
        ASSERT_NE(ui, nullptr);
    }
    // The whole opening view: the camera's way to the friend and its stay there, without the glide
    // back to the toy.
    static constexpr float kIntro = PlayerCameraController::kIntroMoveTime + PlayerCameraController::kIntroHoldTime;
};

TEST_F(HelpInTheGame, TheFirstPlayOfARoomShowsTheFriendThenGlidesToTheToyAndOnlyOnce) {
    Play();
    ASSERT_TRUE(Camera().IsIntroducing()) << "room 1 has not been played before";
    EXPECT_TRUE(Controller().Enabled()) << "the toy is the player's at once: only the camera waits";
    Seconds(PlayerCameraController::kIntroMoveTime + 0.3f);
    EXPECT_FALSE(Marker().friendMarker->Node().ActiveSelf()) << "the friend is in view: no marker";
    // Together with the wait above this covers move, hold and glide with 0.3 seconds to spare.
    Seconds(PlayerCameraController::kIntroHoldTime + PlayerCameraController::kGlideTime);
    EXPECT_FALSE(Camera().IsIntroducing());
    EXPECT_TRUE(Camera().isInited) << "the glide to the toy has ended";
    // The closing bracket is part of the search, so the record must list room 1 and no other.
    EXPECT_NE(runtime.Prefs().GetString("HelpKey").find("\"introducedRooms\":[1]"), std::string::npos)
        << runtime.Prefs().GetString("HelpKey");

    Reload();
    Play();
    EXPECT_FALSE(Camera().IsIntroducing()) << "a room is introduced once";
}

TEST_F(HelpInTheGame, ATouchCutsTheOpeningViewShortToTheGlide) {
    Play();
    Frames(3);
    ASSERT_TRUE(Camera().IsIntroducing());
    runtime.GetInput().QueuePointerDown({540, 1000});
    Frames(1);
    EXPECT_FALSE(Camera().IsIntroducing());
    // A touch ends the opening view, not the glide, so isInited is expected only after the full
    // glide time.
    Seconds(PlayerCameraController::kGlideTime + 0.1f);
    EXPECT_TRUE(Camera().isInited);
}

TEST_F(HelpInTheGame, InPlayTheMarkerPointsAtTheFriendOffScreenAndGoesAtTheEnd) {
    Play();
    // The marker depends on what the camera sees, so the opening view and the glide have to be
    // over before it is checked.
    Seconds(kIntro + PlayerCameraController::kGlideTime + 0.2f);
    ASSERT_TRUE(Marker().friendMarker->Node().ActiveSelf()) << "room 1's friend is out of view behind the toy";
    EXPECT_FALSE(Marker().stepMarker->Node().ActiveSelf()) << "the step's arrow is over the friend: one marker";
    // Room 1's friend is to the right on screen (world −X is screen right under our camera).
    const float angle = Marker().friendPointer->Node().LocalRotation().EulerAngles().z;
    // The angle wraps at 360, so pointing right within 45 degrees means below 45 or above 315: 350
    // is just 10 degrees under the horizontal.
    EXPECT_TRUE(angle < 45.0f || angle > 315.0f) << "points right, at " << angle << " degrees";
    auto* referee = scene.FindComponentOfType<OrvekGames::GamePlay::IGamePlayManager>(true);
    referee->OnLevelPassed().Raise(*UiTest::LoadedRoom(scene));
    // The marker reacts in its next update, so one frame has to pass after the signal.
    Frames(1);
    EXPECT_FALSE(Marker().friendMarker->Node().ActiveSelf());
}

TEST_F(HelpInTheGame, TheAimGuideSwitchIsSavedInItsOwnRecordAndSurvivesAReload) {
    EXPECT_FALSE(Controller().inputManager->aimOnRelease) << "off by default";
    OrvekGames::UI::SettingUI& settings = *ui->startUI->settingsUI;
    Tap(*ui->startUI->settingsButton);
    ASSERT_FALSE(settings.aimGuideToggle->IsOn());
    // Kept to compare the whole text afterwards. Any field added to or changed in the settings
    // record by the switch would show up.
    const std::string settingsBefore = runtime.Prefs().GetString("SettingsKey");
    Tap(*settings.aimGuideToggle);
    EXPECT_TRUE(Controller().inputManager->aimOnRelease);
    EXPECT_NE(runtime.Prefs().GetString("HelpKey").find("\"aimGuideIsOn\":true"), std::string::npos)
        << runtime.Prefs().GetString("HelpKey");
    EXPECT_EQ(runtime.Prefs().GetString("SettingsKey"), settingsBefore) << "the settings record keeps its fields";

    Reload();
    // Checked before the settings panel is opened, so the saved switch must reach the input on
    // loading and not through the panel.
    EXPECT_TRUE(Controller().inputManager->aimOnRelease);
    Tap(*ui->startUI->settingsButton);
    EXPECT_TRUE(ui->startUI->settingsUI->aimGuideToggle->IsOn());
}

TEST_F(HelpInTheGame, RoomOnesHintTeachesTheFarthestThingAndShowsItUntilTheFirstTouch) {
    Play();
    // Gives the guide time to draw the shown drag before its dots are counted.
    Frames(2);
    EXPECT_EQ(ui->playerUI->hintText->GetText(), "ARMS GRAB THE FARTHEST THING");
    EXPECT_GT(Guide().ShownDots(), 0) << "the shown drag draws where it would shoot";
    runtime.GetInput().QueuePointerDown({540, 1000});
    Frames(1);
    EXPECT_EQ(Guide().ShownDots(), 0);
    EXPECT_FALSE(ui->playerUI->infinityHand->ActiveSelf());
}

struct HintCase {
    const char* name;
    int room;
    const char* line;
};

// Has no SetUp that boots, because the test must choose the room first.
class RoomHints : public UiTest::GameSceneFixture, public ::testing::WithParamInterface<HintCase> {};

TEST_P(RoomHints, TheRoomsHintLineShowsWhenPlayStarts) {
    // Set before Boot, which uses it to decide which room to load.
    OrvekGames::Data::NextLoad::Of(scene).chosenRoom = GetParam().room;
    Boot();
    Tap(*ui->startUI->startButton);
    EXPECT_EQ(ui->playerUI->hintText->GetText(), GetParam().line);
    EXPECT_EQ(scene.FindComponentOfType<OrvekGames::Player::AimGuide>(true)->ShownDots(), 0)
        << "no drag is shown here";
}

// The lines are compared letter by letter, upper and lower case included, so a change to a room's
// hint text has to be repeated here.
INSTANTIATE_TEST_SUITE_P(Rooms, RoomHints,
                         ::testing::Values(HintCase{"LettingGo", 2, "DRAG THE OTHER WAY TO LET GO"},
                                           HintCase{"TheMine", 3, "carry the mine to the cracked wall"},
                                           HintCase{"AnyOtherRoom", 6, "DRAG TO SWING"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
