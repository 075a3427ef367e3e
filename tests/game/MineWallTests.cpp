// Mines and bomb walls through the real controller, arms, triggers and physics: taking a mine,
// setting it on a wall's face, the three-second countdown with its pulses, the blast that frees the
// wall's pieces and every arm, and the count of mines held that feeds the HUD.

#include <gtest/gtest.h>

#include <vector>

#include "PlayerRig.h"
#include "data/PlayerData.h"
#include "gameplay/LevelManager.h"
#include "gameplay/MineManager.h"
#include "gameplay/WallManager.h"
#include "platform/device/Device.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "player/PlayerManager.h"
#include "support/CaseNames.h"

namespace PlayerTesting {
namespace {

using OrvekGames::Data::PlayerData;
using OrvekGames::GamePlay::LevelManager;
using OrvekGames::GamePlay::MineManager;
using OrvekGames::GamePlay::WallManager;
using OrvekGames::Player::PlayerManager;

constexpr int kFramesPerSecond = 60;

struct Mine {
    MineManager* manager = nullptr;
    Ref<SceneNode> node;
    Ref<SceneNode> effect;
    Ref<MeshRenderer> look;
};

/// A character with one arm pointing +X (a second, pointing −X, when asked), the controller, and the
/// room's mines and walls built as the props build them. The room starts as a room does: the
/// character notes its arms and bodies then.
class MineTest : public ::testing::Test {
protected:
    explicit MineTest(bool twoArms = false) : rig(runtime) {
        player = &rig.root->AddComponent<PlayerManager>();
        arm = rig.AddArm("R", {1, 0, 0}, {0, 0, 0});
        if (twoArms) other = rig.AddArm("L", {-1, 0, 0}, {0, 0, 0});
        rig.AddControllerAndWake();
        room = &rig.scene.CreateNode("Room").AddComponent<LevelManager>();
        room->cameraPivot = rig.scene.CreateNode("Pivot");
        player->Init(*room, profile);
        player->StartControll();
        rig.Frames(1);
    }

    Mine AddMine(Vec3 at) {
        SceneNode& node = rig.scene.CreateNode("Mine");
        node.SetLayer(Layers::NameToLayer("Mine"));
        node.SetPosition(at);
        node.AddComponent<SphereCollider>().SetRadius(2.0f);
        BoxCollider& trigger = node.AddComponent<BoxCollider>();
        trigger.SetTrigger(true);
        trigger.SetSize({6, 6, 6});
        SceneNode& effectNode = rig.scene.CreateNode("Boom", &node);
        ParticleEffect& effect = effectNode.AddComponent<ParticleEffect>();
        effect.playOnStart = false;
        effect.bursts.push_back({0.0f, 20});
        MeshRenderer& look = rig.scene.CreateNode("Shell", &node).AddComponent<MeshRenderer>();
        look.SetPrimitive(PrimitiveKind::Sphere);
        MineManager& mine = node.AddComponent<MineManager>();
        mine.checkCollider = trigger;
        mine.boomEffect = effect;
        mine.OnTakeMine.Subscribe([this] { ++takes; });
        mine.OnSetMine.Subscribe([this] { ++sets; });
        rig.controller->StartControl();  // collects the key objects present now
        return {&mine, node, effectNode, look};
    }

    /// A wall 4 thick along x (its local x), 40 high, with two loose pieces held still inside it (made
    /// before the wall's manager, as the wall's file has them).
    WallManager& AddWall(Vec3 at, const std::string& name = "Wall") {
        BoxCollider& box = rig.Wall(at, {4, 40, 10}, name);
        for (int i = 0; i < 2; ++i) {
            SceneNode& piece = rig.scene.CreateNode("Piece" + std::to_string(i), &box.Node());
            piece.SetLayer(Layers::NameToLayer("Ragdoll"));
            piece.SetLocalPosition({0, i == 0 ? 8.0f : -8.0f, 0});
            RigidBody& body = piece.AddComponent<RigidBody>();
            body.SetKinematic(true);
            piece.AddComponent<BoxCollider>().SetSize({3, 6, 6});
        }
        WallManager& wall = box.Node().AddComponent<WallManager>();
        wall.colliders.emplace_back(box);
        wall.faceDistance = 2.5f;
        return wall;
    }

    void Drag(Vec2 direction) {
        runtime.Physics().SyncTransforms();
        rig.controller->OnControl(direction);
    }
    void Seconds(float seconds) { rig.Frames(static_cast<int>(seconds * kFramesPerSecond + 0.5f)); }
    std::vector<int> Vibrations() { return runtime.GetDevice().Vibrations(); }

    /// Takes the mine with the +X arm and shoots that arm at the wall ahead.
    void CarryTo(const Mine& mine) {
        Drag({0, 1});  // any aim: the mine within reach is taken first
        ASSERT_TRUE(mine.manager->IsConnected());
        rig.Frames(30);
        runtime.GetDevice().ClearRecords();
        Drag({1, 0});
        rig.Frames(30);
    }

    Runtime runtime;
    PlayerRig rig;
    PlayerManager* player = nullptr;
    LevelManager* room = nullptr;
    PlayerData profile;
    RigArm arm;
    RigArm other;
    /// The mines the arms carry (what the HUD's mine count shows).
    int Held() const {
        return static_cast<int>(arm.jelly->mines.size() + (other.jelly ? other.jelly->mines.size() : 0u));
    }

    int takes = 0;
    int sets = 0;
};

TEST_F(MineTest, ACarriedMineShotAtAWallSticksToTheFaceItTouchedAndTheArmLetsGo) {
    Mine mine = AddMine({20, 0, 0});
    WallManager& wall = AddWall({60, 0, 0});
    CarryTo(mine);
    EXPECT_EQ(takes, 1);
    EXPECT_EQ(sets, 1);
    EXPECT_TRUE(wall.IsSetuped());
    EXPECT_TRUE(mine.manager->IsPlaced());
    EXPECT_EQ(mine.node->Parent(), &wall.Node());
    EXPECT_FLOAT_EQ(mine.node->LocalPosition().x, -2.5f);  // the near face, where it came from
    EXPECT_FALSE(arm.jelly->IsConnected());
    EXPECT_TRUE(arm.jelly->mines.empty());
    EXPECT_EQ(Held(), 0);
    EXPECT_EQ(Vibrations(), std::vector<int>{150});
}

TEST_F(MineTest, TheBlastComesThreeSecondsAfterTheTouchAndTheMineIsGoneHalfASecondLater) {
    Mine mine = AddMine({20, 0, 0});
    WallManager& wall = AddWall({60, 0, 0});
    int booms = 0;
    player->OnBoomBomb.Subscribe([&] { ++booms; });
    Drag({0, 1});
    rig.Frames(30);
    runtime.GetDevice().ClearRecords();
    Drag({1, 0});
    int frame = 0;
    while (sets == 0 && frame++ < 60) rig.Frames(1);
    ASSERT_EQ(sets, 1);
    Seconds(2.9f);
    EXPECT_FALSE(wall.IsBroken());
    EXPECT_EQ(Vibrations(), (std::vector<int>{150, 150, 150}));
    Seconds(0.2f);
    EXPECT_TRUE(wall.IsBroken());
    EXPECT_EQ(booms, 1);
    EXPECT_EQ(Vibrations(), (std::vector<int>{150, 150, 150, 300}));
    ASSERT_TRUE(mine.effect);
    EXPECT_TRUE(mine.effect->ActiveSelf());
    EXPECT_EQ(mine.effect->Parent(), nullptr);  // left behind at the root while the mine goes
    EXPECT_TRUE(mine.node);
    ASSERT_TRUE(mine.look);
    EXPECT_FALSE(mine.look->Enabled()) << "only the effect is seen for the tail";
    Seconds(0.35f);
    EXPECT_TRUE(mine.node);  // 3.45 s: the tail still runs
    Seconds(0.1f);
    EXPECT_FALSE(mine.node);
    EXPECT_FALSE(mine.effect);
}

struct TouchCase {
    const char* name;
    bool wallTaken;   // the wall already took a mine
    bool plainBlock;  // the mine meets a block that is no wall
    bool carried;     // an arm holds the mine when it touches
};

class MineTouchTest : public MineTest, public ::testing::WithParamInterface<TouchCase> {};

// Nothing happens and the mine stays where it is: on the arm when carried, on the ground when free.
TEST_P(MineTouchTest, ATouchThatMustNotSetTheMineLeavesItAsItWas) {
    const TouchCase& c = GetParam();
    Mine mine = AddMine({20, 0, 0});
    if (c.plainBlock) {
        rig.Wall({60, 0, 0}, {4, 40, 10}, "Block");
    } else {
        WallManager& wall = AddWall({60, 0, 0});
        wall.SetSetuped(c.wallTaken);
    }
    if (c.carried) {
        CarryTo(mine);
        EXPECT_EQ(mine.node->Parent(), &arm.follower->Node());
        EXPECT_EQ(Held(), 1);
    } else {
        mine.node->SetPosition({59, 0, 0});  // lying against the wall, nobody holding it
        rig.Frames(30);
        EXPECT_EQ(mine.node->Parent(), nullptr);
        EXPECT_EQ(Held(), 0);
    }
    EXPECT_EQ(sets, 0);
    EXPECT_FALSE(mine.manager->IsPlaced());
    EXPECT_TRUE(Vibrations().empty());
}

INSTANTIATE_TEST_SUITE_P(Touches, MineTouchTest,
                         ::testing::Values(TouchCase{"WallThatTookAMine", true, false, true},
                                           TouchCase{"BlockThatIsNoWall", false, true, true},
                                           TouchCase{"FreeMineAgainstAWall", false, false, false}),
                         TestSupport::ByName());

class TwoArmMineTest : public MineTest {
protected:
    TwoArmMineTest() : MineTest(true) {}
};

TEST_F(TwoArmMineTest, BothArmsInReachOfOneMineTakeItOnceAndTheCountSaysOne) {
    Mine mine = AddMine({0, 20, 0});
    Drag({0, 1});
    rig.Frames(30);
    EXPECT_EQ(takes, 1);
    EXPECT_EQ(Held(), 1);
    EXPECT_EQ(arm.jelly->mines.size() + other.jelly->mines.size(), 1u);
    // Carried, the shell no longer bumps the character; the trigger that meets walls stays on.
    EXPECT_FALSE(mine.node->GetComponent<SphereCollider>()->Enabled());
    EXPECT_TRUE(mine.manager->checkCollider->Enabled());
}

TEST_F(TwoArmMineTest, TwoMinesHeldCountTwoAndSettingOneCountsOneBeforeItsBlast) {
    Mine first = AddMine({20, 0, 0});
    Drag({0, 1});
    rig.Frames(30);
    Mine second = AddMine({-20, 0, 0});
    Drag({0, 1});
    rig.Frames(30);
    ASSERT_EQ(Held(), 2);
    ASSERT_EQ(first.node->Parent(), &arm.follower->Node());
    // The first arm in order is checked first: it may carry both, and then meets the wall with both.
    SceneNode* carrier = second.node->Parent();
    ASSERT_TRUE(carrier == &arm.follower->Node() || carrier == &other.follower->Node());
    WallManager& wall = AddWall({60, 0, 0});
    Drag({1, 0});
    rig.Frames(30);
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(Held(), 1);
    EXPECT_FALSE(wall.IsBroken());
    EXPECT_EQ(second.node->Parent(), carrier);  // a wall takes one mine
    EXPECT_FALSE(second.manager->IsPlaced());
}

TEST_F(TwoArmMineTest, TheBlastFreesEveryArmAndThrowsOnlyLooseBodiesAQuarterAsHard) {
    WallManager& wall = AddWall({60, 0, 0});
    BoxCollider& elsewhere = rig.Wall({-40, 0, 0}, {2, 10, 10}, "Elsewhere");
    other.jelly->SetConnectedCollider(&elsewhere);  // an arm that holds nothing on the wall
    arm.jelly->SetConnectedCollider(wall.colliders.front().Get());
    arm.follower->SetParent(wall.Node());  // a tip stuck to the wall
    SceneNode& still = rig.scene.CreateNode("Still", rig.root);
    still.SetPosition({30, 20, 0});
    RigidBody& kinematic = still.AddComponent<RigidBody>();
    kinematic.SetKinematic(true);
    still.AddComponent<SphereCollider>().SetRadius(2.0f);
    player->DisableBodies();  // the room starts with the still body on the character
    player->StartControll();
    rig.Frames(1);
    runtime.Physics().SyncTransforms();

    const Vec3 centre = {57, 0, 0};
    const float force = 50.0f;
    const Vec3 bodyAt = rig.bodyNode->Position();
    wall.SetupBomb(centre, force);

    EXPECT_FALSE(arm.jelly->IsConnected());
    EXPECT_FALSE(other.jelly->IsConnected());
    EXPECT_EQ(arm.follower->Node().Parent(), arm.follower->GetStartParent());
    EXPECT_FALSE(wall.colliders.front()->Enabled());
    // The character's body: a sphere of radius 2, so the blast meets it 2 nearer than its centre.
    const float reach = Vec3::Distance(bodyAt, centre) - 2.0f;
    const float expected = force * WallManager::kPlayerShare * (1.0f - reach / WallManager::kBlastRadius) / rig.body->Mass();
    EXPECT_NEAR(rig.body->LinearVelocity().Magnitude(), expected, 0.05f * expected);
    EXPECT_LT(rig.body->LinearVelocity().x, 0.0f);  // away from the wall
    EXPECT_GT(rig.body->LinearVelocity().y, 0.0f);  // and upward, from the lowered centre
    EXPECT_EQ(kinematic.LinearVelocity(), Vec3::Zero());
    EXPECT_EQ(arm.follower->Node().GetComponent<RigidBody>()->LinearVelocity(), Vec3::Zero());  // the tip's
    for (RigidBody* piece : wall.Node().GetComponentsInChildren<RigidBody>()) {
        EXPECT_FALSE(piece->IsKinematic());
        EXPECT_GT(piece->LinearVelocity().x, 0.0f) << piece->Node().Name();
    }
}

}  // namespace
}  // namespace PlayerTesting
