// The real character pressed into a wall by a throw: the shoulder anchor then sits inside the wall,
// where a ray does not see the wall it starts in. A drag toward the wall must still take that wall,
// not whatever stands behind it, and a held arm must still see that wall come between.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "harness/PlayerTestRoom.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneNode.h"
#include "player/JellyManager.h"
#include "player/PlayerManager.h"

using namespace Engine;
using namespace OrvekGames::Player;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kWallFace = 8.0f;  // the near wall's face toward the character (world x)
constexpr float kWallThickness = 6.0f;
constexpr float kBackWallX = 60.0f;  // a second wall behind the first, within an arm's reach

/// A room of two walls side by side along +x and nothing else, the character at the origin; a file
/// of the test's own, since CTest runs the tests of this file side by side.
std::string WriteRoom() {
    const std::string file = std::string("wall_shot_room_") + testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
    const std::string path = (std::filesystem::path(testing::TempDir()) / file).string();
    auto wall = [](const char* name, float x, float width) {
        return std::string("{\"name\": \"") + name + "\", \"layer\": \"Solid\", \"position\": [" + std::to_string(x) +
               ", 0, 0], \"components\": [{\"type\": \"BoxCollider\", \"size\": [" + std::to_string(width) +
               ", 200, 40]}]}";
    };
    std::ofstream(path) << "{\"version\": 1, \"root\": {\"name\": \"WallShotRoom\", \"components\": [{\"type\": "
                           "\"LevelManager\", \"cameraPivot\": \"CameraPivot\", \"backIndex\": 1}], \"children\": ["
                           "{\"name\": \"CameraPivot\", \"position\": [0, 20, 160]}, "
                           "{\"name\": \"PlayerStart\", \"position\": [0, 0, 0]}, "
                        << wall("NearWall", kWallFace + kWallThickness / 2.0f, kWallThickness) << ", "
                        << wall("BackWall", kBackWallX, 6.0f) << "]}}";
    return path;
}

RuntimeOptions Options() {
    RuntimeOptions options;
    options.assetsRoot = JELLY_ASSETS_DIR;
    options.seeded = true;
    options.seed = 3;
    return options;
}

class WallShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        room = PlayerTestRoom::Open(runtime, WriteRoom(), error);
        ASSERT_NE(room, nullptr) << error;
        runtime.Frame(kFrame);
        for (JellyManager* arm : room->GetPlayer()->Node().GetComponentsInChildren<JellyManager>(true)) {
            // The arm whose natural side faces the wall (+x).
            if (arm->GetDirection().x > 0.5f) wallArm = arm;
        }
        ASSERT_NE(wallArm, nullptr);
    }

    /// Throws the character at the near wall with a finger already down, and runs short frames (the
    /// physics steps every 0.02 s, so the pose holds for several of them) until its shoulder anchor is
    /// inside the wall; false if it never gets there.
    bool ThrowIntoWall() {
        runtime.GetInput().QueuePointerDown(kPress);
        runtime.Frame(kShortFrame);
        room->GetBody()->GetComponent<RigidBody>()->SetLinearVelocity({60.0f, 0.0f, 0.0f});
        for (int frame = 0; frame < 500; ++frame) {
            runtime.Frame(kShortFrame);
            if (wallArm->GetPivot().x > kWallFace) return true;
        }
        return false;
    }

    /// Ends the drag begun by ThrowIntoWall with an aim along +x (the aim mirrors screen x, so the
    /// finger moves left on screen): the controls shoot on the move.
    void DragTowardWall() {
        Input& input = runtime.GetInput();
        input.QueuePointerMove(kPress + Vec2{-40.0f, 0.0f});
        runtime.Frame(kShortFrame);
        input.QueuePointerUp(kPress + Vec2{-40.0f, 0.0f});
        runtime.Frame(kShortFrame);
    }

    static constexpr double kShortFrame = 0.002;
    static constexpr Vec2 kPress{540.0f, 960.0f};
    Runtime runtime{Options()};
    PlayerTestRoom* room = nullptr;
    JellyManager* wallArm = nullptr;
};

TEST_F(WallShotTest, AToyPressedIntoAWallShootsTheWallNotWhatIsBehindIt) {
    ASSERT_TRUE(ThrowIntoWall()) << "the shoulder never reached inside the wall; at x " << wallArm->GetPivot().x;
    ASSERT_GT(wallArm->GetPivot().x, kWallFace);  // still inside when the finger moves
    DragTowardWall();
    ASSERT_TRUE(wallArm->IsConnected()) << "the arm took nothing";
    EXPECT_EQ(wallArm->ConnectedCollider()->Node().Name(), "NearWall");
    EXPECT_LT(wallArm->GetFollower()->Node().Position().x, kWallFace + kWallThickness);
}

TEST_F(WallShotTest, TheShotStartsAtTheShoulderWhenNothingIsInTheWay) {
    EXPECT_EQ(wallArm->ShotOrigin(wallArm->mask), wallArm->GetPivot());
}

TEST_F(WallShotTest, APressedShoulderShootsFromTheBodysSideOfTheWall) {
    ASSERT_TRUE(ThrowIntoWall());
    const Vec3 origin = wallArm->ShotOrigin(wallArm->mask);
    EXPECT_LT(origin.x, kWallFace);
    EXPECT_GT(origin.x, kWallFace - 0.5f);
}

}  // namespace
