// The camera: parked at the pivot, the 1.5 s glide to the character, then following.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "player/PlayerCameraController.h"

using namespace Engine;
using OrvekGames::Player::PlayerCameraController;

namespace {

// Checks the camera's path from the pivot to the character by placing plain nodes and stepping the
// runtime with chosen frame times. Init stores the camera's offset from the player and parks the
// camera, StartControl begins the glide, and isInited turns true when following takes over. Each
// expected position is the player's position plus that stored offset, so Init has to come first in
// every test. The shake is measured as distance from a follow target that stands still.
class CameraTest : public ::testing::Test {
protected:
    // The player stands at the origin, so the offset Init should find equals the camera's own
    // position, (0, 10, 100). The pivot lies well away from it, which keeps parked and following
    // positions distinct. The closing frame makes kFrame the current frame time, which the
    // proportion test relies on.
    CameraTest() {
        camera = &scene.CreateNode("Camera").AddComponent<Camera>();
        camera->Node().SetPosition({0, 10, 100});
        camera->Node().SetRotation(Quat::Euler(0, 180, 0));
        player = &scene.CreateNode("Player");
        player->SetPosition({0, 0, 0});
        pivot = &scene.CreateNode("Pivot");
        pivot->SetPosition({50, 60, 200});
        controller = &scene.CreateNode("CameraController").AddComponent<PlayerCameraController>();
        controller->playerCamera = camera;
        controller->player = player;
        runtime.Frame(kFrame);
    }
    Vec3 CameraAt() const { return camera->Node().Position(); }

    static constexpr double kFrame = 1.0 / 60.0;
    Runtime runtime;
    // Bound to the runtime's scene, so runtime has to be declared before it.
    Scene& scene = runtime.GetScene();
    Camera* camera = nullptr;
    SceneNode* player = nullptr;
    SceneNode* pivot = nullptr;
    PlayerCameraController* controller = nullptr;
};

TEST_F(CameraTest, InitKeepsTheAuthoredOffsetAndParksAtThePivot) {
    const Quat turned = camera->Node().Rotation();
    controller->Init(*pivot);
    // The offset must be taken before the camera is moved; measured after parking it would be the
    // pivot's (50, 60, 200).
    EXPECT_EQ(controller->deltaPosition, (Vec3{0, 10, 100}));
    EXPECT_EQ(CameraAt(), pivot->Position());
    EXPECT_EQ(camera->Node().Rotation(), turned);
}

TEST_F(CameraTest, BeforeStartTheCameraStaysAtThePivotWhileTheCharacterMoves) {
    controller->Init(*pivot);
    for (int i = 0; i < 30; ++i) {
        player->SetPosition({static_cast<float>(i), -static_cast<float>(i), 0});
        runtime.Frame(kFrame);
    }
    EXPECT_EQ(CameraAt(), pivot->Position());
    EXPECT_FALSE(controller->isInited);
}

TEST_F(CameraTest, GlideTakesOneAndAHalfSecondsAndReachesAFallingCharacter) {
    controller->Init(*pivot);
    controller->StartControl();
    EXPECT_EQ(CameraAt(), pivot->Position());  // the first step is at t = 0
    double t = 0;
    while (!controller->isInited && t < 3.0) {
        // The player drops 0.5 per frame, about 45 units over the glide, so a target fixed at the
        // start would be missed by far more than the 5.0 allowed below.
        player->SetPosition(player->Position() + Vec3{0, -0.5f, 0});
        runtime.Frame(kFrame);
        t += kFrame;
    }
    EXPECT_TRUE(controller->isInited);
    EXPECT_NEAR(t, 1.5, 2 * kFrame);
    // The last glide step leaves it just short of the target; following closes the rest.
    const Vec3 target = player->Position() + controller->deltaPosition;
    EXPECT_LT(Vec3::Distance(CameraAt(), target), 5.0f);
    // At 1/60 s each frame closes 20/60 of the gap and leaves two thirds. After 60 frames
    // practically nothing remains.
    for (int i = 0; i < 60; ++i) runtime.Frame(kFrame);
    EXPECT_TRUE(Vec3::Approximately(CameraAt(), player->Position() + controller->deltaPosition, 1e-3f));
}

TEST_F(CameraTest, GlideMovesInProportionToItsClock) {
    controller->Init(*pivot);
    controller->StartControl();
    // The step inside StartControl adds the frame time of the frame it ran in (kFrame); the three
    // 0.25 s frames then place the camera at (kFrame + 0.5) / 1.5 of the way.
    for (int i = 0; i < 3; ++i) runtime.Frame(0.25);
    const Vec3 start = pivot->Position();
    const Vec3 target = controller->deltaPosition;
    // A step places the camera before advancing its clock, so the third frame's own 0.25 s does
    // not count yet: (0.0167 + 0.5) / 1.5 is about 0.344.
    const float share = static_cast<float>((kFrame + 0.5) / 1.5);
    EXPECT_TRUE(Vec3::Approximately(CameraAt(), start + (target - start) * share, 1e-3f));
}

TEST_F(CameraTest, FollowingClosesTwentyTimesTheFrameTimeOfTheGapAndSnapsAtATenthOfASecond) {
    controller->Init(*pivot);
    // Set by hand to skip the glide; following then needs only the offset from Init.
    controller->isInited = true;
    struct Case {
        double frameTime;
        float share;
    };
    // The share is 20 times the frame time, held at 1: 0.02 gives 0.4, while 0.3 would give 6 and
    // overshoot without the limit.
    const Case cases[] = {{0.02, 0.4f}, {0.1, 1.0f}, {0.3, 1.0f}, {0.01, 0.2f}};
    for (const Case& c : cases) {
        // Both nodes are put back for each case, so no case builds on the one before. The gap is
        // (-20, -30, -40), and a share of 0.4 brings the camera to (32, 28, 124).
        camera->Node().SetPosition({40, 40, 140});
        player->SetPosition({20, 0, 0});
        const Vec3 target = Vec3{20, 0, 0} + controller->deltaPosition;
        const Vec3 before = CameraAt();
        runtime.Frame(c.frameTime);
        EXPECT_TRUE(Vec3::Approximately(CameraAt(), before + (target - before) * c.share, 1e-4f)) << c.frameTime;
    }
    // 0.1 s lands exactly on the target.
    camera->Node().SetPosition({-7, 3, 90});
    runtime.Frame(0.1);
    EXPECT_EQ(CameraAt(), player->Position() + controller->deltaPosition);
}

TEST_F(CameraTest, AShakeIsGentleFadesOutAndLeavesTheFollowingWhereItWas) {
    controller->Init(*pivot);
    controller->StartControl();
    // 150 frames are 2.5 s: the 1.5 s glide plus a second of following to settle on the target.
    for (int i = 0; i < 150; ++i) runtime.Frame(kFrame);
    ASSERT_TRUE(controller->isInited);
    const Vec3 target = player->Position() + controller->deltaPosition;
    ASSERT_TRUE(Vec3::Approximately(CameraAt(), target, 1e-3f));
    controller->Shake();
    float largest = 0.0f;
    for (int i = 0; i < 12; ++i) {
        runtime.Frame(kFrame);
        // The player does not move, so any distance from the target comes from the shake alone.
        largest = std::max(largest, Vec3::Distance(CameraAt(), target));
    }
    EXPECT_GT(largest, 0.2f) << "the view shakes";
    EXPECT_LE(largest, PlayerCameraController::kShakeAmplitude * 1.5f) << "gently";
    // With the 12 frames above this makes 0.7 s since Shake, by which time it must be over.
    for (int i = 0; i < 30; ++i) runtime.Frame(kFrame);
    EXPECT_FALSE(controller->IsShaking());
    EXPECT_TRUE(Vec3::Approximately(CameraAt(), target, 1e-3f)) << "back on the follow target, nothing left over";
}

}  // namespace
