// The game scene on the phone shapes players have, from 16:9 to 22.5:9: on the start screen the
// room camera must show the character and the friend with no button or badge of the start screen
// on top of either; in play the swing hint must not cover the character; at the end the victory
// panel must leave the HUD's counters readable.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "UiTestSupport.h"
#include "core/GameManager.h"
#include "core/IGamePlayManager.h"
#include "data/NextLoad.h"
#include "gameplay/FriendManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"
#include "player/PlayerCameraController.h"
#include "ui/GloobMainUI.h"

namespace {

// Loads the game scene headless for each pairing of a phone shape and a room, and checks in screen
// pixels that figures and interface do not overlap. The fixture sets the screen size and the room
// before loading, then runs a few frames and updates the layout. World positions are projected
// through the main camera into boxes, which can then be compared directly with the screen rects of
// interface nodes. The tests that go beyond the start screen press the start button and run enough
// frames for the next state before they measure.
struct PhoneShape {
    const char* name;
    int width;
    int height;
};

// The name becomes part of the test name, where gtest allows no dots or spaces; hence "19_5" for
// 19.5. The width stays at 1080 and only the height grows, for example 1080 · 22.5 / 9 = 2700.
const PhoneShape kShapes[] = {
    {"Ratio16by9", 1080, 1920}, {"Ratio19_5by9", 1080, 2340}, {"Ratio20by9", 1080, 2400}, {"Ratio22_5by9", 1080, 2700}};
const int kRooms[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                      16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};

// Half the size of the box kept clear around the character's and the friend's centres, in world units
// (both are about ten units tall).
constexpr float kFigureHalfSize = 5.0f;

class RoomFraming : public ::testing::TestWithParam<std::tuple<PhoneShape, int>> {
protected:
    RoomFraming() : runtime(Options()), scene(runtime.GetScene()) {}

    // Static because it is called while the first member is being constructed, before the fixture
    // exists. The fixed seed makes random choices repeat from run to run, so a failing room fails
    // again.
    static Engine::RuntimeOptions Options() {
        Engine::RuntimeOptions options;
        options.headless = true;
        options.assetsRoot = JELLY_ASSETS_DIR;
        options.seeded = true;
        options.seed = 5;
        return options;
    }

    void SetUp() override {
        const PhoneShape& shape = std::get<0>(GetParam());
        runtime.GetDevice().SetScreenSize(shape.width, shape.height);
        // The choice has to be in place before the load below, so that the scene starts up with
        // this room.
        OrvekGames::Data::NextLoad::Of(scene).chosenRoom = std::get<1>(GetParam());
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a scene
        // that did not load.
        ASSERT_TRUE(scene.Load("Scenes/Game"));
        for (int i = 0; i < 3; ++i) runtime.Frame(1.0 / 60.0);
        // The tests read rects straight from the nodes, so the layout is brought up to date after
        // the last frame.
        Engine::UiEventSystem::For(scene).UpdateLayout();
    }

    /// The screen box of a figure standing at `center`, from its projected corners.
    Engine::UiRect ScreenBox(const Engine::Vec3& center) {
        const Engine::Camera* camera = Engine::Camera::Main(scene);
        EXPECT_NE(camera, nullptr);
        const PhoneShape& shape = std::get<0>(GetParam());
        // The limits start inside out, so the first projected corner replaces all four of them.
        float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
        // The corners lie in a flat square of 10 x 10 units facing along z. Taking the minimum and
        // maximum of the projected points gives an upright box even if the view turns the square.
        for (float dx : {-kFigureHalfSize, kFigureHalfSize}) {
            for (float dy : {-kFigureHalfSize, kFigureHalfSize}) {
                const Engine::Vec3 p = camera->WorldToScreenPoint(center + Engine::Vec3{dx, dy, 0},
                                                                  static_cast<float>(shape.width),
                                                                  static_cast<float>(shape.height));
                // A point behind the camera can still project to plausible pixels, so the depth is
                // checked as well.
                EXPECT_GT(p.z, 0.0f) << "in front of the camera";
                xMin = std::min(xMin, p.x);
                xMax = std::max(xMax, p.x);
                yMin = std::min(yMin, p.y);
                yMax = std::max(yMax, p.y);
            }
        }
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    /// What the start screen draws that a figure must not hide behind: its buttons and the level badge.
    std::vector<const Engine::SceneNode*> StartScreenControls() {
        std::vector<const Engine::SceneNode*> out;
        std::vector<Engine::Button*> buttons;
        scene.FindComponentsOfType(buttons);
        for (const Engine::Button* b : buttons) out.push_back(&b->Node());
        auto* ui = scene.FindComponentOfType<OrvekGames::UI::GloobMainUI>(true);
        // If there is no badge to be found, the buttons alone are checked.
        if (ui && ui->startUI && ui->startUI->levelText) {
            // The text's parent is taken, so that the whole badge counts and not just the area of
            // its label.
            if (const Engine::SceneNode* badge = ui->startUI->levelText->Node().Parent()) out.push_back(badge);
        }
        return out;
    }

    // The box may touch the screen edge, and it may touch a control, without failing. The checks
    // do not stop at the first failure, so one run names all the controls that cover the figure.
    void ExpectClearAndInView(const char* who, const Engine::Vec3& center) {
        const PhoneShape& shape = std::get<0>(GetParam());
        const Engine::UiRect box = ScreenBox(center);
        EXPECT_GE(box.XMin(), 0.0f) << who << " is cut by the left edge";
        EXPECT_LE(box.XMax(), static_cast<float>(shape.width)) << who << " is cut by the right edge";
        EXPECT_GE(box.YMin(), 0.0f) << who << " is cut by the bottom";
        EXPECT_LE(box.YMax(), static_cast<float>(shape.height)) << who << " is cut by the top";
        for (const Engine::SceneNode* control : StartScreenControls()) {
            const Engine::UiRect rect = control->GetComponent<Engine::RectTransform>()->ScreenRect();
            const bool overlap = box.XMin() < rect.XMax() && rect.XMin() < box.XMax() && box.YMin() < rect.YMax() &&
                                 rect.YMin() < box.YMax();
            EXPECT_FALSE(overlap) << who << " is under " << control->Path();
        }
    }

    static Engine::UiRect RectOf(const Engine::SceneNode& node) {
        return node.GetComponent<Engine::RectTransform>()->ScreenRect();
    }
    // The comparisons are strict, so rects that merely share an edge do not overlap: 0 to 100 and
    // 100 to 200 give 100 < 100, which is false.
    static bool Overlap(const Engine::UiRect& a, const Engine::UiRect& b) {
        return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame(1.0 / 60.0);
        Engine::UiEventSystem::For(scene).UpdateLayout();
    }
    OrvekGames::UI::GloobMainUI& UI() { return *scene.FindComponentOfType<OrvekGames::UI::GloobMainUI>(true); }

    // The order matters: members are initialised as declared, and the scene reference is taken
    // from the runtime.
    Engine::Runtime runtime;
    Engine::Scene& scene;
};

TEST_P(RoomFraming, TheStartScreenShowsTheCharacterAndTheFriendClearOfItsControls) {
    auto* follow = scene.FindComponentOfType<OrvekGames::Player::PlayerCameraController>(true);
    auto* friendManager = scene.FindComponentOfType<OrvekGames::GamePlay::FriendManager>(true);
    ASSERT_NE(follow, nullptr);
    ASSERT_TRUE(follow->player);
    ASSERT_NE(friendManager, nullptr);
    ExpectClearAndInView("the character", follow->player->Position());
    ExpectClearAndInView("the friend", friendManager->Node().Position());
}

TEST_P(RoomFraming, InPlayTheSwingHintLeavesTheCharacterInSight) {
    UI().startUI->startButton->Press();
    // The first play of a room shows the friend, then the camera glides in behind the character.
    using Follow = OrvekGames::Player::PlayerCameraController;
    // Times are in seconds and a frame is 1/60 s, so a sum of 3 s would give 180 + 10 = 190
    // frames. The ten extra cover the truncation and a late start of a step.
    Frames(static_cast<int>((Follow::kIntroMoveTime + Follow::kIntroHoldTime + Follow::kGlideTime) * 60.0f) + 10);
    // Without this check the test could pass on a hint that is not being shown.
    ASSERT_TRUE(UI().playerUI->infinityHand->ActiveInHierarchy());
    auto* follow = scene.FindComponentOfType<OrvekGames::Player::PlayerCameraController>(true);
    ASSERT_TRUE(follow->isInited);
    // The box is projected after the glide, since the camera of the start screen would put the
    // figure elsewhere.
    const Engine::UiRect figure = ScreenBox(follow->player->Position());
    // The direct children are tested one by one; the rect of the hint's own node is not looked at.
    for (const Engine::SceneNode* child : UI().playerUI->infinityHand->Children()) {
        EXPECT_FALSE(Overlap(figure, RectOf(*child))) << child->Path() << " covers the character";
    }
}

TEST_P(RoomFraming, TheVictoryPanelLeavesTheHudCountersClear) {
    UI().startUI->startButton->Press();
    Frames(30);
    auto* referee = scene.FindComponentOfType<OrvekGames::GamePlay::IGamePlayManager>(true);
    // The win is raised directly on the referee with the loaded room, so no room has to be played
    // through. The listeners then run as they would for a real win.
    referee->OnLevelPassed().Raise(*UiTest::LoadedRoom(scene));
    // These 2.5 seconds give the victory panel time to appear and settle before its rect is read.
    Frames(150);
    ASSERT_TRUE(UI().victoryUI->Node().ActiveInHierarchy());
    const Engine::SceneNode* window = UI().victoryUI->Node().Find("Panel/Content/Window");
    ASSERT_NE(window, nullptr);
    const OrvekGames::UI::PlayerUI& hud = *UI().playerUI;
    // The window is compared with the groups and not with the single icons or numbers in them, so
    // an overlap with a group's empty margin fails too.
    for (const auto* group : {hud.helthGroup.Get(), hud.mineGroup.Get(), hud.starGroup.Get(), hud.coinsGroup.Get()}) {
        ASSERT_NE(group, nullptr);
        EXPECT_FALSE(Overlap(RectOf(*window), RectOf(*group))) << "the victory panel covers " << group->Path();
    }
}

// Four shapes and thirty rooms make 120 runs of each test.
INSTANTIATE_TEST_SUITE_P(Phones, RoomFraming, ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::ValuesIn(kRooms)),
                         [](const ::testing::TestParamInfo<std::tuple<PhoneShape, int>>& info) {
                             // Joining both parts keeps the names unique, as in "Ratio16by9Room1".
                             return std::string(std::get<0>(info.param).name) + "Room" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
