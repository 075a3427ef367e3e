// Fire, ice, wind, spikes and the slider through the real physics world and their triggers: what
// each does to the character's body, what arm tips get away with, and the re-arm delays.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gameplay/FireManager.h"
#include "gameplay/IceManager.h"
#include "gameplay/ObstacleManager.h"
#include "gameplay/SliderManager.h"
#include "gameplay/WindManager.h"
#include "platform/core/Runtime.h"
#include "platform/object/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Scene.h"
#include "player/PlayerHitManager.h"
#include "player/PlayerManager.h"
#include "player/PointFollower.h"
#include "support/CaseNames.h"

namespace {

using namespace Engine;
using OrvekGames::GamePlay::FireManager;
using OrvekGames::GamePlay::IceManager;
using OrvekGames::GamePlay::ObstacleManager;
using OrvekGames::GamePlay::SliderManager;
using OrvekGames::GamePlay::WindManager;
using OrvekGames::Player::PlayerHitManager;
using OrvekGames::Player::PlayerManager;
using OrvekGames::Player::PointFollower;

// Frames last 1/60 s and kStep takes a fixed step as 0.02 s, so the two do not line up: 60 frames
// cover about 50 steps. That is why the tests measure losses and pushes by counted steps and not
// by frames.
constexpr double kFrame = 1.0 / 60.0;
constexpr float kStep = 0.02f;
// Parking place 200 units above the hazards. The largest trigger in these tests reaches 20 units
// from the origin, so whatever waits here touches none of them.
const Vec3 kOutside = {0, 200, 0};

class StepCounter : public Component {
public:
    // Only differences of this count matter: read before and after a stretch of frames, it tells
    // how many fixed steps really ran in between.
    int steps = 0;

protected:
    void OnFixedStep() override { ++steps; }
};

/// A character reduced to body colliders on kinematic bodies (moved by hand), each marked with
/// PlayerHitManager, a fire look to switch on, and an arm tip; hazards sit at the origin.
class HazardTest : public ::testing::Test {
protected:
    // The character stays inactive while PlayerManager is added and given its fireObject, so it
    // becomes active already wired. Health is written after that, which makes 10 the value the
    // tests start from. The counter sits on a node of its own, outside the character, and keeps
    // counting whatever happens to the player.
    HazardTest() {
        character = &scene.CreateNode("Player");
        character->SetActive(false);
        player = &character->AddComponent<PlayerManager>();
        flames = &scene.CreateNode("Flames", character);
        player->fireObject = *flames;
        character->SetActive(true);
        player->health = 10.0f;
        body = AddBodyCollider("Body");
        // Unlike the body colliders, the tip is given no PlayerHitManager here and sits on a
        // different layer; the arm tip tests rely on that contrast.
        tip = &scene.CreateNode("Tip", character);
        tip->SetLayer(Layers::NameToLayer("ArmTip"));
        tip->SetPosition(kOutside);
        tip->AddComponent<PointFollower>();
        counter = &scene.CreateNode("Counter").AddComponent<StepCounter>();
        player->OnTakeDamage.Subscribe([this] { ++damageSignals; });
    }

    // Adds one more collider that counts as part of the same player, since its marker points at
    // the shared PlayerManager. The node is moved to kOutside before its body and collider exist,
    // so they are not created at the origin inside a hazard. Pass dynamic for a body that forces
    // should move; a kinematic one only goes where the test puts it. Gravity is off so that a
    // measured change of speed comes from the hazard alone.
    SceneNode* AddBodyCollider(const std::string& name, bool dynamic = false) {
        SceneNode& node = scene.CreateNode(name, character);
        node.SetLayer(Layers::NameToLayer("Player"));
        node.SetPosition(kOutside);
        RigidBody& rigidBody = node.AddComponent<RigidBody>();
        rigidBody.SetKinematic(!dynamic);
        rigidBody.SetUseGravity(false);
        node.AddComponent<SphereCollider>().SetRadius(1.0f);
        PlayerHitManager& marker = node.AddComponent<PlayerHitManager>();
        marker.playerManager = *player;
        marker.body = rigidBody;
        return &node;
    }

    /// A trigger box at `at` holding a hazard component built by the caller.
    SceneNode& AddTrigger(const std::string& name, Vec3 at = {}, Vec3 size = {10, 10, 10}) {
        SceneNode& node = scene.CreateNode(name);
        node.SetPosition(at);
        node.SetLayer(Layers::NameToLayer("Trigger"));
        BoxCollider& box = node.AddComponent<BoxCollider>();
        box.SetTrigger(true);
        // The default box reaches 5 units each way from its centre. A fire at the origin and an
        // ice at x = 40 (35 to 45) therefore stay well apart.
        box.SetSize(size);
        return node;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame(kFrame);
    }
    // Rounds to the nearest frame, because a division such as 1.7 / kFrame can land just under 102
    // and a plain cast would lose a frame.
    void FramesFor(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
    // Simulated time taken from the fixed steps that have run, so it advances in jumps of 0.02 s.
    double Now() const { return static_cast<double>(counter->steps) * kStep; }

    // Must stay declared before scene, which is initialised from it.
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    SceneNode* character = nullptr;
    PlayerManager* player = nullptr;
    SceneNode* flames = nullptr;
    SceneNode* body = nullptr;
    SceneNode* tip = nullptr;
    StepCounter* counter = nullptr;
    int damageSignals = 0;
};

// --- fire

TEST_F(HazardTest, StayingInAFireForTenSecondsBurnsOnceForItsBurnTime) {
    FireManager& fire = AddTrigger("Fire").AddComponent<FireManager>();
    // One frame with the body still outside, so that the move that follows is a real entry into
    // the trigger.
    Frames(1);
    body->SetPosition({0, 0, 0});
    Frames(3);
    // canMakeIce is the fire's armed flag too: false means that the entry has used it up.
    EXPECT_FALSE(fire.canMakeIce);
    EXPECT_TRUE(flames->ActiveSelf()) << "the character burns";
    // With the 3 frames above, this makes 105 frames or 1.75 s, which is past the burn time of 1.5
    // s.
    FramesFor(1.7);
    EXPECT_FALSE(flames->ActiveSelf()) << "for 1.5 s";
    FramesFor(8.3);
    // 2 per second for 1.5 s takes 3 from 10 and leaves 7. One step costs 0.04, so the tolerance
    // forgives about two steps of timing.
    EXPECT_NEAR(player->GetHealth(), 10.0f - 2.0f * 1.5f, 0.1f) << "one burn of demage x fireTime";
    EXPECT_TRUE(fire.canMakeIce) << "re-armed, but staying in does not burn again";

    // The frames spent outside let the fire see an exit; without them the second move would not
    // count as a new entry. The second burn brings health from 7 to 4.
    body->SetPosition(kOutside);
    Frames(3);
    body->SetPosition({0, 0, 0});
    FramesFor(2.0);
    EXPECT_NEAR(player->GetHealth(), 10.0f - 2.0f * 2 * 1.5f, 0.1f) << "a fresh entry burns again";
}

TEST_F(HazardTest, ADisarmedFireIgnoresEveryEntryEvenOfTheOtherBodyCollidersUntilItReArms) {
    SceneNode* leg = AddBodyCollider("Leg");
    FireManager& fire = AddTrigger("Fire").AddComponent<FireManager>();
    fire.fireTime = 1.0f;
    fire.demage = 1.0f;
    Frames(1);
    body->SetPosition({0, 0, 0});
    Frames(3);
    // Read up to 3 frames after the burn began, so it can be about 0.05 s late. The checks at the
    // end leave room for that: still disarmed about 2.1 s after this moment, armed again 0.2 s
    // later.
    const double burnedAt = Now();
    // Two different entries fall into the disarmed time: the leg comes in and stays, and the body
    // leaves and returns half a second later. Neither may add to the single loss of 1 per second
    // for 1 s.
    leg->SetPosition({1, 0, 0});
    body->SetPosition(kOutside);
    FramesFor(0.5);
    body->SetPosition({0, 0, 0});
    FramesFor(1.0);
    EXPECT_NEAR(player->GetHealth(), 9.0f, 0.05f) << "one burn, whoever came in while it was out";
    // Re-armed 2.2 s after the burn.
    while (Now() < burnedAt + 2.1) Frames(1);
    EXPECT_FALSE(fire.canMakeIce);
    FramesFor(0.2);
    EXPECT_TRUE(fire.canMakeIce);
}

TEST_F(HazardTest, AnArmTipInAFireOrIceDoesNothing) {
    FireManager& fire = AddTrigger("Fire").AddComponent<FireManager>();
    IceManager& ice = AddTrigger("Ice", {40, 0, 0}).AddComponent<IceManager>();
    Frames(1);
    // The tip visits each trigger for 5 frames, about four fixed steps. Both flags still being
    // true shows that the visit did not even use up the hazard, besides costing no health.
    tip->SetPosition({0, 0, 0});
    Frames(5);
    tip->SetPosition({40, 0, 0});
    Frames(5);
    EXPECT_TRUE(fire.canMakeIce);
    EXPECT_TRUE(ice.canMakeIce);
    EXPECT_FLOAT_EQ(player->GetHealth(), 10.0f);
}

// --- ice

struct IceReentry {
    double after;  // seconds between the freeze and the next entry
    bool freezesAgain;
};

// TEST_P needs the scene fixture and the parameter in one class, hence the two bases.
class IceReentryTest : public HazardTest, public ::testing::WithParamInterface<IceReentry> {};

TEST_P(IceReentryTest, LeavingAndComingBackFreezesAgainOnlyOnceTheIceHasReArmed) {
    IceManager& ice = AddTrigger("Ice").AddComponent<IceManager>();
    Frames(1);
    body->SetPosition({0, 0, 0});
    Frames(3);
    ASSERT_FALSE(ice.canMakeIce);
    // A copy of the handle, kept because player->freeze is overwritten by a new freeze. Comparing
    // the two later tells whether that happened, and the copy still reports on the first freeze.
    const TimedTask first = player->freeze;
    ASSERT_TRUE(first.IsRunning());
    const double frozenAt = Now();
    body->SetPosition(kOutside);
    Frames(2);
    while (Now() < frozenAt + GetParam().after - kStep) Frames(1);
    // The wait above stops one step short of the requested time, so that the entry lands close to
    // it and not after it.
    body->SetPosition({0, 0, 0});
    Frames(3);
    const bool again = !(player->freeze == first);
    EXPECT_EQ(again, GetParam().freezesAgain);
    if (again) {
        EXPECT_TRUE(player->freeze.IsRunning());
        EXPECT_TRUE(first.Done()) << "the new freeze replaced the old one and restarts the time";
    }
}

// 1.7 s is still refused and 2.0 s is accepted, which puts the re-arm delay between the two. A
// change to the delay that crosses either value fails here.
INSTANTIATE_TEST_SUITE_P(Reentries, IceReentryTest,
                         ::testing::Values(IceReentry{1.0, false}, IceReentry{1.7, false}, IceReentry{2.0, true}),
                         [](const auto& info) {
                             // Turns 1.700000 into 1.7 and hands it to CaseName, since a gtest
                             // name cannot hold a dot.
                             return "BackAfter" + TestSupport::CaseName(std::to_string(info.param.after).substr(0, 3)) + "s";
                         });

// --- obstacles

TEST_F(HazardTest, SpikesCostEachTouchingBodyColliderTheirDemagePerSecondAndSignalEachStep) {
    SceneNode* leg = AddBodyCollider("Leg");
    AddTrigger("Spikes").AddComponent<ObstacleManager>();
    Frames(1);
    body->SetPosition({0, 0, 0});
    Frames(3);
    // The three readings are taken together once contact is established, so the step of entry does
    // not blur the sums. At 0.5 per second a step costs 0.01, or about 0.5 over 50 steps.
    float health = player->GetHealth();
    int steps = counter->steps;
    int signals = damageSignals;
    FramesFor(1.0);
    EXPECT_NEAR(health - player->GetHealth(), 0.5f * kStep * static_cast<float>(counter->steps - steps), 1e-4f);
    EXPECT_EQ(damageSignals - signals, counter->steps - steps);

    // Both colliders belong to one player and each is charged separately, so a step now costs
    // 0.02.
    leg->SetPosition({1, 0, 0});
    Frames(3);
    health = player->GetHealth();
    steps = counter->steps;
    FramesFor(1.0);
    EXPECT_NEAR(health - player->GetHealth(), 2 * 0.5f * kStep * static_cast<float>(counter->steps - steps), 1e-4f)
        << "two colliders, twice the loss";
}

TEST_F(HazardTest, AnArmTipInSpikesCostsNothing) {
    // At 50 per second one step would already cost 1 health and ten would kill, so even a brief
    // false hit would show.
    AddTrigger("Spikes").AddComponent<ObstacleManager>().demage = 50.0f;
    Frames(1);
    tip->SetPosition({0, 0, 0});
    FramesFor(1.0);
    EXPECT_FLOAT_EQ(player->GetHealth(), 10.0f);
    EXPECT_EQ(damageSignals, 0);
    EXPECT_FALSE(player->IsDestroyed());
}

TEST_F(HazardTest, SpikesKillAndKeepCountingAfterDeath) {
    // 10 health at 10 per second lasts 50 steps, or 1 s. The 1.2 s below leaves around ten more
    // steps of contact after death, in which health must hold at 0.
    AddTrigger("Spikes").AddComponent<ObstacleManager>().demage = 10.0f;
    int deaths = 0;
    player->OnDestroyed.Subscribe([&] { ++deaths; });
    Frames(1);
    body->SetPosition({0, 0, 0});
    FramesFor(1.2);
    EXPECT_TRUE(player->IsDestroyed());
    EXPECT_FLOAT_EQ(player->GetHealth(), 0.0f);
    EXPECT_GT(deaths, 1) << "every hit after death reports it again; the referee ignores repeats";
}

// --- wind

struct WindCase {
    float curveValue;
    float expectedForce;
};

class WindForceTest : public HazardTest, public ::testing::WithParamInterface<WindCase> {};

// Only a dynamic body can show a push, so this test adds its own. The curve is constant, which
// takes the distance to the reach out of the result.
TEST_P(WindForceTest, TheWindPushesAlongItsUpAxisWithTheCurvesShareCappedAtMaxForce) {
    SceneNode* puff = AddBodyCollider("Puff", true);
    SceneNode& windNode = AddTrigger("Wind", {0, 0, 0}, {40, 40, 10});
    windNode.SetRotation(Quat::Euler(0, 0, -90));  // up turns to +x
    SceneNode& reach = scene.CreateNode("Reach", &windNode);
    reach.SetLocalPosition({0, 20, 0});
    WindManager& wind = windNode.AddComponent<WindManager>();
    wind.maxPivot = reach;
    wind.valueCurve = KeyCurve::Constant(0.0f, 2.0f, GetParam().curveValue);
    Frames(1);
    puff->SetPosition({0, 5, 0});
    Frames(5);
    // Taken after 5 frames inside, so that only steps with the wind already acting are compared.
    const Vec3 v0 = puff->GetComponent<RigidBody>()->LinearVelocity();
    const int steps = counter->steps;
    Frames(10);
    const Vec3 dv = puff->GetComponent<RigidBody>()->LinearVelocity() - v0;
    // Force times time over mass: a force of 20 over 8 steps of 0.02 s gives 3.2. The y check
    // below shows that nothing is pushed sideways.
    const float expected = GetParam().expectedForce * kStep * static_cast<float>(counter->steps - steps);  // mass 1
    EXPECT_NEAR(dv.x, expected, std::fabs(expected) * 0.02f + 1e-3f);
    EXPECT_NEAR(dv.y, 0.0f, 1e-3f);
}

// The default maxForce shows as 20: a share of 0.5 gives 10, 1.0 gives 20, and 1.5 is cut back to
// 20. A negative share pulls against the up axis.
INSTANTIATE_TEST_SUITE_P(Curves, WindForceTest,
                         ::testing::Values(WindCase{0.5f, 10.0f}, WindCase{1.0f, 20.0f}, WindCase{1.5f, 20.0f},
                                           WindCase{-0.5f, -10.0f}),
                         [](const auto& info) {
                             const float v = info.param.curveValue;
                             // The sign becomes a word and the digits come from the absolute
                             // value, because a minus is not allowed in a gtest name.
                             return (v < 0 ? "CurveAtMinus" : "CurveAt") + TestSupport::CaseName(std::to_string(std::fabs(v)).substr(0, 3));
                         });

TEST_F(HazardTest, TheWindReadsItsCurveAtTheDistanceOverTheReachUnclamped) {
    SceneNode& windNode = AddTrigger("Wind");
    SceneNode& reach = scene.CreateNode("Reach", &windNode);
    reach.SetLocalPosition({0, 10, 0});
    WindManager& wind = windNode.AddComponent<WindManager>();
    wind.maxPivot = reach;
    wind.maxForce = 30.0f;
    wind.valueCurve.AddKey(0.0f, 1.0f);
    wind.valueCurve.AddKey(1.0f, 0.0f);
    wind.valueCurve.AddKey(2.0f, -1.0f);
    // Asks for the force directly, with no frames run. The reach is 10, so 5 gives a ratio of 0.5,
    // a curve value of 0.5 and a force of 15, while 20 gives a ratio of 2, a value of -1 and -30.
    EXPECT_NEAR(wind.ForceAt(0.0f), 30.0f, 1e-4f);
    EXPECT_NEAR(wind.ForceAt(5.0f), 15.0f, 1e-3f);
    EXPECT_NEAR(wind.ForceAt(20.0f), -30.0f, 1e-3f) << "beyond the reach the ratio passes 1";
}

TEST_F(HazardTest, AnArmTipInTheWindIsNotPushed) {
    SceneNode& windNode = AddTrigger("Wind");
    SceneNode& reach = scene.CreateNode("Reach", &windNode);
    reach.SetLocalPosition({0, 10, 0});
    WindManager& wind = windNode.AddComponent<WindManager>();
    wind.maxPivot = reach;
    wind.valueCurve = KeyCurve::Constant(0.0f, 1.0f, 1.0f);
    Frames(1);
    // Placed on the wind's own up axis, so a push would change y, the value checked.
    tip->SetPosition({0, 1, 0});
    Frames(10);
    EXPECT_NEAR(tip->Position().y, 1.0f, 1e-4f);
}

// --- slider

TEST_F(HazardTest, ASliderPushedBelowItsLimitSnapsBackInTheNextStepIncludingXAndZ) {
    SceneNode& rail = scene.CreateNode("Rail");
    rail.SetPosition({10, 5, 0});
    SceneNode& limit = scene.CreateNode("Limit", &rail);
    limit.SetLocalPosition({2, 3, 1});
    SceneNode& block = scene.CreateNode("Block", &rail);
    // Positions here are local to the rail, which is moved off the origin so that a mix-up of
    // local and world coordinates would show. The block starts 5 units above the limit.
    block.SetLocalPosition({2, 8, 1});
    RigidBody& blockBody = block.AddComponent<RigidBody>();
    block.AddComponent<BoxCollider>().SetSize({2, 2, 2});
    SliderManager& slider = rail.AddComponent<SliderManager>();
    slider.body = blockBody;
    slider.limitPoint = limit;
    Frames(1);
    EXPECT_GT(block.LocalPosition().y, 3.0f) << "above the limit it moves freely";

    // Off on all three axes and 2 below the limit, so the snap has to restore x and z as well as
    // y.
    block.SetLocalPosition({5, 1, -2});
    const int steps = counter->steps;
    while (counter->steps < steps + 1) Frames(1);
    const Vec3 at = block.LocalPosition();
    EXPECT_NEAR(at.x, 2.0f, 0.2f);
    EXPECT_NEAR(at.z, 1.0f, 0.2f);
    EXPECT_GE(at.y, 3.0f - 0.2f);
    FramesFor(2.0);  // falling under gravity it keeps being held at the limit, never sinking deeper
    EXPECT_NEAR(block.LocalPosition().y, 3.0f, 0.05f);
    // The low speed shows that the fall does not build up while the block is held; otherwise two
    // seconds of gravity would leave it much faster.
    EXPECT_LT(blockBody.LinearVelocity().Magnitude(), 0.5f);
    EXPECT_NEAR(block.LocalPosition().x, 2.0f, 0.2f);
}

}  // namespace
