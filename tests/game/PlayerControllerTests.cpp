// Aiming and shooting: the fan of 21 rays, priority targets, the release and keep-hold rules,
// key objects within reach, what a shot attaches to, locking and the haptic budget.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "PlayerRig.h"
#include "config/GameConfig.h"
#include "gameplay/MineManager.h"
#include "platform/device/Device.h"
#include "player/KeyJellyObject.h"
#include "player/PriJellyObject.h"

namespace PlayerTesting {
namespace {

Vec3 AtAngle(float degrees, float distance) {
    const float r = degrees * Mathf::kDeg2Rad;
    return Vec3{std::cos(r), std::sin(r), 0} * distance;
}

class ControllerTest : public ::testing::Test {
protected:
    ControllerTest() : rig(runtime) {
        arm = rig.AddArm("R", {1, 0, 0});
        rig.AddControllerAndWake();
        arm.jelly->Init({});
        rig.controller->StartControl();
        rig.Frames(1);
    }
    PlayerController& Controller() { return *rig.controller; }
    /// A small box on the Solid layer whose near face is `distance` from the pivot along `degrees`.
    BoxCollider& Target(float degrees, float distance, const std::string& name = "Target") {
        BoxCollider& box = rig.Wall(AtAngle(degrees, distance + 0.5f), {1, 1, 1}, name);
        box.Node().SetRotation(Quat::Euler(0, 0, degrees));
        return box;
    }
    void Drag(Vec2 direction) {
        runtime.Physics().SyncTransforms();
        Controller().OnControl(direction);
    }
    void FinishFlight() { rig.Frames(40); }

    Runtime runtime;
    PlayerRig rig;
    RigArm arm;
};

TEST_F(ControllerTest, TheFartherWallAt45DegreesBeatsTheNearerOneStraightAhead) {
    BoxCollider& near = rig.Wall({30.5f, 0, 0}, {1, 10, 10}, "Near");
    BoxCollider& far = Target(45, 60, "Far");
    Drag({1, 0});
    EXPECT_EQ(arm.jelly->ConnectedCollider(), &far);
    FinishFlight();
    const Vec3 tip = arm.follower->Node().Position();
    EXPECT_TRUE(Vec3::Approximately(tip, AtAngle(45, 60), 2e-2f));  // ray casts see a hair of collision margin
    EXPECT_NE(arm.jelly->ConnectedCollider(), &near);
}

TEST_F(ControllerTest, APriorityTargetStopsTheFan) {
    // Fan order runs k = -10 .. 10; k < 0 turns toward -S, which for an aim along +X is +Y.
    Target(63, 80, "Plain");                   // k = -7
    BoxCollider& pri = Target(27, 10, "Pri");  // k = -3
    pri.Node().AddComponent<PriJellyObject>();
    Target(-45, 95, "Farther");  // k = +5: would win if the fan went on
    Drag({1, 0});
    EXPECT_EQ(arm.jelly->ConnectedCollider(), &pri);
}

TEST_F(ControllerTest, NothingWithinReachLeavesTheArmAsItWas) {
    Target(0, 120, "TooFar");
    Drag({1, 0});
    EXPECT_FALSE(arm.jelly->IsConnected());
    EXPECT_FALSE(arm.follower->IsFlying());
}

TEST_F(ControllerTest, AnAimAwayFromTheArmsSideReleasesIt) {
    BoxCollider& held = Target(0, 30, "Held");
    Drag({1, 0});
    FinishFlight();
    ASSERT_EQ(arm.jelly->ConnectedCollider(), &held);
    struct Case {
        float dot;
        bool held;
    };
    // -0.3 lets go; -0.2 may shoot again (here at a wall behind the arm's side).
    rig.Wall({-40, 0, 0}, {1, 200, 10}, "Behind");
    const Case cases[] = {{-0.3f, false}, {-0.25f, false}, {-0.2f, true}};
    for (const Case& c : cases) {
        arm.jelly->SetConnectedCollider(&held);
        Drag({c.dot, std::sqrt(1 - c.dot * c.dot)});
        EXPECT_EQ(arm.jelly->IsConnected(), c.held) << c.dot;
    }
}

TEST_F(ControllerTest, AHoldBetterAlignedThanTheNewAimIsKept) {
    // The hold points 0.9 along the arm's direction.
    BoxCollider& held = rig.Wall(AtAngle(std::acos(0.9f) * Mathf::kRad2Deg, 30), {1, 1, 1}, "Held");
    BoxCollider& wide = rig.Wall({80, 0, 0}, {1, 300, 10}, "Wide");
    auto holdAgain = [&] {
        arm.follower->SetParent(held.Node());
        arm.follower->Node().SetPosition(held.Node().Position());
        arm.jelly->SetConnectedCollider(&held);
    };
    holdAgain();
    Drag({0.8f, 0.6f});
    EXPECT_EQ(arm.jelly->ConnectedCollider(), &held);
    Drag({0.95f, std::sqrt(1 - 0.9025f)});
    EXPECT_EQ(arm.jelly->ConnectedCollider(), &wide);
}

class KeyObjectTest : public ControllerTest {
protected:
    KeyJellyObject& Key(Vec3 at) {
        SceneNode& node = rig.scene.CreateNode("Key");
        node.SetLayer(Layers::NameToLayer("Mine"));
        node.SetPosition(at);
        node.AddComponent<SphereCollider>().SetRadius(1.0f);
        KeyJellyObject& key = node.AddComponent<KeyJellyObject>();
        rig.controller->StartControl();  // collects the key objects present now
        return key;
    }
};

TEST_F(KeyObjectTest, AFreeKeyObjectWithinFiftyIsShotWhateverTheAim) {
    // Behind the arm, where no ray of the fan looks.
    KeyJellyObject& key = Key({-40, 0, 0});
    rig.Wall({60.5f, 0, 0}, {1, 10, 10}, "Ahead");
    Drag({1, 0});
    EXPECT_EQ(arm.jelly->ConnectedCollider(), key.Node().GetComponent<Collider>());
    EXPECT_TRUE(key.IsConnected());  // taken at the shot's first progress report
    FinishFlight();
    EXPECT_TRUE(Vec3::Approximately(arm.follower->Node().Position(), {-39, 0, 0}, 1e-3f));
    // Taken now: the next drag aims normally.
    arm.jelly->RessetFollower();
    Drag({1, 0});
    EXPECT_EQ(arm.jelly->ConnectedCollider()->Node().Name(), "Ahead");
}

TEST_F(KeyObjectTest, AKeyObjectFiftyOrMoreAwayIsIgnored) {
    KeyJellyObject& key = Key({-50, 0, 0});
    Drag({1, 0});
    EXPECT_FALSE(arm.jelly->IsConnected());
    FinishFlight();
    EXPECT_FALSE(key.IsConnected());
}

TEST_F(KeyObjectTest, AWallBetweenArmAndKeyObjectIsGrabbedInstead) {
    Key({0, 40, 0});
    BoxCollider& wall = rig.Wall({0, 20, 0}, {10, 1, 10}, "InTheWay");
    Drag({1, 0});
    EXPECT_EQ(arm.jelly->ConnectedCollider(), &wall);
}

TEST_F(ControllerTest, AShotAtAMineCarriesItAndLeavesTheHoldAsItWas) {
    using OrvekGames::GamePlay::MineManager;
    BoxCollider& held = Target(-60, 30, "Held");
    arm.jelly->SetConnectedCollider(&held);  // an earlier hold, aimed well away from the new drag
    arm.follower->SetParent(held.Node());
    arm.follower->Node().SetPosition(held.Node().Position());
    SceneNode& mineNode = rig.scene.CreateNode("Mine");
    mineNode.SetLayer(Layers::NameToLayer("Mine"));
    mineNode.SetPosition({40, 20, 0});
    mineNode.AddComponent<SphereCollider>().SetRadius(2.0f);
    MineManager& mine = mineNode.AddComponent<MineManager>();
    Drag({0.9f, 0.45f});
    EXPECT_EQ(arm.jelly->ConnectedCollider(), &held);  // a mine is carried, not held
    EXPECT_EQ(mineNode.Layer(), Layers::NameToLayer("Other"));
    EXPECT_EQ(mineNode.Parent(), &arm.follower->Node());
    ASSERT_EQ(arm.jelly->mines.size(), 1u);
    FinishFlight();
    EXPECT_EQ(arm.jelly->mines.size(), 1u);  // only the first progress report takes it
    (void)mine;
}

TEST_F(ControllerTest, AStaticWallTakesTheGrabPointUnderTheController) {
    BoxCollider& wall = Target(0, 30);
    Drag({1, 0});
    EXPECT_EQ(arm.jelly->ConnectedCollider(), &wall);
    EXPECT_EQ(arm.jelly->ConnectedBody(), nullptr);
    EXPECT_EQ(arm.follower->Node().Parent(), rig.root);
}

TEST_F(ControllerTest, AMovableBodyCarriesTheGrabPointAndIsPulledToThePlayer) {
    SceneNode& crateNode = rig.scene.CreateNode("Crate");
    crateNode.SetLayer(Layers::NameToLayer("Movable"));
    crateNode.SetPosition({40, 0, 0});
    RigidBody& crate = crateNode.AddComponent<RigidBody>();
    crate.SetUseGravity(false);
    crate.LockToPlane();
    SceneNode& shape = rig.scene.CreateNode("Shape", &crateNode);  // the collider on a child joins the body
    shape.SetLayer(Layers::NameToLayer("Movable"));
    BoxCollider& box = shape.AddComponent<BoxCollider>();
    box.SetSize({4, 4, 4});
    Drag({1, 0});
    EXPECT_EQ(arm.jelly->ConnectedCollider(), &box);
    EXPECT_EQ(arm.jelly->ConnectedBody(), &crate);
    EXPECT_EQ(arm.follower->Node().Parent(), &crateNode);
    FinishFlight();
    EXPECT_LT(crate.LinearVelocity().x, 0.0f);
    EXPECT_GT(rig.body->LinearVelocity().x, 0.0f);
}

TEST_F(ControllerTest, LockedControlsIgnoreDragsAltogether) {
    Target(0, 30);
    Controller().TriggerControll(true);
    EXPECT_TRUE(Controller().IsStoped());
    EXPECT_FALSE(rig.input->Enabled());
    const float budget = Controller().vibroTimer;
    Drag({1, 0});
    EXPECT_FALSE(arm.jelly->IsConnected());
    EXPECT_EQ(Controller().vibroTimer, budget);
    Controller().TriggerControll(false);
    EXPECT_TRUE(rig.input->Enabled());
    Drag({1, 0});
    EXPECT_TRUE(arm.jelly->IsConnected());
}

TEST_F(ControllerTest, StartingTwiceSubscribesOnceAndStoppingUnsubscribes) {
    Controller().StartControl();
    Controller().StartControl();
    EXPECT_EQ(rig.input->OnControl.SubscriberCount(), 1);
    EXPECT_EQ(rig.input->OnStartControl.SubscriberCount(), 1);
    Controller().StopControll();
    EXPECT_EQ(rig.input->OnControl.SubscriberCount(), 0);
    EXPECT_FALSE(rig.input->Enabled());
    EXPECT_FALSE(Controller().Enabled());
}

TEST_F(ControllerTest, TheHapticBudgetGrowsPerDragAndIsSpentByAVibration) {
    auto vibrate = std::make_shared<OrvekGames::VibrateConfig>();
    vibrate->lightClicks = 15;
    vibrate->strongClicks = 40;
    auto config = std::make_shared<OrvekGames::GameConfig>();
    config->vibrateConfig = Asset<OrvekGames::VibrateConfig>(vibrate, "Configs/VibrateConfig");
    Controller().gameConfig = Asset<OrvekGames::GameConfig>(config, "Configs/GameConfig");
    Controller().vibroDeltaTime = 0.5f;
    runtime.GetDevice().ClearRecords();
    Target(0, 60);
    Drag({1, 0});  // 0.33: not enough
    FinishFlight();
    EXPECT_TRUE(runtime.GetDevice().Vibrations().empty());
    arm.jelly->RessetFollower();
    Drag({1, 0});  // 0.66 > 0.5: a light click for a far static hit, then the budget is spent
    FinishFlight();
    ASSERT_EQ(runtime.GetDevice().Vibrations().size(), 1u);
    EXPECT_EQ(runtime.GetDevice().Vibrations()[0], 15);
    EXPECT_EQ(Controller().vibroTimer, 0.0f);
}

}  // namespace
}  // namespace PlayerTesting
