// Enemies through the real physics world: the patrol's timing, arm tips wearing an enemy down,
// its bite, its death in order, the ragdoll's settling and the kid figure, and what no longer
// counts after a death.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gameplay/EnemyManager.h"
#include "gameplay/LevelManager.h"
#include "platform/core/Runtime.h"
#include "platform/object/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animation.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Scene.h"
#include "player/JellyManager.h"
#include "player/PlayerHitManager.h"
#include "player/PlayerManager.h"
#include "player/PointFollower.h"
#include "support/CaseNames.h"

namespace {

using namespace Engine;
using OrvekGames::GamePlay::EnemyManager;
using OrvekGames::GamePlay::LevelManager;
using OrvekGames::Player::JellyManager;
using OrvekGames::Player::PlayerHitManager;
using OrvekGames::Player::PlayerManager;
using OrvekGames::Player::PointFollower;

// Frames and physics steps run at different rates: 30 frames last 0.5 s and hold about 25 steps of
// 0.02 s. A single frame may therefore hold one step or none, so damage is checked against counted
// steps or with some tolerance.
constexpr double kFrame = 1.0 / 60.0;
constexpr float kStep = 0.02f;
// Far outside the enemy's trigger, which reaches only 3 units from its root, so the body touches
// nothing until a test moves it.
const Vec3 kFarAway = {300, 300, 0};
constexpr float kGroundTop = -10.0f;

/// Counts fixed steps, so damage can be compared with the steps that dealt it.
class StepCounter : public Component {
public:
    int steps = 0;

protected:
    void OnFixedStep() override { ++steps; }
};

// The pointers don't own anything: the nodes and components belong to the scene and live as long
// as the fixture's runtime.
struct Arm {
    JellyManager* jelly = nullptr;
    PointFollower* tip = nullptr;
    Collider* held = nullptr;  // what the arm holds (a stand-in collider)
};

/// A room with a floor, one enemy as the enemy template builds it (a kinematic root carrying the
/// trigger, a model with a ragdoll body, a hit effect) and its kid figure outside it, and a
/// character reduced to a body collider and two arms whose tips can be put anywhere.
class EnemyTest : public ::testing::Test {
protected:
    // Builds only the character side and the step counter. The enemy and its room come later from
    // BuildEnemy, so each test can choose health, leg length and speed.
    EnemyTest() {
        character = &scene.CreateNode("Player");
        player = &character->AddComponent<PlayerManager>();
        player->health = 10.0f;
        bodyNode = &scene.CreateNode("Body", character);
        bodyNode->SetLayer(Layers::NameToLayer("Player"));
        bodyNode->SetPosition(kFarAway);
        RigidBody& rigidBody = bodyNode->AddComponent<RigidBody>();
        rigidBody.SetKinematic(true);
        bodyNode->AddComponent<SphereCollider>().SetRadius(1.0f);
        PlayerHitManager& marker = bodyNode->AddComponent<PlayerHitManager>();
        marker.playerManager = *player;
        marker.body = rigidBody;
        arms.push_back(AddArm("L"));
        arms.push_back(AddArm("R"));
        counter = &scene.CreateNode("Counter").AddComponent<StepCounter>();
    }

    Arm AddArm(const std::string& side) {
        Arm arm;
        // The arm's own callbacks are not wanted here: it only has to let go when told.
        SceneNode& armNode = scene.CreateNode("Arm" + side, character);
        armNode.SetActive(false);
        arm.jelly = &armNode.AddComponent<JellyManager>();
        SceneNode& tipNode = scene.CreateNode("Grab" + side, bodyNode);
        tipNode.SetLayer(Layers::NameToLayer("ArmTip"));
        // The offset is relative to the body, so a resting tip stays 100 units off in z even when
        // a test moves the body into the trigger. Only tips passed to Attach then take part.
        tipNode.SetLocalPosition({0, 0, 100});  // resting well away from the play
        arm.tip = &tipNode.AddComponent<PointFollower>();
        arm.tip->jellyManager = *arm.jelly;
        // This is the parent a tip returns to when its arm lets go; the death tests compare the
        // tip's parent with bodyNode.
        arm.tip->SetInitParent(*bodyNode);
        arm.jelly->lastPointFollower = *arm.tip;
        SceneNode& heldNode = scene.CreateNode("Held" + side);
        heldNode.SetPosition({0, 500, 0});
        arm.held = &heldNode.AddComponent<BoxCollider>();
        // A held collider is what makes the arm count as connected. ReleasedArms relies on both
        // arms starting this way.
        arm.jelly->SetConnectedCollider(arm.held);
        player->jellyManagers.emplace_back(*arm.jelly);  // as the room's start finds the arms
        return arm;
    }

    /// The enemy patrols from (0,0,0) to (`legLength`,0,0) at `speed`.
    EnemyManager& BuildEnemy(float startHealth = 1.0f, float legLength = 4.0f, float speed = 0.001f) {
        room = &scene.CreateNode("Room");
        // The room stays inactive until the enemy's fields are all set and is switched on at the
        // end, followed by one frame. Tests that time a patrol have to allow for that frame.
        room->SetActive(false);
        room->AddComponent<LevelManager>();
        SceneNode& floor = scene.CreateNode("Floor", room);
        floor.SetLayer(Layers::NameToLayer("Solid"));
        // The box is 2 high, so its centre lies one unit below the surface: centre -11 plus half
        // height 1 gives the top at -10, which is kGroundTop.
        floor.SetPosition({0, kGroundTop - 1.0f, 0});
        floor.AddComponent<BoxCollider>().SetSize({200, 2, 40});
        SceneNode& p1 = scene.CreateNode("Point1", room);
        SceneNode& p2 = scene.CreateNode("Point2", room);
        p2.SetPosition({legLength, 0, 0});
        kid = &scene.CreateNode("Kid", room);

        enemyNode = &scene.CreateNode("Enemy", room);
        RigidBody& root = enemyNode->AddComponent<RigidBody>();
        root.SetUseGravity(false);
        BoxCollider& trigger = enemyNode->AddComponent<BoxCollider>();
        trigger.SetTrigger(true);
        // Reaches 3 units each way from the enemy's root, so tips attached 1 unit above or below
        // the torso are well inside.
        trigger.SetSize({6, 6, 6});
        model = &scene.CreateNode("Model", enemyNode);
        Animation& animation = model->AddComponent<Animation>();
        SceneNode& torso = scene.CreateNode("Torso", model);
        torso.SetLayer(Layers::NameToLayer("Movable"));
        ragdoll = &torso.AddComponent<RigidBody>();
        torso.AddComponent<SphereCollider>().SetRadius(1.5f);
        SceneNode& effectNode = scene.CreateNode("HitEffect", enemyNode);
        effect = &effectNode.AddComponent<ParticleEffect>();
        // With no play on start, an effect found playing later was started by the enemy.
        effect->playOnStart = false;
        effect->bursts.push_back({0.0f, 8});

        EnemyManager& enemy = enemyNode->AddComponent<EnemyManager>();
        enemy.startHealth = startHealth;
        enemy.moveSpeed = speed;
        enemy.body = root;
        enemy.ragdollBody = *ragdoll;
        enemy.point1 = p1;
        enemy.point2 = p2;
        enemy.anim = animation;
        enemy.kid = *kid;
        // The floor is in this mask and the torso, on the Movable layer, is not, so the probe down
        // from the ragdoll can't stop at the ragdoll's own collider.
        enemy.mask = Layers::MaskOf({"Solid"});
        enemy.hitEffect = *effect;
        enemy.OnDestroyed.Subscribe([this] { ++deaths; });
        room->SetActive(true);
        Frames(1);
        return enemy;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame(kFrame);
    }
    // Rounds to the nearest whole frame, as the division can land just under an integer and a
    // plain cast would then lose a frame; 0.5 s gives 30.
    void FramesFor(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
    /// Sends a tip onto the enemy's torso, where it rides along inside the trigger.
    void Attach(Arm& arm, Vec3 offset) {
        // The new parent is the model, which is the torso's parent, so the tip becomes a sibling
        // of the torso. The world position is set after the change of parent, so the result
        // doesn't depend on where the tip was before.
        arm.tip->SetParent(*ragdoll->Node().Parent());
        arm.tip->Node().SetPosition(ragdoll->Node().Position() + offset);
    }
    int ReleasedArms() const {
        int released = 0;
        for (const Arm& arm : arms) released += arm.jelly->IsConnected() ? 0 : 1;
        return released;
    }

    // Must stay ahead of `scene`, which is bound from it: members are initialised in the order
    // they are declared.
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    SceneNode* character = nullptr;
    PlayerManager* player = nullptr;
    SceneNode* bodyNode = nullptr;
    std::vector<Arm> arms;
    StepCounter* counter = nullptr;
    SceneNode* room = nullptr;
    SceneNode* kid = nullptr;
    SceneNode* enemyNode = nullptr;
    SceneNode* model = nullptr;
    RigidBody* ragdoll = nullptr;
    ParticleEffect* effect = nullptr;
    int deaths = 0;
};

// --- patrol

struct LegCase {
    float distance;
    float speed;
    float legSeconds;  // distance / speed²
};

class EnemyPatrolTest : public EnemyTest, public ::testing::WithParamInterface<LegCase> {};

TEST_P(EnemyPatrolTest, ALegTakesDistanceOverSpeedSquaredAndTheWalkTurnsAtEachEnd) {
    const LegCase c = GetParam();
    EnemyManager& enemy = BuildEnemy(5.0f, c.distance, c.speed);
    EXPECT_GT(enemyNode->Forward().x, 0.99f) << "faces the first leg's end";
    FramesFor(c.legSeconds * 0.5 - kFrame);
    EXPECT_NEAR(enemyNode->Position().x, c.distance * 0.5f, c.distance * 0.03f);
    FramesFor(c.legSeconds * 0.5 + 0.1);
    EXPECT_LT(enemyNode->Forward().x, -0.99f) << "turned toward the first point";
    FramesFor(c.legSeconds * 0.5 - 0.1);
    EXPECT_NEAR(enemyNode->Position().x, c.distance * 0.5f, c.distance * 0.03f);
    EXPECT_FALSE(enemy.IsDestroyed());
}

// The times follow from the first two values: 4 / 2² = 1, 6 / 1² = 6 and 12 / 3² = 4/3 seconds.
INSTANTIATE_TEST_SUITE_P(Legs, EnemyPatrolTest,
                         ::testing::Values(LegCase{4.0f, 2.0f, 1.0f}, LegCase{6.0f, 1.0f, 6.0f}, LegCase{12.0f, 3.0f, 4.0f / 3.0f}),
                         [](const auto& info) {
                             // Case names may hold only letters, digits and underscores and must
                             // differ, so the floats are cut to integers, as in Distance4Speed2.
                             // Two cases that differ only after the decimal point would clash.
                             return "Distance" + std::to_string(int(info.param.distance)) + "Speed" + std::to_string(int(info.param.speed));
                         });

TEST_F(EnemyTest, APointMovedDuringALegIsReadAtTheNextTurn) {
    BuildEnemy(5.0f, 4.0f, 2.0f);
    // Moved while the first leg is running. The way back is then 8 units, from 4 to -4, yet still
    // takes 1 s, so half a second after the turn x is near 0. With the old point it would be near
    // 2.
    scene.FindNode("Room/Point1")->SetPosition({-4, 0, 0});
    FramesFor(1.5);  // turned at 1 s toward the moved point: now half way back
    EXPECT_NEAR(enemyNode->Position().x, 0.0f, 0.2f);
}

// --- contact

TEST_F(EnemyTest, OneArmTipDrainsOneHealthASecondAndKillsWithItsArmReleased) {
    EnemyManager& enemy = BuildEnemy(1.0f);
    Attach(arms[0], {0, 1, 0});
    const int before = counter->steps;
    FramesFor(0.5);
    const int steps = counter->steps - before;
    // 25 steps of 0.02 take 0.5 from the health of 1. The tolerance of one and a half steps allows
    // for a contact that starts counting a step late.
    EXPECT_NEAR(enemy.GetHealth(), 1.0f - kStep * static_cast<float>(steps), kStep * 1.5f);
    EXPECT_EQ(deaths, 0);
    // Brings the contact to 1.1 s, a little past the 50 steps that use up a health of 1.
    FramesFor(0.6);
    EXPECT_TRUE(enemy.IsDestroyed());
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(arms[0].jelly->IsConnected()) << "the killing arm lets go";
    EXPECT_EQ(arms[0].tip->Node().Parent(), bodyNode) << "its tip is back under the character";
    EXPECT_TRUE(arms[1].jelly->IsConnected()) << "the other arm holds on";
}

TEST_F(EnemyTest, TwoArmTipsDrainTwiceAsFastOneIsReleasedAndBothGoHome) {
    EnemyManager& enemy = BuildEnemy(1.0f);
    Attach(arms[0], {0, 1, 0});
    Attach(arms[1], {0, -1, 0});
    FramesFor(0.4);
    EXPECT_FALSE(enemy.IsDestroyed());
    // Two tips take 0.04 a step, so 20 steps leave 1 - 0.8 = 0.2. The margin of 0.08 is two such
    // steps.
    EXPECT_NEAR(enemy.GetHealth(), 0.2f, 0.08f);
    FramesFor(0.2);
    EXPECT_TRUE(enemy.IsDestroyed());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(ReleasedArms(), 1) << "only the tip whose step crossed zero releases its arm";
    EXPECT_EQ(arms[0].tip->Node().Parent(), bodyNode);
    EXPECT_EQ(arms[1].tip->Node().Parent(), bodyNode) << "the other tip is sent home by the death";
}

TEST_F(EnemyTest, AnArmTipAndTheBodyInTheTriggerLoseHealthInTheSameSteps) {
    EnemyManager& enemy = BuildEnemy(5.0f);
    Attach(arms[0], {0, 1, 0});
    bodyNode->SetPosition({0, -1, 0});
    // Lets both contacts begin before the starting values are read. From then on both sides lose
    // in every counted step, which is why the tolerance can be as tight as 1e-4.
    Frames(3);
    const float enemyBefore = enemy.GetHealth();
    const float playerBefore = player->GetHealth();
    const int before = counter->steps;
    Frames(30);
    const float steps = static_cast<float>(counter->steps - before);
    EXPECT_NEAR(enemyBefore - enemy.GetHealth(), steps * kStep, 1e-4f);
    EXPECT_NEAR(playerBefore - player->GetHealth(), steps * kStep, 1e-4f);
}

TEST_F(EnemyTest, TheBiteSoundsOnceAsTheBodyComesIntoReach) {
    BuildEnemy(5.0f);
    int bites = 0;
    player->OnTakeDamage.Subscribe([&] { ++bites; });
    bodyNode->SetPosition({0, -1, 0});
    // The body stays inside for about 25 steps, so a signal raised for each damaging step would be
    // counted many times over.
    Frames(30);
    EXPECT_EQ(bites, 1);
    Attach(arms[0], {0, 1, 0});
    Frames(10);
    EXPECT_EQ(bites, 1) << "arm tips do not bite";
}

TEST_F(EnemyTest, WhileThePlayerIsDestroyedNothingIsLostOnEitherSide) {
    EnemyManager& enemy = BuildEnemy(5.0f);
    // Far more than the player's 10 health; the last check shows that the health stops at 0 and
    // doesn't go negative.
    player->EnemyHit(100.0f);
    ASSERT_TRUE(player->IsDestroyed());
    Attach(arms[0], {0, 1, 0});
    bodyNode->SetPosition({0, -1, 0});
    // Long enough for each side to lose about 1 health if contacts still counted.
    FramesFor(1.0);
    EXPECT_FLOAT_EQ(enemy.GetHealth(), 5.0f);
    EXPECT_FLOAT_EQ(player->GetHealth(), 0.0f);
}

// --- death and the kid

TEST_F(EnemyTest, DeathFreesTheRagdollMovesTheModelToTheRoomAndSwitchesTheTriggerOff) {
    EnemyManager& enemy = BuildEnemy(0.1f);
    EXPECT_TRUE(ragdoll->IsKinematic()) << "held while patrolling";
    Attach(arms[0], {0, 1, 0});
    // A health of 0.1 lasts about five steps, or 0.1 s, so 0.3 s leaves room for the contact to
    // start.
    FramesFor(0.3);
    ASSERT_TRUE(enemy.IsDestroyed());
    EXPECT_FALSE(enemy.Enabled());
    EXPECT_FALSE(ragdoll->IsKinematic());
    EXPECT_EQ(model->Parent(), room);
    EXPECT_FALSE(enemyNode->GetComponent<BoxCollider>()->Enabled());
    EXPECT_TRUE(ragdoll->Node().GetComponent<SphereCollider>()->Enabled()) << "the ragdoll lands on the floor";
    const float y = ragdoll->Node().Position().y;
    FramesFor(0.5);
    EXPECT_LT(ragdoll->Node().Position().y, y - 1.0f) << "it falls";
}

TEST_F(EnemyTest, AfterDeathNoContactCountsAndTheSignalNeverComesAgain) {
    EnemyManager& enemy = BuildEnemy(0.1f);
    Attach(arms[0], {0, 1, 0});
    FramesFor(0.3);
    ASSERT_TRUE(enemy.IsDestroyed());
    // Keeps whatever value the fatal step left, so the later check is for no change at all and not
    // for a particular number.
    const float health = enemy.GetHealth();
    // Everything that could still touch it: a tip, the body, right where the enemy was.
    arms[1].tip->Node().SetPosition(enemyNode->Position());
    bodyNode->SetPosition(enemyNode->Position());
    // With the collider on again, unchanged health shows that the dead enemy itself ignores
    // contacts, and not merely that its trigger is off.
    enemyNode->GetComponent<BoxCollider>()->SetEnabled(true);  // even with its trigger back on
    FramesFor(1.0);
    EXPECT_FLOAT_EQ(enemy.GetHealth(), health);
    EXPECT_FLOAT_EQ(player->GetHealth(), 10.0f);
    EXPECT_EQ(deaths, 1);
}

TEST_F(EnemyTest, ASettledRagdollShowsTheEffectAndHalfASecondLaterTheKidOnTheGround) {
    BuildEnemy(0.1f);
    Attach(arms[0], {0, 1, 0});
    int frames = 0;
    // The effect's node becoming active is the sign that the ragdoll has settled. The limit of 600
    // frames, 10 s, turns a ragdoll that never settles into a failed assertion instead of an
    // endless loop.
    while (!effect->Node().ActiveSelf() && frames < 60 * 10) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(effect->Node().ActiveSelf()) << "the ragdoll came to rest";
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_NEAR(effect->Node().Position().y, kGroundTop, 0.05f) << "placed where the probe met the floor";
    EXPECT_FALSE(kid->ActiveSelf());
    // Slightly more than the half second between the effect and the kid; the check just before
    // shows that the kid isn't there yet.
    FramesFor(0.6);
    EXPECT_TRUE(kid->ActiveSelf());
    EXPECT_NEAR(kid->Position().y, kGroundTop, 0.05f);
    EXPECT_NEAR(kid->Position().x, ragdoll->Node().Position().x, 0.05f);
    EXPECT_FALSE(enemyNode->ActiveSelf());
    // Death moved the model out from under the enemy to the room, so hiding the enemy's node
    // doesn't hide it and it needs its own check.
    EXPECT_FALSE(model->ActiveSelf());
    EXPECT_FALSE(effect->Node().ActiveSelf());
}

TEST_F(EnemyTest, ARagdollThatNeverRestsShowsTheKidAboutNineAndAHalfSecondsAfterDeath) {
    EnemyManager& enemy = BuildEnemy(0.1f);
    ragdoll->SetSleepThreshold(-1.0f);  // never counts as resting
    Attach(arms[0], {0, 1, 0});
    while (!enemy.IsDestroyed()) Frames(1);
    // Counted from the frame in which death was seen. The two checks, at 9.3 s and 9.7 s, bracket
    // the moment the kid appears.
    FramesFor(9.3);
    EXPECT_FALSE(kid->ActiveSelf());
    FramesFor(0.4);
    EXPECT_TRUE(kid->ActiveSelf());
}

TEST_F(EnemyTest, AProbeThatHitsNothingPlacesTheKidAtTheRagdollItself) {
    EnemyManager& enemy = BuildEnemy(0.1f);
    // Changed after the enemy has started, so the test also relies on the mask being read when the
    // probe is made.
    enemy.mask = LayerMask::None();
    Attach(arms[0], {0, 1, 0});
    while (!kid->ActiveSelf() && counter->steps < 50 * 12) Frames(1);
    ASSERT_TRUE(kid->ActiveSelf());
    EXPECT_NEAR(Vec3::Distance(kid->Position(), ragdoll->Node().Position()), 0.0f, 0.01f);
    // The torso's sphere has radius 1.5, so at rest on the floor its centre is near -8.5, clearly
    // above the limit of -9.5. A kid placed on the ground would be at -10.
    EXPECT_GT(kid->Position().y, kGroundTop + 0.5f) << "the ragdoll's centre, above the floor";
}

}  // namespace
