// The grab point's flight: speed, progress reports, restarts, moving and vanishing targets.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "PlayerRig.h"

namespace PlayerTesting {
namespace {

class FlightTest : public ::testing::Test {
protected:
    FlightTest() : rig(runtime) {
        arm = rig.AddArm("R", {1, 0, 0});
        rig.Wake();
        arm.jelly->Init({});
        // Held still, and holding, so neither the pull nor the idle ease home moves the grab point.
        rig.body->SetKinematic(true);
        target = &rig.scene.CreateNode("Target");
        arm.jelly->SetConnectedCollider(&rig.scene.CreateNode("Held").AddComponent<BoxCollider>());
        rig.Frames(1);
    }
    // The distance is measured from where the grab point is now, so a hit has to be built right
    // before the shot it belongs to. The default normal faces back along a shot fired toward +X.
    RayHit HitAt(Vec3 point, Vec3 normal = {-1, 0, 0}) {
        RayHit hit;
        hit.point = point;
        hit.normal = normal;
        hit.node = *target;
        hit.distance = Vec3::Distance(point, Grab().Position());
        return hit;
    }
    SceneNode& Grab() { return arm.follower->Node(); }
    std::function<void(float)> Recorder(std::vector<float>& out) {
        // The callback keeps a reference to the vector, so the vector must outlive the flight that
        // reports into it.
        return [&out](float p) { out.push_back(p); };
    }

    // The rig is constructed from the runtime, so the runtime has to be declared first; members
    // are built in that order and destroyed in reverse.
    Runtime runtime;
    PlayerRig rig;
    RigArm arm;
    SceneNode* target = nullptr;
};

// With no distance to cover, the one report is 1; no 0 comes before it and no frame is needed.
TEST_F(FlightTest, AShotAtDistanceZeroEndsInsideTheCall) {
    std::vector<float> progress;
    arm.follower->SetPoint(HitAt(Grab().Position(), {0, 1, 0}), Recorder(progress));
    EXPECT_EQ(progress, (std::vector<float>{1.0f}));
    EXPECT_FALSE(arm.follower->IsFlying());
}

// 100 units in 0.4 s is a speed of 250 units a second, or 24 frames at 60 a second.
TEST_F(FlightTest, AHundredUnitsTakeFourTenthsOfASecond) {
    const Vec3 start = Grab().Position();
    const Vec3 end = start + Vec3{100, 0, 0};
    std::vector<float> progress;
    arm.follower->SetPoint(HitAt(end), Recorder(progress));
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0], 0.0f);
    int frames = 0;
    // The frame cap makes a flight that does not finish fail the checks below instead of looping
    // forever.
    while (progress.back() < 1.0f && frames < 100) {
        rig.Frames(1);
        ++frames;
    }
    // 0.4 s at 60 frames a second; the step inside SetPoint already counts one frame's time.
    EXPECT_GE(frames, 23);
    EXPECT_LE(frames, 24);
    // The first report (0) and the last (1) are left out; those between must rise strictly and
    // stay below 1.
    for (size_t i = 1; i + 1 < progress.size(); ++i) {
        EXPECT_GT(progress[i], progress[i - 1]);
        EXPECT_LT(progress[i], 1.0f);
    }
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(Vec3::Approximately(Grab().Position(), end, 1e-4f));
    // On landing, the tip's up axis is the hit normal.
    EXPECT_TRUE(Vec3::Approximately(Grab().Up(), {-1, 0, 0}, 1e-5f));
}

TEST_F(FlightTest, MidFlightTheGrabPointIsOnTheLineInProportion) {
    const Vec3 start = Grab().Position();
    std::vector<float> progress;
    arm.follower->SetPoint(HitAt(start + Vec3{0, 100, 0}, {0, -1, 0}), Recorder(progress));
    rig.Frames(6);
    // The last report was made after the position was set for that step.
    const float c = progress.back();
    EXPECT_TRUE(Vec3::Approximately(Grab().Position(), start + Vec3{0, 100 * c, 0}, 1e-3f));
}

TEST_F(FlightTest, ASecondShotRestartsFromWhereTheTipIs) {
    const Vec3 start = Grab().Position();
    std::vector<float> first, second;
    arm.follower->SetPoint(HitAt(start + Vec3{100, 0, 0}), Recorder(first));
    rig.Frames(5);
    const size_t firstCalls = first.size();
    const Vec3 midway = Grab().Position();
    EXPECT_GT(midway.x, start.x);
    const Vec3 newEnd = midway + Vec3{0, 50, 0};
    arm.follower->SetPoint(HitAt(newEnd, {0, -1, 0}), Recorder(second));
    // Starting the second shot does not move the tip within the call. The 40 frames that follow
    // are ample, since 50 units at 250 a second take 0.2 s, or 12 frames.
    EXPECT_TRUE(Vec3::Approximately(Grab().Position(), midway, 1e-4f));
    rig.Frames(40);
    EXPECT_EQ(first.size(), firstCalls);  // never called again, not even with 1
    EXPECT_LT(first.back(), 1.0f);
    EXPECT_EQ(second.back(), 1.0f);
    EXPECT_TRUE(Vec3::Approximately(Grab().Position(), newEnd, 1e-4f));
}

// The hit lies at (-2, 1, 0) from the node. Once the node is at (50, 20, 0), the same offset gives
// (48, 21, 0), where the tip must land.
TEST_F(FlightTest, TheTargetFollowsAMovingHitNode) {
    target->SetPosition({50, 0, 0});
    target->SetLocalScale({3, 3, 3});  // the local offset keeps its world length all the same
    std::vector<float> progress;
    arm.follower->SetPoint(HitAt({48, 1, 0}), Recorder(progress));
    rig.Frames(3);
    target->SetPosition({50, 20, 0});
    rig.Frames(30);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(Vec3::Approximately(Grab().Position(), {48, 21, 0}, 1e-4f));
}

// Losing the node ends the flight on the next frame with a single report of 1, so a caller waiting
// for the end is not left hanging. The tip does not jump to the old end point.
TEST_F(FlightTest, AHitNodeDestroyedMidFlightLeavesTheTipWhereItWasAndStillReportsTheEnd) {
    std::vector<float> progress;
    arm.follower->SetPoint(HitAt(Grab().Position() + Vec3{100, 0, 0}), Recorder(progress));
    rig.Frames(4);
    const Vec3 lastStep = Grab().Position();
    rig.scene.Destroy(*target);
    rig.Frames(1);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(Vec3::Approximately(Grab().Position(), lastStep, 1e-5f));
    rig.Frames(3);
    EXPECT_EQ(std::count(progress.begin(), progress.end(), 1.0f), 1);
}

TEST_F(FlightTest, ReParentingKeepsTheWorldPoseAndGoesBackToTheStartParent) {
    SceneNode& crate = rig.scene.CreateNode("Crate");
    crate.SetPosition({5, 5, 0});
    crate.SetRotation(Quat::Euler(0, 0, 30));
    const Vec3 before = Grab().Position();
    const Quat turned = Grab().Rotation();
    arm.follower->SetParent(crate);
    EXPECT_EQ(Grab().Parent(), &crate);
    EXPECT_TRUE(Vec3::Approximately(Grab().Position(), before, 1e-5f));
    EXPECT_EQ(Grab().Rotation(), turned);
    arm.follower->SetStartParent();
    EXPECT_EQ(Grab().Parent(), rig.bodyNode);
    EXPECT_TRUE(Vec3::Approximately(Grab().Position(), before, 1e-5f));
}

TEST_F(FlightTest, TheGrabPointIsAKinematicTriggerOfRadiusOne) {
    const auto* sphere = Grab().GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->IsTrigger());
    EXPECT_EQ(sphere->Radius(), 1.0f);
    const auto* body = Grab().GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsKinematic());
}

}  // namespace
}  // namespace PlayerTesting
