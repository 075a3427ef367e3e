// Bodies: falling and landing, forces against impulses, explosions, kinematic switching, code
// moving a body's node, sleep, and repeatable stepping.

#include <cmath>

#include "PhysicsFixture.h"
#include "support/CaseNames.h"

using namespace PhysicsTesting;

namespace {

// Steps small worlds of boxes and spheres a counted number of times and compares positions and
// velocities with values worked out by hand. A fixture frame is treated as one physics step of
// 0.02 s, so 50 frames make a second. Pushes and blasts run as tables of cases, and tests that
// isolate one effect switch gravity off. The repeatability test stays outside the fixture and
// builds two worlds of its own.
constexpr float kStep = 0.02f;
constexpr float kGravity = 9.81f;

class BodyTest : public PhysicsFixture {};

TEST_F(BodyTest, AFallingBoxComesToRestOnAStaticBox) {
    StaticBox("Ground", {0, 0, 0}, {20, 1, 20});
    RigidBody& box = DynamicBox("Crate", {0, 5, 0}, {1, 1, 1});
    Frames(10);
    EXPECT_LT(box.Node().Position().y, 5.0f) << "gravity pulls it down";
    EXPECT_LT(box.LinearVelocity().y, 0.0f);

    // A 4 m drop takes about 0.9 s, or 45 steps, so 150 steps in all leave two seconds to settle.
    // The resting height of 1 is half the ground's thickness plus half the crate.
    Frames(140);
    EXPECT_NEAR(box.Node().Position().y, 1.0f, 0.03f) << "resting on the ground's top face at 0.5";
    EXPECT_NEAR(box.Node().Position().x, 0.0f, 1e-3f);
    EXPECT_LT(box.LinearVelocity().Magnitude(), 0.05f);
    EXPECT_LT(Quat::Angle(box.Node().Rotation(), Quat::Identity()), 1.0f) << "a flat landing does not tip it";
}

TEST_F(BodyTest, AChildColliderJoinsItsParentsBody) {
    StaticBox("Ground", {0, 0, 0}, {20, 1, 20});
    SceneNode& root = MakeNode("Body", {0, 5, 0});
    RigidBody& body = root.AddComponent<RigidBody>();
    SceneNode& foot = MakeNode("Foot", {0, 4, 0}, &root);  // one below the body's node
    AddBox(foot, {1, 1, 1});
    Frames(150);
    // A count of one also shows that the ground, which has a collider but no body, is not counted.
    EXPECT_EQ(world.BodyCount(), 1);
    EXPECT_EQ(foot.GetComponent<BoxCollider>()->AttachedBody(), &body);
    EXPECT_NEAR(foot.Position().y, 1.0f, 0.03f) << "the child's box stands on the ground";
    EXPECT_NEAR(root.Position().y, 2.0f, 0.03f) << "and carries the body's node with it";
}

struct PushCase {
    const char* name;
    ForceMode mode;
    Vec3 push;
    Vec3 expected;  // velocity after one step of a 2 kg body, no gravity
};

class PushTest : public BodyTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushTest, ChangesVelocityByTheModesRule) {
    const PushCase& c = GetParam();
    RigidBody& body = DynamicSphere("Ball", {0, 0, 0}, 0.5f, 2.0f);
    body.SetUseGravity(false);
    body.ApplyForce(c.push, c.mode);
    Frames(1);
    EXPECT_NEAR(body.LinearVelocity().x, c.expected.x, 1e-4f);
    EXPECT_NEAR(body.LinearVelocity().y, c.expected.y, 1e-4f);
    Frames(1);
    EXPECT_NEAR(body.LinearVelocity().x, c.expected.x, 1e-4f) << "a push acts once: the next step adds nothing";
}

// For a push of 10 on 2 kg and a step of 0.02 s: Force gives 10 × 0.02 / 2 = 0.1, Acceleration 10
// × 0.02 = 0.2, Impulse 10 / 2 = 5, and VelocityChange the pushed vector itself.
INSTANTIATE_TEST_SUITE_P(
    Modes, PushTest,
    ::testing::Values(PushCase{"ForceScalesByTheStepAndMass", ForceMode::Force, {10, 0, 0}, {10 * kStep / 2, 0, 0}},
                      PushCase{"AccelerationIgnoresMass", ForceMode::Acceleration, {10, 0, 0}, {10 * kStep, 0, 0}},
                      PushCase{"ImpulseDividesByMass", ForceMode::Impulse, {10, 0, 0}, {5, 0, 0}},
                      PushCase{"VelocityChangeIsTaken", ForceMode::VelocityChange, {10, 4, 0}, {10, 4, 0}}),
    TestSupport::ByName());

TEST_F(BodyTest, AnImpulseActsAtOnceAForceOnlyInTheNextStep) {
    RigidBody& pushed = DynamicSphere("Pushed", {0, 0, 0}, 0.5f);
    RigidBody& kicked = DynamicSphere("Kicked", {0, 5, 0}, 0.5f);
    pushed.SetUseGravity(false);
    kicked.SetUseGravity(false);
    pushed.ApplyForce({10, 0, 0});
    kicked.ApplyForce({10, 0, 0}, ForceMode::Impulse);
    // A force is only stored until the next step, so the velocity is still exactly zero. The
    // impulse has already been divided by the mass, here 1 kg, and added.
    EXPECT_EQ(pushed.LinearVelocity().x, 0.0f);
    EXPECT_NEAR(kicked.LinearVelocity().x, 10.0f, 1e-5f);
    Frames(1);
    EXPECT_NEAR(pushed.LinearVelocity().x, 0.2f, 1e-5f) << "F·Δt/m: the same force is fifty times weaker";
}

TEST_F(BodyTest, AForceOffTheCentreAlsoTurnsTheBody) {
    RigidBody& ball = DynamicSphere("Ball", {0, 0, 0}, 0.5f);
    ball.SetUseGravity(false);
    ball.SetAngularDrag(0);
    // The push acts at the ball's rightmost point. It adds the full 10 × 0.02 = 0.2 m/s upward and
    // also a spin of 5 × 0.02 / 0.1 = 1 rad/s about z.
    ball.ApplyForceAtPosition({0, 10, 0}, {0.5f, 0, 0});
    Frames(1);
    // Torque (0.5, 0, 0) × (0, 10, 0) = (0, 0, 5); a solid ball of radius 0.5 has I = 0.1.
    EXPECT_NEAR(ball.AngularVelocity().z, 5 * kStep / 0.1f, 1e-3f);
    EXPECT_NEAR(ball.LinearVelocity().y, 10 * kStep, 1e-5f);
}

struct BlastCase {
    const char* name;
    Vec3 ballPosition;  // radius 0.5; the blast is at the origin with radius 10
    float upwardModifier;
    Vec3 expected;  // velocity of a 1 kg ball after a blast of strength 10 as an impulse
};

class BlastTest : public BodyTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(BlastTest, FadesWithDistanceToTheNearestPointAndPushesAway) {
    const BlastCase& c = GetParam();
    RigidBody& ball = DynamicSphere("Ball", c.ballPosition, 0.5f);
    ball.SetUseGravity(false);
    // As an impulse the blast changes the velocity at once, which is why the result is read
    // without a step.
    ball.ApplyExplosion(10, {0, 0, 0}, 10, c.upwardModifier, ForceMode::Impulse);
    const Vec3 v = ball.LinearVelocity();
    EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-3f);
}

// About 0.857. The modifier of 3 lowers the point the direction is taken from, so the push runs
// from (0, −3, 0) to the ball's nearest point (5, 0, 0), while the strength still fades by the
// true distance of 5.
const float kLifted = 5.0f / std::sqrt(34.0f);  // direction (5, 3, 0) / |(5, 3, 0)|

// Strength is 10 × (1 − d / 10), with d measured to the ball's surface and not to its centre. At
// 5.5 that gives d = 5 and a push of 5; at 10.4, d = 9.9 and 0.1; at 10.6, d = 10.1 and nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlastTest,
    ::testing::Values(
        BlastCase{"AtHalfTheRadiusHalfTheStrength", {5.5f, 0, 0}, 0, {5, 0, 0}},
        BlastCase{"BeyondTheRadiusNothing", {10.6f, 0, 0}, 0, {0, 0, 0}},
        BlastCase{"JustInsideTheRadiusAlmostNothing", {10.4f, 0, 0}, 0, {0.1f, 0, 0}},
        BlastCase{"AlongAnyDirection", {0, -5.5f, 0}, 0, {0, -5, 0}},
        BlastCase{"TheUpwardModifierTiltsOnlyTheDirection", {5.5f, 0, 0}, 3, {5 * kLifted, 3 * kLifted, 0}},
        // The centre lies inside the ball: the push starts at the ball's centre, 0.2 away.
        BlastCase{"FromInsideTheCentreOfMassIsPushed", {0.2f, 0, 0}, 0, {9.8f, 0, 0}}),
    TestSupport::ByName());

TEST_F(BodyTest, AKinematicBodyFollowsItsNodeAndStartsFallingFromRestWhenReleased) {
    RigidBody& body = DynamicBox("Body", {0, 10, 0}, {1, 1, 1});
    Frames(20);
    ASSERT_LT(body.LinearVelocity().y, -3.0f) << "falling fast before it is frozen";

    body.SetKinematic(true);
    const Vec3 frozenAt = body.Node().Position();
    Frames(10);
    EXPECT_EQ(body.Node().Position(), frozenAt) << "nothing moves a kinematic body but its node";
    body.Node().SetPosition({3, 12, 0});
    Frames(2);
    EXPECT_EQ(body.Node().Position(), (Vec3{3, 12, 0}));
    body.ApplyForce({0, 100, 0}, ForceMode::Impulse);
    EXPECT_EQ(body.LinearVelocity(), Vec3::Zero()) << "pushes do not reach a kinematic body";

    // Neither the fall before freezing, near 3.9 m/s, nor the move to a new place, nor the push of
    // 100 may come back as velocity on release.
    body.SetKinematic(false);
    EXPECT_EQ(body.LinearVelocity(), Vec3::Zero());
    Frames(1);
    EXPECT_NEAR(body.LinearVelocity().y, -kGravity * kStep, 1e-4f) << "one step of gravity from rest";
    EXPECT_NEAR(body.Node().Position().x, 3.0f, 1e-5f);
    EXPECT_LT(body.Node().Position().y, 12.0f);
}

TEST_F(BodyTest, AKinematicBodyPushesADynamicOne) {
    SceneNode& pusher = StaticBox("Pusher", {-2, 0, 0}, {1, 2, 2});
    RigidBody& kinematic = pusher.AddComponent<RigidBody>();
    kinematic.SetKinematic(true);
    RigidBody& ball = DynamicSphere("Ball", {0, 0, 0}, 0.5f);
    ball.SetUseGravity(false);
    // The pusher covers 50 × 0.05 = 2.5 m, from −2 to 0.5. It touches the ball when the centres
    // are 1 apart, after 20 steps, and shoves it for the other 30.
    for (int i = 0; i < 50; ++i) {
        pusher.SetPosition(pusher.Position() + Vec3{0.05f, 0, 0});
        Frames(1);
    }
    EXPECT_GT(ball.Node().Position().x, 0.5f);
    EXPECT_GE(ball.Node().Position().x - pusher.Position().x, 0.9f) << "kept out of the pusher's box";
}

TEST_F(BodyTest, MovingADynamicBodysNodeMovesTheBodyAndKeepsItsVelocity) {
    RigidBody& body = DynamicSphere("Slider", {0, 0, 0}, 0.5f);
    body.SetUseGravity(false);
    body.SetLinearVelocity({0, -2, 0});
    Frames(5);
    body.Node().SetLocalPosition({4, 1, 0});  // what a slider does below its limit
    Frames(1);
    EXPECT_NEAR(body.Node().Position().x, 4.0f, 1e-5f);
    // The step starts from the written position: 1 − 2 × 0.02 = 0.96. The jump itself must not
    // count as motion, since 4 m in one step would be 200 m/s.
    EXPECT_NEAR(body.Node().Position().y, 1.0f - 2 * kStep, 1e-4f) << "one step on from where it was put";
    EXPECT_NEAR(body.LinearVelocity().y, -2.0f, 1e-4f);
}

TEST_F(BodyTest, PlaneLockedBodiesStayInThePlane) {
    RigidBody& body = DynamicBox("Locked", {0, 0, 0}, {1, 1, 1});
    body.SetUseGravity(false);
    body.LockToPlane();
    body.ApplyForce({3, 4, 5}, ForceMode::VelocityChange);
    body.ApplyTorque({2, 2, 2}, ForceMode::VelocityChange);
    Frames(10);
    EXPECT_NEAR(body.Node().Position().z, 0.0f, 1e-6f);
    // Locking z leaves x and y free: 3 m/s over 0.2 s is 0.6 m along x.
    EXPECT_GT(body.Node().Position().x, 0.5f);
    const Vec3 spin = body.AngularVelocity();
    EXPECT_EQ(spin.x, 0.0f);
    EXPECT_EQ(spin.y, 0.0f);
    EXPECT_GT(spin.z, 1.0f);
}

TEST_F(BodyTest, DragSlowsABodyByItsFactorEachStep) {
    RigidBody& body = DynamicSphere("Ball", {0, 0, 0}, 0.5f);
    body.SetUseGravity(false);
    body.SetDrag(5);
    body.SetLinearVelocity({10, 0, 0});
    Frames(1);
    // The speed is divided by 1 + 5 × 0.02 = 1.1, giving about 9.091. Multiplying by 1 − 0.1 would
    // give 9.0, which the tolerance tells apart.
    EXPECT_NEAR(body.LinearVelocity().x, 10 / (1 + 5 * kStep), 1e-4f);
}

TEST_F(BodyTest, ARestingBodyFallsAsleepAndAPushWakesIt) {
    StaticBox("Ground", {0, 0, 0}, {20, 1, 20});
    RigidBody& box = DynamicBox("Crate", {0, 1.5f, 0}, {1, 1, 1});
    EXPECT_FALSE(box.IsSleeping());
    Frames(10);
    EXPECT_FALSE(box.IsSleeping()) << "it needs a while below the threshold first";
    // The crate lands after about 16 steps from half a metre up, so 70 steps in all leave it about
    // a second at rest before sleep is required.
    Frames(60);
    ASSERT_TRUE(box.IsSleeping());
    const Vec3 restingAt = box.Node().Position();
    Frames(20);
    EXPECT_EQ(box.Node().Position(), restingAt) << "a sleeping body does not creep";

    box.ApplyForce({0, 0, 50}, ForceMode::Impulse);
    EXPECT_FALSE(box.IsSleeping());
    Frames(1);
    EXPECT_GT(box.Node().Position().z, restingAt.z);
}

TEST_F(BodyTest, ASleepingBodyWakesWhenAnAwakeOneHitsIt) {
    StaticBox("Ground", {0, 0, 0}, {20, 1, 20});
    RigidBody& sleeper = DynamicBox("Sleeper", {0, 1.0f, 0}, {1, 1, 1});
    Frames(60);
    ASSERT_TRUE(sleeper.IsSleeping());
    // Touching needs the centres 1 apart, so the ball flies from −5 to −1 at 8 m/s: half a second,
    // or 25 of the 60 steps.
    RigidBody& ball = DynamicSphere("Ball", {-5, 1.0f, 0}, 0.5f);
    ball.SetUseGravity(false);
    ball.SetLinearVelocity({8, 0, 0});
    Frames(60);
    EXPECT_GT(sleeper.Node().Position().x, 0.1f) << "knocked along the ground";
}

// Everything about a small scene that the physics decides.
struct Snapshot {
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
};

// Builds the world from fixed formulas in the index, with no random numbers or clock, runs 240
// frames and returns the final poses in creation order. A new Runtime for each call keeps one run
// from leaving its bodies to the next.
Snapshot RunScene() {
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    SceneNode& ground = scene.CreateNode("Ground");
    ground.AddComponent<BoxCollider>().SetSize({40, 1, 40});
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 12; ++i) {
        SceneNode& node = scene.CreateNode("Body" + std::to_string(i));
        node.SetPosition({static_cast<float>(i % 4) * 0.7f, 2.0f + static_cast<float>(i) * 1.1f, static_cast<float>(i % 3) * 0.3f});
        node.SetRotation(Quat::Euler(static_cast<float>(i) * 17.0f, static_cast<float>(i) * 29.0f, static_cast<float>(i) * 7.0f));
        if (i % 2 == 0) {
            node.AddComponent<BoxCollider>().SetSize({1, 0.6f, 0.8f});
        } else {
            node.AddComponent<SphereCollider>().SetRadius(0.45f);
        }
        RigidBody& body = node.AddComponent<RigidBody>();
        body.SetMass(1.0f + static_cast<float>(i) * 0.25f);
        bodies.push_back(&body);
    }
    for (int frame = 0; frame < 240; ++frame) {
        // The blast hits body 3, a sphere of 1.75 kg, after 30 frames, so an explosion is part of
        // what must repeat.
        if (frame == 30) bodies[3]->ApplyExplosion(40, {0.5f, 1.5f, 0}, 10, 1, ForceMode::Impulse);
        runtime.Frame(FrameClock::kFixedStep);
    }
    Snapshot snapshot;
    for (RigidBody* body : bodies) {
        snapshot.positions.push_back(body->Node().Position());
        snapshot.rotations.push_back(body->Node().Rotation());
    }
    return snapshot;
}

TEST(BodyDeterminism, TheSameSceneSteppedTwiceGivesIdenticalPoses) {
    const Snapshot first = RunScene();
    const Snapshot second = RunScene();
    ASSERT_EQ(first.positions.size(), second.positions.size());
    for (size_t i = 0; i < first.positions.size(); ++i) {
        // Bit for bit, not merely close.
        EXPECT_EQ(first.positions[i].x, second.positions[i].x) << "body " << i;
        EXPECT_EQ(first.positions[i].y, second.positions[i].y) << "body " << i;
        EXPECT_EQ(first.positions[i].z, second.positions[i].z) << "body " << i;
        EXPECT_EQ(first.rotations[i].x, second.rotations[i].x) << "body " << i;
        EXPECT_EQ(first.rotations[i].w, second.rotations[i].w) << "body " << i;
    }
}

}  // namespace
