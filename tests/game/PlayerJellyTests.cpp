// The jelly arm: the tube's layout, the ring update, the wiggle, the spring pull and its releases.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "PlayerRig.h"
#include "gameplay/MineManager.h"
#include "platform/device/LogCapture.h"
#include "platform/render/MeshRenderer.h"

namespace PlayerTesting {
namespace {

// Exercises one jelly arm against a live Runtime: the mesh and ring nodes it builds, what each
// frame does to them, and the force it puts on the body. Tests configure the arm through its
// fields while the rig's root is inactive, wake it, then build it with BuildArm or Init and step
// the runtime by hand. Holding is simulated by parenting the grab point to a node and handing that
// node's collider to the arm, so no shot is needed. PullTest extends the fixture with such a hold
// and steps physics in exact fixed steps. Runtime must be declared before the rig, which keeps
// references into it.
class JellyTest : public ::testing::Test {
protected:
    JellyTest() : rig(runtime) {}

    /// One arm pointing along +X whose curve points are `height` apart straight up (as a tube is built).
    RigArm StraightArm(float height, int countH, int countR) {
        // The arm is fully configured before Wake, because AddArm leaves the root inactive and
        // components wake only when it is switched on. The returned RigArm is a set of pointers
        // into the scene, so copying it is cheap, but it must not outlive the fixture.
        RigArm arm = rig.AddArm("R", {1, 0, 0});
        arm.jelly->point1->SetPosition({0, 0, 0});
        arm.jelly->point2->SetPosition({0, height, 0});
        arm.jelly->_countH = countH;
        arm.jelly->_countR = countR;
        rig.Wake();
        return arm;
    }

    Runtime runtime;
    PlayerRig rig;
};

// Calls BuildArm directly, without Init, so the positions checked are the build layout before any
// frame has moved a ring.
TEST_F(JellyTest, TubeOfFourRowsOfEightQuadsOnFiveRings) {
    RigArm arm = StraightArm(10.0f, 4, 8);
    JellyManager& j = *arm.jelly;
    j.minRadius = 0.5f;
    j._radius = 1.0f;
    j.BuildArm({});
    EXPECT_FLOAT_EQ(j.jellyHeight, 10.0f);
    // N rows need N + 1 rings, one on each row boundary: 4 rows give 5 rings.
    ASSERT_EQ(j.jellyNodes.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        const JellyNode& ring = j.jellyNodes[static_cast<size_t>(k)];
        EXPECT_EQ(ring.index, k);
        EXPECT_EQ(ring.node->Name(), "Node_" + std::to_string(k));
        EXPECT_EQ(ring.node->Parent(), j.nodesContent.Get());
        // The spacing is the height divided by the number of rings, 10 / 5 = 2, not by the number
        // of rows. The top ring therefore sits at y = 8, short of point2 at 10.
        EXPECT_TRUE(Vec3::Approximately(ring.node->Position(), {0, 2.0f * static_cast<float>(k), 0}, 1e-5f));
    }
    const Mesh& mesh = *j.jellyMesh;
    // Neighbouring quads share no vertices: 4 rows × 8 quads × 4 corners = 128. The ring counts
    // below rely on this.
    ASSERT_EQ(mesh.VertexCount(), 32 * 4);  // 32 quads of the template's four vertices
    EXPECT_EQ(mesh.TriangleCount(), 32 * 2);
    // Quads come row by row: each is 2 high, and its row sits at 2 × row.
    for (int q = 0; q < 32; ++q) {
        float low = 1e9f, high = -1e9f;
        for (int v = 0; v < 4; ++v) {
            const float y = mesh.Positions()[static_cast<size_t>(q * 4 + v)].y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        EXPECT_NEAR(high - low, 2.0f, 1e-5f) << q;
        // The integer division turns a quad number into its row: quad 17 gives 17 / 8 = 2, so its
        // lower edge is expected at y = 4.
        EXPECT_NEAR(low, 2.0f * static_cast<float>(q / 8), 1e-5f) << q;
    }
    // Every vertex is bound to exactly one ring: the ends take one row's edge, inner rings two.
    std::multiset<int32_t> bound;
    // The multiset keeps duplicates and the set drops them. Both holding 128 entries proves that
    // no vertex was bound twice and none was left out.
    for (const JellyNode& ring : j.jellyNodes) bound.insert(ring.indexes.begin(), ring.indexes.end());
    EXPECT_EQ(bound.size(), 128u);
    EXPECT_EQ(std::set<int32_t>(bound.begin(), bound.end()).size(), 128u);
    // One edge of a row has 8 quads × 2 vertices = 16. End rings own one such edge and inner rings
    // own two, so the total is 16 + 3 × 32 + 16 = 128.
    EXPECT_EQ(j.jellyNodes[0].indexes.size(), 16u);
    EXPECT_EQ(j.jellyNodes[2].indexes.size(), 32u);
    EXPECT_EQ(j.jellyNodes[4].indexes.size(), 16u);
    for (const JellyNode& ring : j.jellyNodes) {
        // angles runs parallel to indexes, one angle per bound vertex, so the two lists must keep
        // the same length and order.
        ASSERT_EQ(ring.angles.size(), ring.indexes.size());
        for (float a : ring.angles) {
            EXPECT_GT(a, -Mathf::kPi - 1e-5f);
            EXPECT_LE(a, Mathf::kPi + 1e-5f);
        }
    }
}

TEST_F(JellyTest, QuadsFaceOutward) {
    RigArm arm = StraightArm(10.0f, 4, 8);
    arm.jelly->BuildArm({});
    const Mesh& mesh = *arm.jelly->jellyMesh;
    for (size_t t = 0; t + 2 < mesh.Indices().size(); t += 3) {
        const Vec3 a = mesh.Positions()[mesh.Indices()[t]];
        const Vec3 b = mesh.Positions()[mesh.Indices()[t + 1]];
        const Vec3 c = mesh.Positions()[mesh.Indices()[t + 2]];
        // The sum of the three corners is not divided by 3, since only the direction matters for
        // the sign tests. It works because the tube's axis is the local Y axis; y is dropped to
        // leave the radial part.
        const Vec3 outward = Vec3{a.x + b.x + c.x, 0, a.z + b.z + c.z};  // away from the tube's axis
        // Checks the winding and the stored normal separately: the first decides which side is the
        // front, the second how it is lit, and either could be flipped without the other.
        EXPECT_GT(Vec3::Dot(Vec3::Cross(b - a, c - a), outward), 0.0f) << t;
        EXPECT_GT(Vec3::Dot(mesh.Normals()[mesh.Indices()[t]], outward), 0.0f) << t;
    }
}

TEST_F(JellyTest, NoRowsMeansNoRingsAnEmptyTubeAndAQuietFrame) {
    // Zero rows would make any division by the row count undefined, so both the build and the
    // per-frame update have to cope with an empty ring list. The frames below cover the second
    // case.
    RigArm arm = StraightArm(10.0f, 0, 8);
    arm.jelly->Init({});
    EXPECT_TRUE(arm.jelly->jellyNodes.empty());
    EXPECT_EQ(arm.jelly->jellyMesh->VertexCount(), 0);
    rig.Frames(3);
    EXPECT_EQ(arm.jelly->jellyMesh->VertexCount(), 0);
    // The tube is empty, yet its renderer still exists, so code that looks it up finds a component
    // even without geometry.
    EXPECT_TRUE(arm.jelly->meshTransform->GetComponent<MeshRenderer>() != nullptr);
}

TEST_F(JellyTest, RadiusBelowTheMinimumIsRaisedWhenBuiltAndEveryFrame) {
    RigArm arm = StraightArm(10.0f, 4, 8);
    JellyManager& j = *arm.jelly;
    j._radius = 0.01f;
    j.minRadius = 0.5f;
    j.BuildArm({});
    // Quad corners sit at r / cos(α/2) from the axis.
    const float corner = 0.5f / std::cos(Mathf::kPi / 8.0f);
    for (const Vec3& v : j.jellyMesh->Positions()) EXPECT_NEAR(std::hypot(v.x, v.z), corner, 1e-4f);
    // At run time the thickness curves give 10 × 1 × 0.01 × 1 = 0.1 < 0.5: rings stay at 0.5.
    rig.Frames(1);
    // Mesh positions are relative to meshTransform while ring nodes are read in world space, so
    // the origin is added before measuring. The frame update puts vertices at the ring radius
    // itself, hence 0.5 here and not the 0.541 of the build.
    const Vec3 meshOrigin = j.meshTransform->Position();
    for (const JellyNode& ring : j.jellyNodes) {
        for (int32_t k : ring.indexes) {
            const Vec3 world = j.jellyMesh->Positions()[static_cast<size_t>(k)] + meshOrigin;
            EXPECT_NEAR(Vec3::Distance(world, ring.node->Position()), 0.5f, 1e-4f);
        }
    }
}

TEST_F(JellyTest, RingsFollowTheCurveAndThinAsItStretches) {
    RigArm arm = rig.AddArm("R", {1, 0, 0});
    JellyManager& j = *arm.jelly;
    j._countH = 4;
    j._radius = 0.1f;
    j.minRadius = 0.01f;
    j._lenghtCurve = KeyCurve::Linear(0, 2, 2, 0);  // thinner the longer it gets
    rig.Wake();
    arm.jelly->point1->SetPosition({0, 0, 0});
    // The points are moved after Wake but before Init, which builds the tube from them.
    arm.jelly->point2->SetPosition({0, 10, 0});
    j.Init({});
    // Hold the grab point 40 units out along +X.
    SceneNode& wall = rig.Wall({60, 0, 0}, {1, 10, 10}).Node();
    // The grab point has to be parented and connected before the frame runs; an idle one would
    // ease back towards the body instead of staying at 40.
    arm.follower->SetParent(wall);
    arm.follower->Node().SetPosition({40, 0, 0});
    j.SetConnectedCollider(wall.GetComponent<Collider>());
    rig.Frames(1);
    const Vec3 pivot = j.GetPivot();
    for (size_t i = 0; i < j.jellyNodes.size(); ++i) {
        const float t = static_cast<float>(i) / 4.0f;
        // In flight the rings are spread over the whole stretch, with t = i / 4: pivot, 10, 20, 30
        // and 40 units out. Unlike the build layout, the last ring lands on the grab point.
        EXPECT_TRUE(Vec3::Approximately(j.jellyNodes[i].node->Position(), pivot + Vec3{40 * t, 0, 0}, 1e-3f)) << i;
        EXPECT_TRUE(Vec3::Approximately(j.jellyNodes[i].node->Up(), {1, 0, 0}, 1e-4f)) << i;
    }
    // Measures the middle ring from the current mesh each time it is called, so the same lambda
    // serves before and after the second stretch.
    auto ringRadius = [&] {
        const JellyNode& ring = j.jellyNodes[2];
        const Vec3 world = j.jellyMesh->Positions()[static_cast<size_t>(ring.indexes[0])] + j.meshTransform->Position();
        return Vec3::Distance(world, ring.node->Position());
    };
    const float at40 = ringRadius();
    // The length curve falls as 2 − x and is read at length / 50. At 40 units that is 2 − 0.8 =
    // 1.2, so the radius is 10 × 0.1 × 1.2 = 1.2; at 80 it is 0.4, still above the minimum of
    // 0.01.
    EXPECT_NEAR(at40, 10.0f * 0.1f * (2.0f - 40.0f / 50.0f), 1e-3f);
    arm.follower->Node().SetPosition({80, 0, 0});
    rig.Frames(1);
    EXPECT_LT(ringRadius(), at40);
}

TEST_F(JellyTest, WiggleFadesToAStraightArmAtTheEndOfTheFlight) {
    RigArm arm = rig.AddArm("R", {1, 0, 0});
    JellyManager& j = *arm.jelly;
    j._countH = 12;  // with 10 (or 5, 2) intervals every ring would sit on a node of the sine
    rig.Wake();
    j.Init({});
    SceneNode& wall = rig.Wall({60, 0, 0}, {1, 10, 10}).Node();
    arm.follower->SetParent(wall);
    arm.follower->Node().SetPosition({30, 0, 0});
    j.SetConnectedCollider(wall.GetComponent<Collider>());

    j.OnMovePoint(0.5f);
    for (const JellyNode& ring : j.jellyNodes) {
        const float t = static_cast<float>(ring.index) / 12.0f;
        // Halfway through the flight the amplitude is 2 × 0.5 = 1. Ring 3 has t = 0.25 and
        // sin(2.5π) = 1, so its delta is 1; ring 1 gets sin(150°) = 0.5.
        EXPECT_NEAR(ring.delta, 2.0f * 0.5f * std::sin(10.0f * Mathf::kPi * t), 1e-5f);
    }
    // OnMovePoint only sets the deltas; the ring nodes take them up in the next frame.
    rig.Frames(1);
    float widest = 0;
    for (const JellyNode& ring : j.jellyNodes) widest = std::max(widest, std::fabs(ring.node->Position().y));
    EXPECT_GT(widest, 0.5f);  // sideways, in the plane of play

    j.OnMovePoint(1.0f);
    rig.Frames(1);
    const Vec3 pivot = j.GetPivot();
    const Vec3 tip = arm.follower->Node().Position();
    for (const JellyNode& ring : j.jellyNodes) {
        // At progress 1 the amplitude is exactly zero, so equality is tested without a tolerance.
        EXPECT_EQ(ring.delta, 0.0f);
        const Vec3 p = ring.node->Position();
        // The cross product with a unit vector has the length of the perpendicular distance, so
        // this measures how far a ring is off the line from pivot to tip.
        EXPECT_NEAR(Vec3::Cross((p - pivot), (tip - pivot).Normalized()).Magnitude(), 0.0f, 1e-3f);
    }
}

TEST_F(JellyTest, IdleGrabPointEasesHomeUnderTheBody) {
    RigArm arm = rig.AddArm("R", {1, 0, 0});
    rig.Wake();
    arm.jelly->Init({});
    SceneNode& grab = arm.follower->Node();
    EXPECT_EQ(grab.Parent(), rig.bodyNode);
    EXPECT_EQ(arm.follower->GetStartParent(), rig.bodyNode);
    const Vec3 rest = arm.jelly->fpStrPosition;
    // The offset is local to the body, because an idle grab point eases towards its rest pose in
    // that space.
    grab.SetLocalPosition(rest + Vec3{10, 0, 0});
    grab.SetLocalRotation(Quat::Euler(0, 0, 90));
    rig.Frames(1, 0.1);  // 5 × 0.1: half the gap
    EXPECT_TRUE(Vec3::Approximately(grab.LocalPosition(), rest + Vec3{5, 0, 0}, 1e-4f));
    // 5 × 0.3 = 1.5 is clamped to 1. Without the clamp a long frame would overshoot the rest pose.
    rig.Frames(1, 0.3);  // clamped to the whole gap
    EXPECT_TRUE(Vec3::Approximately(grab.LocalPosition(), rest, 1e-4f));
    EXPECT_EQ(grab.LocalRotation(), arm.jelly->fpStrRotation);
}

TEST_F(JellyTest, MinesRideOnTheGrabPointOnceAndLeaveWithARelease) {
    using OrvekGames::GamePlay::MineManager;
    LogCapture log;
    RigArm arm = rig.AddArm("R", {1, 0, 0});
    rig.Wake();
    arm.jelly->Init({});
    SceneNode& mineNode = rig.scene.CreateNode("Mine");
    mineNode.SetPosition({30, 5, 0});
    MineManager& mine = mineNode.AddComponent<MineManager>();
    MineManager& other = rig.scene.CreateNode("Other").AddComponent<MineManager>();

    arm.jelly->AddMine(mine);
    EXPECT_EQ(mineNode.Parent(), &arm.follower->Node());
    // The mine is snapped onto the grab point and does not keep its offset from (30, 5, 0).
    EXPECT_EQ(mineNode.LocalPosition(), Vec3::Zero());
    EXPECT_EQ(arm.jelly->mines.size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "MinesCountChanged 1"));
    arm.jelly->AddMine(mine);  // already carried: nothing changes
    EXPECT_EQ(arm.jelly->mines.size(), 1u);

    BoxCollider& wall = rig.Wall({60, 0, 0}, {1, 10, 10});
    arm.jelly->SetConnectedCollider(&wall);
    // The return value tells only whether the mine was carried; the hold is dropped either way, so
    // false does not mean that nothing happened.
    EXPECT_FALSE(arm.jelly->RemoveMineManager(other));  // not carried: the arm still lets go
    EXPECT_FALSE(arm.jelly->IsConnected());
    EXPECT_TRUE(arm.jelly->RemoveMineManager(mine));
    EXPECT_TRUE(arm.jelly->mines.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "MinesCountChanged -1"));
}

TEST_F(JellyTest, AnArmMissingAReferenceSaysWhichAndStaysStill) {
    RigArm arm = rig.AddArm("R", {1, 0, 0});
    // The reference is cleared before waking, and the log capture starts after it, so the error
    // found below comes from Init.
    arm.jelly->point2.Reset();
    PlayerController& controller = rig.AddControllerAndWake();
    LogCapture log;
    arm.jelly->Init({});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'point2' is not set")) << "no error logged";
    EXPECT_FALSE(arm.jelly->isStart);
    rig.Wall({30, 0, 0}, {1, 10, 10});
    controller.StartControl();
    rig.Frames(3);
    // The wall is in the firing direction, so a working arm would have something to grab; an arm
    // whose Init failed must ignore the control.
    controller.OnControl({1, 0});
    rig.Frames(3);
    EXPECT_FALSE(arm.jelly->IsConnected());
}

// --- the pull ---------------------------------------------------------------------------------

class PullTest : public JellyTest {
protected:
    // The wall stands at x = 300, far past the 100-unit reach, so it never blocks the line of
    // sight. It only serves as the collider to hold, while the tests choose the stretch freely.
    PullTest() {
        arm = rig.AddArm("R", {1, 0, 0});
        arm.jelly->force = 2.0f;
        rig.Wake();
        arm.jelly->Init({});
        wall = &rig.Wall({300, 0, 0}, {2, 50, 10});
    }
    void Hold(Vec3 at) {
        arm.follower->SetParent(wall->Node());
        // Set after parenting and in world space, so the stretch is exactly the given distance
        // from a body at the origin.
        arm.follower->Node().SetPosition(at);
        arm.jelly->SetConnectedCollider(wall);
    }
    RigArm arm;
    BoxCollider* wall = nullptr;
};

TEST_F(PullTest, JustInsideReachPullsWithTheStretchTimesForce) {
    Hold({99.9f, 0, 0});
    runtime.Frame(FrameClock::kFixedStep);  // exactly one physics step
    ASSERT_TRUE(arm.jelly->IsConnected());
    // Δv = F·Δt/m with F = 99.9 × force along the stretch.
    const Vec3 v = rig.body->LinearVelocity();
    // 99.9 × 2 × 0.02 = 3.996 for a body of mass 1.
    EXPECT_NEAR(v.x, 99.9f * 2.0f * 0.02f, 1e-3f);
    EXPECT_NEAR(v.y, 0.0f, 1e-4f);
}

TEST_F(PullTest, AtFullReachTheArmLetsGo) {
    // Together with the 99.9 case this pins the limit as inclusive: at exactly 100 the arm
    // releases, and it does so before any force is applied.
    Hold({100.0f, 0, 0});
    runtime.Frame(FrameClock::kFixedStep);
    EXPECT_FALSE(arm.jelly->IsConnected());
    EXPECT_EQ(arm.jelly->ConnectedBody(), nullptr);
    EXPECT_EQ(arm.follower->Node().Parent(), rig.bodyNode);
    EXPECT_NEAR(rig.body->LinearVelocity().x, 0.0f, 1e-6f);
}

TEST_F(PullTest, AHeldBodyIsPulledBackTowardThePlayer) {
    SceneNode& crateNode = rig.scene.CreateNode("Crate");
    crateNode.SetLayer(Layers::NameToLayer("Movable"));
    crateNode.SetPosition({50, 0, 0});
    RigidBody& crate = crateNode.AddComponent<RigidBody>();
    // With gravity off, the pull is the only thing that changes the crate's velocity.
    crate.SetUseGravity(false);
    crate.LockToPlane();
    BoxCollider& box = crateNode.AddComponent<BoxCollider>();
    box.SetSize({2, 2, 2});
    arm.follower->SetParent(crateNode);
    // The crate is 2 wide and centred at 50, so 49 is its face towards the player.
    arm.follower->Node().SetPosition({49, 0, 0});
    arm.jelly->SetConnectedCollider(&box);
    arm.jelly->SetConnectedBody(&crate);
    runtime.Frame(FrameClock::kFixedStep);
    EXPECT_GT(rig.body->LinearVelocity().x, 0.0f);
    EXPECT_LT(crate.LinearVelocity().x, 0.0f);
    EXPECT_NEAR(crate.LinearVelocity().x, -rig.body->LinearVelocity().x, 1e-3f);  // equal masses
}

TEST_F(PullTest, AWallInTheLineOfSightReleasesWithinTheCheckPeriod) {
    Hold({60, 0, 0});
    rig.Wall({30, 0, 0}, {1, 10, 10}, "Blocker");
    int steps = 0;
    // The step limit keeps the test from hanging if the arm never lets go.
    while (arm.jelly->IsConnected() && steps < 100) {
        runtime.Frame(FrameClock::kFixedStep);
        ++steps;
    }
    EXPECT_FALSE(arm.jelly->IsConnected());
    // The clock passes 0.3 s after 15 or 16 steps (float sums), and the check comes on the next one.
    EXPECT_GE(steps, 16);
    EXPECT_LE(steps, 17);
    EXPECT_EQ(arm.follower->Node().Parent(), rig.bodyNode);
}

TEST_F(PullTest, ABlockerBeyondThreeQuartersOfTheWayDoesNotRelease) {
    Hold({60, 0, 0});
    rig.Wall({52, 0, 0}, {1, 10, 10}, "NearTheTip");  // 52 of 60: past 75 %
    // 60 steps of 0.02 s are 1.2 s, several check periods of 0.3 s, so one lucky check cannot pass
    // the test.
    for (int i = 0; i < 60; ++i) {
        // Keep the stretch fixed so only the line of sight is under test.
        rig.bodyNode->SetPosition({0, 0, 0});
        rig.body->SetLinearVelocity({0, 0, 0});
        runtime.Frame(FrameClock::kFixedStep);
    }
    EXPECT_TRUE(arm.jelly->IsConnected());
}

TEST_F(PullTest, AHeldColliderThatIsDestroyedCountsAsNotHeld) {
    Hold({60, 0, 0});
    rig.scene.Destroy(*wall);  // the collider only: the grab point rides on its node
    // Nothing told the arm to let go; IsConnected itself has to notice that the collider is gone.
    EXPECT_FALSE(arm.jelly->IsConnected());
    runtime.Frame(FrameClock::kFixedStep);
    EXPECT_NEAR(rig.body->LinearVelocity().x, 0.0f, 1e-6f);
}

TEST_F(PullTest, RessetFollowerForgetsTheHoldAndSendsTheGrabPointHome) {
    Hold({60, 0, 0});
    arm.jelly->RessetFollower();
    EXPECT_FALSE(arm.jelly->IsConnected());
    EXPECT_EQ(arm.follower->Node().Parent(), rig.bodyNode);
    // Only the parent changes here. The way home is covered by the easing over later frames, and
    // none has run yet.
    EXPECT_TRUE(Vec3::Approximately(arm.follower->Node().Position(), {60, 0, 0}, 1e-4f));  // world pose kept
}

}  // namespace
}  // namespace PlayerTesting
