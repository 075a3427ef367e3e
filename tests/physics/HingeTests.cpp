// Hinges: the angle's sense, limits that stop the turn, a spring that drives it to its target,
// switching both at run time, and a centre of mass that decides which way a hinged body tips.

#include <algorithm>

#include "PhysicsFixture.h"
#include "platform/device/LogCapture.h"
#include "support/CaseNames.h"

using namespace PhysicsTesting;

namespace {

// Hangs a bar from a hinge at the origin and reads how far it turns under gravity, limits and
// springs. Bar builds the usual setup; Limits and Spring fill whole settings objects that are
// handed over in one call; LowestAngle samples the angle frame by frame to catch a swing beyond a
// limit. Angles are in degrees, zero where the bar starts, and gravity turns it negative. Tests
// with another shape, such as the plank, build their own nodes.
class HingeTest : public PhysicsFixture {
protected:
    // A bar 4 long lying along +x from the hinge at the origin, turning about z.
    HingeJoint& Bar(bool gravity) {
        SceneNode& bar = MakeNode("Bar", {2, 0, 0});
        AddBox(bar, {4, 0.4f, 0.4f});
        RigidBody& body = bar.AddComponent<RigidBody>();
        body.SetUseGravity(gravity);
        body.SetAngularDrag(0);
        HingeJoint& hinge = bar.AddComponent<HingeJoint>();
        // The anchor is local: with the bar's centre at x = 2, −2 puts the hinge at the origin, at
        // the bar's inner end.
        hinge.SetAnchor({-2, 0, 0});
        hinge.SetAxis({0, 0, 1});
        return hinge;
    }
    static JointLimits Limits(float min, float max, float bounciness = 0) {
        JointLimits limits;
        limits.min = min;
        limits.max = max;
        limits.bounciness = bounciness;
        return limits;
    }
    static JointSpring Spring(float strength, float damper, float target) {
        JointSpring spring;
        spring.spring = strength;
        spring.damper = damper;
        spring.targetPosition = target;
        return spring;
    }
    // Steps `frames` frames and returns the lowest angle seen.
    float LowestAngle(const HingeJoint& hinge, int frames) {
        // Starting from the current angle means that zero frames is valid and returns it. The
        // minimum keeps an overshoot that is corrected before the last frame.
        float lowest = hinge.Angle();
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            lowest = std::min(lowest, hinge.Angle());
        }
        return lowest;
    }
};

TEST_F(HingeTest, TheAngleTurnsTheWayOurRotationsDo) {
    HingeJoint& hinge = Bar(false);
    hinge.SetUseSpring(true);
    hinge.SetSpring(Spring(50, 30, 30));
    Frames(200);
    EXPECT_NEAR(hinge.Angle(), 30.0f, 1.0f);
    // At +30 degrees about +z the bar's node carries exactly that rotation, and its end with it.
    EXPECT_LT(Quat::Angle(hinge.Node().Rotation(), Quat::AngleAxis(30, {0, 0, 1})), 1.0f);
    // The centre is 2 from the hinge, so at 30 degrees it belongs at about (1.73, 1).
    const Vec3 expectedCentre = Quat::AngleAxis(30, {0, 0, 1}) * Vec3{2, 0, 0};
    EXPECT_NEAR(hinge.Node().Position().x, expectedCentre.x, 0.02f);
    EXPECT_NEAR(hinge.Node().Position().y, expectedCentre.y, 0.02f);
}

TEST_F(HingeTest, AFreeHingeStaysOnItsAxisAndAnchor) {
    HingeJoint& hinge = Bar(true);
    Frames(25);
    // Local −2 is the anchor; taken to world space it must still be the origin after half a second
    // of swinging.
    const Vec3 end = hinge.Node().TransformPoint({-2, 0, 0});
    EXPECT_LT(end.Magnitude(), 0.02f) << "the anchored end stays at the hinge";
    EXPECT_NEAR(hinge.Node().Position().z, 0.0f, 1e-3f);
    EXPECT_LT(hinge.Angle(), -20.0f) << "gravity swings the bar down, a negative turn about +z";
    EXPECT_LT(hinge.AngularSpeed(), 0.0f);
}

struct LimitCase {
    const char* name;
    bool useLimits;
    float min;
    float lowestAllowed;   // the bar may not swing lower than this
    float lowestExpected;  // and it gets at least this low
};

class HingeLimitTest : public HingeTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(HingeLimitTest, StopsTheSwingAtTheLimit) {
    const LimitCase& c = GetParam();
    HingeJoint& hinge = Bar(true);
    hinge.SetUseLimits(c.useLimits);
    hinge.SetLimits(Limits(c.min, 30));
    const float lowest = LowestAngle(hinge, 100);
    EXPECT_GE(lowest, c.lowestAllowed);
    EXPECT_LE(lowest, c.lowestExpected);
    if (c.useLimits) {
        EXPECT_NEAR(hinge.Angle(), c.min, 2.0f) << "it comes to rest on the limit";
    }
}

// Limited cases allow 2 degrees either side of the limit. The free bar has no angular drag and may
// swing past straight down (−90) to about level on the far side (−180), so it must pass −80 and
// stay above −200.
INSTANTIATE_TEST_SUITE_P(Limits, HingeLimitTest,
                         ::testing::Values(LimitCase{"ThirtyDegrees", true, -30, -32, -28},
                                           LimitCase{"SeventyDegrees", true, -70, -72, -68},
                                           LimitCase{"Unlimited", false, -30, -200, -80}),
                         TestSupport::ByName());

TEST_F(HingeTest, LimitsSwitchedOnAtRunTimeTakeHoldAtTheNextStep) {
    HingeJoint& hinge = Bar(true);
    Frames(10);
    // The bar must still be inside the range when the limits go on; after 0.2 s it has turned only
    // about 4 degrees.
    ASSERT_GT(hinge.Angle(), -20.0f);
    hinge.SetLimits(Limits(-20, 20));
    hinge.SetUseLimits(true);
    const float lowest = LowestAngle(hinge, 100);
    EXPECT_GE(lowest, -22.0f);
}

TEST_F(HingeTest, ASpringDrivesTheHingeToItsTarget) {
    // Without gravity the spring has nothing to hold up, so it settles on its target and not a
    // little below.
    HingeJoint& hinge = Bar(false);
    Frames(5);
    EXPECT_NEAR(hinge.Angle(), 0.0f, 1e-3f) << "without the spring nothing turns it";
    hinge.SetSpring(Spring(100, 20, 45));
    hinge.SetUseSpring(true);
    Frames(150);
    EXPECT_NEAR(hinge.Angle(), 45.0f, 1.0f);
    hinge.SetSpring(Spring(100, 20, -10));
    Frames(150);
    EXPECT_NEAR(hinge.Angle(), -10.0f, 1.0f) << "a new target, assigned back as a whole";
}

TEST_F(HingeTest, AStiffSpringAgainstALimitRestsThere) {
    // A lever: limits from −90 to 0 and a very stiff spring aimed at the lower limit.
    HingeJoint& hinge = Bar(true);
    hinge.SetUseLimits(true);
    hinge.SetLimits(Limits(-90, 0));
    hinge.SetUseSpring(true);
    // With no damper the spring slows nothing; gravity pulls the same way, toward hanging straight
    // down, and it is the limit that has to stop the bar.
    hinge.SetSpring(Spring(10000, 0, -90));
    const float lowest = LowestAngle(hinge, 150);
    EXPECT_GE(lowest, -93.0f);
    EXPECT_NEAR(hinge.Angle(), -90.0f, 2.0f);
}

TEST_F(HingeTest, AHingeBetweenTwoBodiesTurnsOneRelativeToTheOther) {
    SceneNode& base = StaticBox("Base", {0, 0, 0}, {1, 1, 1});
    RigidBody& baseBody = base.AddComponent<RigidBody>();
    baseBody.SetKinematic(true);
    HingeJoint& hinge = Bar(true);
    hinge.SetConnectedBody(&baseBody);
    hinge.SetUseLimits(true);
    hinge.SetLimits(Limits(-45, 45));
    Frames(100);
    EXPECT_NEAR(hinge.Angle(), -45.0f, 2.0f);
    // Sleep is a precondition for what follows: the bar is then seen to move with the base, so
    // turning the base must have woken it.
    ASSERT_TRUE(hinge.Node().GetComponent<RigidBody>()->IsSleeping()) << "resting on its limit";
    // Turning the kinematic base turns the whole hinge with it, long after the bar fell asleep.
    for (int degrees = 1; degrees <= 45; ++degrees) {
        // The base turns 1 degree per frame to 45. The angle is measured against the base and
        // stays near −45, while the bar's own rotation climbs from −45 to 0.
        base.SetRotation(Quat::AngleAxis(static_cast<float>(degrees), {0, 0, 1}));
        Frames(1);
    }
    Frames(50);
    EXPECT_NEAR(hinge.Angle(), -45.0f, 3.0f);
    EXPECT_LT(Quat::Angle(hinge.Node().Rotation(), Quat::Identity()), 4.0f) << "45 − 45: level again";
}

struct TipCase {
    const char* name;
    bool custom;
    Vec3 centre;      // local centre of mass of the upright plank
    float angleSign;  // the way it must tip: +1, −1, or 0 for staying put
};

class CentreOfMassTest : public HingeTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(CentreOfMassTest, APlankHingedAtItsMiddleTipsTowardItsCentreOfMass) {
    const TipCase& c = GetParam();
    SceneNode& plank = MakeNode("Plank", {0, 0, 0});
    AddBox(plank, {0.4f, 4, 0.4f});
    RigidBody& body = plank.AddComponent<RigidBody>();
    body.SetAngularDrag(0);
    HingeJoint& hinge = plank.AddComponent<HingeJoint>();
    hinge.SetAxis({0, 0, 1});
    if (c.custom) body.SetCenterOfMass(c.centre);
    Frames(1);
    EXPECT_NEAR(body.CenterOfMass().x, c.centre.x, 1e-5f);
    EXPECT_NEAR(body.CenterOfMass().y, c.centre.y, 1e-5f);
    const float startHeight = body.WorldCenterOfMass().y;
    Frames(30);
    if (c.angleSign == 0) {
        EXPECT_NEAR(hinge.Angle(), 0.0f, 0.5f);
    } else {
        // Multiplying by the sign lets one check serve both ways: −20 × −1 and 20 × 1 both pass as
        // 20.
        EXPECT_GT(hinge.Angle() * c.angleSign, 5.0f);
        EXPECT_LT(body.WorldCenterOfMass().y, startHeight - 0.05f) << "the centre of mass goes down";
        EXPECT_LT(plank.Position().Magnitude(), 0.02f) << "the plank turns about its hinge, not its centre";
    }
}

// A centre right of the hinge is pulled down on the right, a negative turn about z; one on the
// left gives a positive turn. Centred, gravity has no lever arm and the plank stays.
INSTANTIATE_TEST_SUITE_P(Centres, CentreOfMassTest,
                         ::testing::Values(TipCase{"ComputedFromTheBoxIsBalanced", false, {0, 0, 0}, 0},
                                           TipCase{"RightTipsClockwise", true, {0.5f, 1, 0}, -1},
                                           TipCase{"LeftTipsTheOtherWay", true, {-0.5f, 1, 0}, 1}),
                         TestSupport::ByName());

TEST_F(HingeTest, AHingeWithoutABodyOnItsNodeSaysSoOnceAndHoldsNothing) {
    LogCapture log;
    SceneNode& door = StaticBox("Door", {0, 0, 0}, {1, 2, 0.2f});
    door.AddComponent<HingeJoint>().SetAxis({0, 1, 0});
    RigidBody& ball = DynamicSphere("Ball", {0, 5, 0}, 0.5f);
    Frames(3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Door has no body"));
    // Three frames with one line in total: the warning is not repeated each step, and nothing else
    // is logged.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_LT(ball.Node().Position().y, 5.0f) << "the rest of the world steps as usual";
}

TEST_F(HingeTest, ResettingTheCentreOfMassGoesBackToTheCollidersCentre) {
    SceneNode& plank = MakeNode("Plank", {0, 0, 0});
    AddBox(plank, {1, 1, 1}).SetCenter({0, 2, 0});
    // No frame runs in this test, so each change to the centre must be readable at once.
    RigidBody& body = plank.AddComponent<RigidBody>();
    EXPECT_NEAR(body.CenterOfMass().y, 2.0f, 1e-5f) << "computed from the collider";
    body.SetCenterOfMass({1, 0, 0});
    EXPECT_NEAR(body.CenterOfMass().x, 1.0f, 1e-5f);
    body.ResetCenterOfMass();
    EXPECT_NEAR(body.CenterOfMass().x, 0.0f, 1e-5f);
    // Both axes are checked because the custom centre changed both: x went from 0 to 1 and y from
    // 2 to 0.
    EXPECT_NEAR(body.CenterOfMass().y, 2.0f, 1e-5f);
}

}  // namespace
