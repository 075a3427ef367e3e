// Triggers: enter once, stay once per fixed step, exit once; who hears about a pair; pairs
// that never count; pairs dropped without an exit; callbacks that destroy things mid-delivery;
// and a kinematic sensor carried by a moving body.

#include "PhysicsFixture.h"
#include "support/CaseNames.h"

using namespace PhysicsTesting;

namespace {

class TriggerTest : public PhysicsFixture {
protected:
    // A weightless ball rolling along +x through whatever stands at the origin.
    RigidBody& Runner(Vec3 start, float speed = 10) {
        RigidBody& ball = DynamicSphere("Runner", start, 0.5f);
        // Without gravity the ball keeps to its line, so its position after a number of steps can
        // be worked out from the speed alone.
        ball.SetUseGravity(false);
        ball.SetLinearVelocity({speed, 0, 0});
        return ball;
    }
};

// The ball covers 0.2 per step, so 100 steps take it from x = -5 to about 15, well past the zone's
// far side, and the exit falls inside the run. Both nodes carry a log, since each side of a pair
// gets its own callbacks.
TEST_F(TriggerTest, ABodyCrossingATriggerEntersOnceStaysEachStepAndExitsOnce) {
    SceneNode& zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    TriggerLog& zoneLog = zone.AddComponent<TriggerLog>();
    RigidBody& ball = Runner({-5, 0, 0});
    TriggerLog& ballLog = ball.Node().AddComponent<TriggerLog>();

    Frames(100);
    EXPECT_EQ(zoneLog.Pattern(), "ESX");
    EXPECT_EQ(ballLog.Pattern(), "ESX") << "both nodes hear about the pair";
    // Overlapping while the ball's centre is within 2.5 of the origin: 5 units at 0.2 per step.
    EXPECT_NEAR(zoneLog.Count('S'), 25, 2);
    EXPECT_EQ(zoneLog.Count('S'), ballLog.Count('S'));
    ASSERT_FALSE(zoneLog.entries.empty());
    // Each side is told about the other's collider, not its own.
    EXPECT_EQ(zoneLog.entries.front().other, ball.Node().GetComponent<SphereCollider>());
    EXPECT_EQ(ballLog.entries.front().other, zone.GetComponent<BoxCollider>());
}

TEST_F(TriggerTest, StayComesOncePerFixedStepNotPerFrame) {
    SceneNode& zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    TriggerLog& log = zone.AddComponent<TriggerLog>();
    RigidBody& ball = DynamicSphere("Resting", {0, 0, 0}, 0.5f);
    ball.SetUseGravity(false);
    // The ball starts inside the zone, so the first step gives the enter and the second a stay.
    // From here on each step should add exactly one stay.
    Frames(2);
    ASSERT_EQ(log.Count('E'), 1);
    const int stays = log.Count('S');
    runtime.Frame(3 * FrameClock::kFixedStep);  // a slow frame runs three steps
    EXPECT_EQ(log.Count('S'), stays + 3);
    // The frames before were whole multiples of the step, so nothing is left over for this part of
    // a step to complete. With no step run, no stay may be sent.
    runtime.Frame(FrameClock::kFixedStep * 0.4);  // a fast one may run none
    EXPECT_EQ(log.Count('S'), stays + 3);
}

struct SilentCase {
    const char* name;
    bool firstTrigger;
    bool secondTrigger;
};

class SilentPairTest : public TriggerTest, public ::testing::WithParamInterface<SilentCase> {};

// The boxes overlap, A from x = -1 to 1 and B from -0.5 to 1.5, so the silence can only come from
// neither having a body. Ten steps leave room for a late callback to show up.
TEST_P(SilentPairTest, TwoStaticCollidersNeverMakeAPair) {
    SceneNode& a = StaticBox("A", {0, 0, 0}, {2, 2, 2}, GetParam().firstTrigger);
    SceneNode& b = StaticBox("B", {0.5f, 0, 0}, {2, 2, 2}, GetParam().secondTrigger);
    TriggerLog& logA = a.AddComponent<TriggerLog>();
    TriggerLog& logB = b.AddComponent<TriggerLog>();
    Frames(10);
    EXPECT_TRUE(logA.entries.empty());
    EXPECT_TRUE(logB.entries.empty());
}

INSTANTIATE_TEST_SUITE_P(Pairs, SilentPairTest,
                         ::testing::Values(SilentCase{"TriggerAndSolid", true, false}, SilentCase{"TwoTriggers", true, true},
                                           SilentCase{"TwoSolids", false, false}),
                         TestSupport::ByName());

// The sensor reaches back to x = 0.8 - 0.5 = 0.3, inside the wall's face at 0.5. The kinematic
// body on the sensor is enough to make the pair, and the wall hears it too although it is solid
// and has no body.
TEST_F(TriggerTest, AKinematicTriggerSeesStaticColliders) {
    SceneNode& wall = StaticBox("Wall", {0, 0, 0}, {1, 4, 4});
    TriggerLog& wallLog = wall.AddComponent<TriggerLog>();
    SceneNode& sensor = MakeNode("Sensor", {0.8f, 0, 0});
    AddSphere(sensor, 0.5f, true);
    sensor.AddComponent<RigidBody>().SetKinematic(true);
    TriggerLog& sensorLog = sensor.AddComponent<TriggerLog>();
    Frames(3);
    EXPECT_EQ(sensorLog.Count('E'), 1);
    EXPECT_EQ(wallLog.Count('E'), 1);
}

// The counterpart of the TwoTriggers case above: again two overlapping triggers, but here the tip
// has a kinematic body, and that is what makes them a pair.
TEST_F(TriggerTest, TwoTriggersPairWhenOneHasABody) {
    SceneNode& zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    TriggerLog& zoneLog = zone.AddComponent<TriggerLog>();
    SceneNode& tip = MakeNode("Tip", {0.5f, 0, 0});
    AddSphere(tip, 1, true);
    tip.AddComponent<RigidBody>().SetKinematic(true);
    Frames(2);
    EXPECT_EQ(zoneLog.Count('E'), 1);
}

// The hand's collider belongs to the body on the root. Callbacks for a solid collider go to the
// body's node only, so a listener on the hand itself hears nothing. The zone is still given the
// hand's collider, not the body.
TEST_F(TriggerTest, ASolidColliderOnAChildNodeReportsThroughItsBodysNode) {
    SceneNode& zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    TriggerLog& zoneLog = zone.AddComponent<TriggerLog>();
    SceneNode& root = MakeNode("Body", {0, 0, 0});
    TriggerLog& bodyLog = root.AddComponent<TriggerLog>();
    SceneNode& hand = MakeNode("Hand", {0.5f, 0, 0}, &root);
    BoxCollider& handBox = AddBox(hand, {1, 1, 1});
    TriggerLog& handLog = hand.AddComponent<TriggerLog>();
    root.AddComponent<RigidBody>().SetUseGravity(false);
    Frames(2);
    EXPECT_EQ(bodyLog.Count('E'), 1);
    EXPECT_TRUE(handLog.entries.empty()) << "a solid collider speaks through its body's node";
    ASSERT_EQ(zoneLog.Count('E'), 1);
    EXPECT_EQ(zoneLog.entries.front().other, &handBox) << "the trigger still hears which collider touched it";
}

// Unlike a solid collider, a trigger on a child reports twice: to its own node and to the node of
// its body. The root stands at x = 3, clear of the wall and without a collider of its own; only
// the feeler, reaching back to 0.3, touches the wall's face at 0.5.
TEST_F(TriggerTest, ATriggerOnAChildNodeReportsToItsOwnNodeAndItsBodysNode) {
    StaticBox("Wall", {0, 0, 0}, {1, 4, 4});
    SceneNode& root = MakeNode("Body", {3, 0, 0});
    TriggerLog& bodyLog = root.AddComponent<TriggerLog>();
    SceneNode& feeler = MakeNode("Feeler", {0.8f, 0, 0}, &root);
    AddSphere(feeler, 0.5f, true);
    TriggerLog& feelerLog = feeler.AddComponent<TriggerLog>();
    root.AddComponent<RigidBody>().SetKinematic(true);
    Frames(2);
    EXPECT_EQ(bodyLog.Count('E'), 1);
    EXPECT_EQ(feelerLog.Count('E'), 1);
}

TEST_F(TriggerTest, ADisabledComponentStillHearsTriggers) {
    SceneNode& zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    TriggerLog& log = zone.AddComponent<TriggerLog>();
    // Switched off before the first step, so the enter itself has to reach a disabled component.
    log.SetEnabled(false);
    RigidBody& ball = DynamicSphere("Ball", {0, 0, 0}, 0.5f);
    ball.SetUseGravity(false);
    Frames(2);
    EXPECT_EQ(log.Count('E'), 1);
}

// The log sits on the zone, which stays active throughout, so a missing exit means that none was
// sent and not that nobody was listening. An exit on switching off would turn the pattern into
// "ESXES" instead of "ESES".
TEST_F(TriggerTest, SwitchingAColliderOffDropsItsPairsWithoutAnExitAndOnAgainEntersAfresh) {
    SceneNode& zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    TriggerLog& log = zone.AddComponent<TriggerLog>();
    RigidBody& ball = DynamicSphere("Ball", {0, 0, 0}, 0.5f);
    ball.SetUseGravity(false);
    SphereCollider& sphere = *ball.Node().GetComponent<SphereCollider>();
    Frames(3);
    ASSERT_EQ(log.Pattern(), "ES");

    sphere.SetEnabled(false);
    Frames(3);
    EXPECT_EQ(log.Pattern(), "ES") << "no exit, and no stays while it is off";
    sphere.SetEnabled(true);
    // Two steps, one for the new enter and one for a stay, which add exactly "ES" to the pattern.
    Frames(2);
    EXPECT_EQ(log.Pattern(), "ESES");

    ball.Node().SetActive(false);
    Frames(2);
    ball.Node().SetActive(true);
    Frames(2);
    EXPECT_EQ(log.Pattern(), "ESESES") << "deactivating the node drops the pair the same way";
}

TEST_F(TriggerTest, ADestroyedTriggerHearsNoMoreInTheSameStep) {
    // Two colliders enter a pickup in the same step; the first one takes it. The logs go with
    // the pickup at the frame's end, so they write into journals that stay.
    std::string taker;
    std::string bystander;
    SceneNode& pickup = StaticBox("Pickup", {0, 0, 0}, {2, 2, 2}, true);
    TriggerLog& log = pickup.AddComponent<TriggerLog>();
    log.journal = &taker;
    // Runs inside the delivery of the first enter. The node is only marked by then, so the
    // callbacks still due in this step have to be held back one by one: the second ball's enter
    // and those of the other log.
    log.onEnter = [this, &pickup](Collider&) { scene.Destroy(pickup); };
    // Added after the log that destroys the pickup, so its turn for the same enter comes when the
    // node is already marked.
    pickup.AddComponent<TriggerLog>().journal = &bystander;
    // The balls fill y from -0.9 to -0.1 and from 0.1 to 0.9. Both are inside the pickup from the
    // first step and do not touch, so neither pushes the other out.
    for (float y : {-0.5f, 0.5f}) {
        RigidBody& ball = DynamicSphere("Ball", {0, y, 0}, 0.4f);
        ball.SetUseGravity(false);
    }
    Frames(3);
    EXPECT_EQ(taker, "E") << "one enter, though two colliders came in";
    EXPECT_EQ(bystander, "") << "the destroyed node's other component hears nothing";
}

TEST_F(TriggerTest, AComponentDestroyedByAnotherMidDeliveryGetsNothing) {
    std::string victimJournal;
    SceneNode& zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    // Must be added before the victim: the destruction has to happen before the victim's turn for
    // the same enter. Only the component is destroyed here, so the zone lives on and this log can
    // be read directly afterwards, while the victim can be judged only by its journal.
    TriggerLog& first = zone.AddComponent<TriggerLog>();
    TriggerLog& victim = zone.AddComponent<TriggerLog>();
    victim.journal = &victimJournal;
    first.onEnter = [this, &victim](Collider&) { scene.Destroy(victim); };
    RigidBody& ball = DynamicSphere("Ball", {0, 0, 0}, 0.5f);
    ball.SetUseGravity(false);
    Frames(3);
    EXPECT_EQ(first.Pattern(), "ES");
    EXPECT_EQ(victimJournal, "");
}

// The sensor reaches back to x = 1.2 - 0.5 = 0.7 and so overlaps the crate's face at 1 by 0.3.
// Parented to the crate it must keep that overlap on every step; if its body lagged behind, the
// pair would break and an exit or a second enter would show in the patterns.
TEST_F(TriggerTest, AKinematicSensorReparentedUnderAMovingBodyFollowsItAndKeepsItsContact) {
    // A crate slides along +x; a grab point is stuck to its side and carried along.
    RigidBody& crate = DynamicBox("Crate", {0, 0, 0}, {2, 2, 2});
    crate.SetUseGravity(false);
    TriggerLog& crateLog = crate.Node().AddComponent<TriggerLog>();
    SceneNode& grab = MakeNode("Grab", {1.2f, 0, 0});
    AddSphere(grab, 0.5f, true);
    grab.AddComponent<RigidBody>().SetKinematic(true);
    TriggerLog& grabLog = grab.AddComponent<TriggerLog>();
    Frames(2);
    ASSERT_EQ(grabLog.Pattern(), "ES");

    grab.SetParent(&crate.Node(), true);
    crate.SetLinearVelocity({5, 0, 0});
    // 60 steps of 0.02 at speed 5 carry the crate about 6 units, several times its own width, so a
    // sensor body left at the start would have lost contact long before the end.
    Frames(60);
    const Vec3 offset = grab.Position() - crate.Node().Position();
    EXPECT_NEAR(offset.x, 1.2f, 1e-4f);
    EXPECT_GT(crate.Node().Position().x, 5.0f);
    EXPECT_EQ(grabLog.Pattern(), "ES") << "carried along, it never left the crate";
    EXPECT_EQ(crateLog.Pattern(), "ES");

    // The sensor's body went along too: a ray that sees triggers finds it at its new place.
    RayHit hit;
    // The ray comes down 1.2 beside the crate's centre, just clear of its face at 1, so the crate
    // cannot be hit first. The sensor is a trigger, hence the explicit Collide.
    ASSERT_TRUE(world.Raycast(grab.Position() + Vec3{0, 5, 0}, Vec3::Down(), hit, 10, LayerMask::All(), QueryTriggers::Collide));
    EXPECT_EQ(hit.collider.Get(), grab.GetComponent<SphereCollider>());
    EXPECT_EQ(hit.node.Get(), &grab) << "the sensor's own body, not the crate's";
}

// The feeler sits inside the root's box, and the root's body owns both colliders. They overlap on
// every step, so one stray pair between them would fill the log.
TEST_F(TriggerTest, AColliderOfTheSameBodyNeverTriggersItsTrigger) {
    SceneNode& root = MakeNode("Body", {0, 0, 0});
    AddBox(root, {2, 2, 2});
    SceneNode& feeler = MakeNode("Feeler", {0.5f, 0, 0}, &root);
    AddSphere(feeler, 0.5f, true);
    TriggerLog& log = feeler.AddComponent<TriggerLog>();
    root.AddComponent<RigidBody>().SetUseGravity(false);
    Frames(3);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(TriggerTest, ASleepingBodyStaysInsideATrigger) {
    // The ground's top is at y = 0.5, exactly where the crate's underside starts, so the crate is
    // at rest from the beginning and can fall asleep within the 80 steps. The zone also overlaps
    // the ground, but both are static and make no pair, so the log holds the crate's callbacks
    // alone.
    StaticBox("Ground", {0, 0, 0}, {20, 1, 20});
    SceneNode& zone = StaticBox("Zone", {0, 1, 0}, {4, 2, 4}, true);
    TriggerLog& log = zone.AddComponent<TriggerLog>();
    RigidBody& crate = DynamicBox("Crate", {0, 1, 0}, {1, 1, 1});
    Frames(80);
    ASSERT_TRUE(crate.IsSleeping());
    const int stays = log.Count('S');
    Frames(5);
    // One stay for each of the five steps, although the sleeping crate no longer moves: being
    // asleep must neither pause the stays nor end the pair.
    EXPECT_EQ(log.Count('S'), stays + 5);
    EXPECT_EQ(log.Pattern(), "ES");
}

}  // namespace
