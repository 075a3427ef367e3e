// Particle effects simulate headless exactly as in a window: bursts emit their counts on time,
// particles live their lifetime, and IsPlaying follows play, stop and the last particle's death.

#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "support/CaseNames.h"

using namespace Engine;

namespace {

// One step at 60 frames a second. Most tests advance an effect by calling Simulate with it
// directly, which leaves the rest of the runtime still; those about activity and the frame loop go
// through Runtime::Frame instead.
constexpr float kFrame = 1.0f / 60.0f;

class Particles : public ::testing::Test {
protected:
    // The node is switched off while the component is added, so playOnStart and lifetime are
    // already set when it wakes. The scene owns the effect, and the returned reference lasts as
    // long as the fixture's runtime.
    ParticleEffect& MakeEffect(bool playOnStart = false) {
        SceneNode& node = runtime.GetScene().CreateNode("Effect");
        node.SetActive(false);
        ParticleEffect& e = node.AddComponent<ParticleEffect>();
        e.playOnStart = playOnStart;
        e.lifetime = {0.5f, 0.5f};
        node.SetActive(true);
        return e;
    }
    // Steps the effect alone by whole frames.
    static void Run(ParticleEffect& e, float seconds) {
        // The small margin keeps rounding in the running sum from adding a step: 0.1 seconds is 6
        // steps, not 7.
        for (float t = 0; t < seconds - 1e-6f; t += kFrame) e.Simulate(kFrame);
    }

    Runtime runtime;
};

struct BurstCase {
    const char* name;
    std::vector<ParticleBurst> bursts;
    bool looping;
    float duration;
    float runFor;
    int expectedEmitted;
};

class BurstCounts : public Particles, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BurstCounts, EmitTheirCountsAtTheirTimes) {
    const BurstCase& c = GetParam();
    ParticleEffect& e = MakeEffect();
    e.bursts = c.bursts;
    e.looping = c.looping;
    e.duration = c.duration;
    e.lifetime = {100.0f, 100.0f};  // nothing dies: the count is everything emitted
    // Far above every expected count, so the cap cannot hide a burst that fired too often.
    e.maxParticles = 1000;
    e.Play();
    Run(e, c.runFor);
    EXPECT_EQ(e.ParticleCount(), c.expectedEmitted);
}

// The looping case has cycles starting at 0, 0.5, 1.0 and 1.5 within its 1.9 seconds, so 4 bursts
// of 4 give 16. A burst set for 2.0 in a cycle of 1.0 is not reached, even though the run lasts 3
// seconds.
INSTANTIATE_TEST_SUITE_P(
    Cases, BurstCounts,
    ::testing::Values(BurstCase{"OneAtTheStart", {{0.0f, 12}}, false, 1.0f, 0.1f, 12},
                      BurstCase{"TwoInOneCycle", {{0.0f, 5}, {0.5f, 7}}, false, 1.0f, 0.6f, 12},
                      BurstCase{"NotYetDue", {{0.0f, 5}, {0.5f, 7}}, false, 1.0f, 0.4f, 5},
                      BurstCase{"OneShotFiresOnce", {{0.0f, 4}}, false, 0.5f, 2.0f, 4},
                      BurstCase{"LoopingFiresEachCycle", {{0.0f, 4}}, true, 0.5f, 1.9f, 16},
                      BurstCase{"PastTheDurationNeverFires", {{2.0f, 9}}, false, 1.0f, 3.0f, 0}),
    TestSupport::ByName());

TEST_F(Particles, RateEmitsSteadilyWhileEmitting) {
    ParticleEffect& e = MakeEffect();
    e.rate = 30.0f;
    e.duration = 1.0f;
    e.lifetime = {100.0f, 100.0f};
    e.Play();
    Run(e, 2.0f);
    // Emission ends with the duration, not with the run: 30 a second for 1 second gives 30,
    // although 2 seconds pass. The tolerance of 1 covers a fraction of a particle left at either
    // end.
    EXPECT_NEAR(e.ParticleCount(), 30, 1);
}

TEST_F(Particles, AreCappedAtMaxParticles) {
    ParticleEffect& e = MakeEffect();
    e.bursts = {{0.0f, 50}};
    e.maxParticles = 20;
    e.Play();
    e.Simulate(kFrame);
    EXPECT_EQ(e.ParticleCount(), 20);
}

// The two checks fall at 0.45 and 0.55 seconds, three frames either side of the lifetime, so the
// exact frame of birth or death does not matter.
TEST_F(Particles, DieAfterTheirLifetime) {
    ParticleEffect& e = MakeEffect();
    e.bursts = {{0.0f, 10}};
    e.lifetime = {0.5f, 0.5f};
    e.Play();
    Run(e, 0.45f);
    EXPECT_EQ(e.ParticleCount(), 10);
    Run(e, 0.1f);
    EXPECT_EQ(e.ParticleCount(), 0);
}

// Emission stops at 0.2 seconds while the particles live for 1. At 0.5 the effect is therefore
// playing without emitting, and at 1.1 both have ended.
TEST_F(Particles, AOneShotKeepsPlayingUntilItsLastParticleDies) {
    ParticleEffect& e = MakeEffect();
    e.bursts = {{0.0f, 3}};
    e.duration = 0.2f;
    e.lifetime = {1.0f, 1.0f};
    EXPECT_FALSE(e.IsPlaying());
    e.Play();
    EXPECT_TRUE(e.IsPlaying());
    Run(e, 0.5f);
    EXPECT_FALSE(e.IsEmitting());
    EXPECT_TRUE(e.IsPlaying());
    Run(e, 0.6f);
    EXPECT_EQ(e.ParticleCount(), 0);
    EXPECT_FALSE(e.IsPlaying());
}

TEST_F(Particles, PlayWhilePlayingDoesNotStartAgain) {
    ParticleEffect& e = MakeEffect();
    e.bursts = {{0.0f, 5}};
    // Long enough that no particle dies during the test, so a count of 5 cannot hide a second
    // burst that replaced dead ones.
    e.lifetime = {10.0f, 10.0f};
    e.Play();
    e.Simulate(kFrame);
    for (int i = 0; i < 10; ++i) {
        e.Play();
        e.Simulate(kFrame);
    }
    EXPECT_EQ(e.ParticleCount(), 5);
}

TEST_F(Particles, StopEndsPlayingAtOnceAndLeavesTheParticlesUnlessCleared) {
    ParticleEffect& e = MakeEffect();
    e.bursts = {{0.0f, 6}};
    e.looping = true;
    e.Play();
    e.Simulate(kFrame);
    e.Stop();
    EXPECT_FALSE(e.IsPlaying());
    EXPECT_FALSE(e.IsEmitting());
    EXPECT_EQ(e.ParticleCount(), 6);
    e.Simulate(kFrame);
    EXPECT_EQ(e.ParticleCount(), 6);  // no new cycle starts
    e.Stop(true);
    EXPECT_EQ(e.ParticleCount(), 0);
}

TEST_F(Particles, RestartBeginsAFreshCycle) {
    ParticleEffect& e = MakeEffect();
    e.bursts = {{0.0f, 4}};
    e.lifetime = {10.0f, 10.0f};
    e.Play();
    e.Simulate(kFrame);
    e.Restart();
    e.Simulate(kFrame);
    // A count of 4 and not 8 shows that Restart removes the old particles; with a lifetime of 10
    // they could not have died of age.
    EXPECT_EQ(e.ParticleCount(), 4);
    EXPECT_TRUE(e.IsPlaying());
}

// Stop is not remembered across a switch off and on: each activation plays the effect again.
TEST_F(Particles, PlayOnStartPlaysWhenTheNodeBecomesActive) {
    ParticleEffect& e = MakeEffect(true);
    EXPECT_TRUE(e.IsPlaying());
    e.Stop();
    e.Node().SetActive(false);
    e.Node().SetActive(true);
    EXPECT_TRUE(e.IsPlaying());
}

TEST_F(Particles, TheRuntimeFrameDrivesThemHeadless) {
    ParticleEffect& e = MakeEffect();
    e.bursts = {{0.0f, 8}};
    e.duration = 0.2f;
    e.lifetime = {0.25f, 0.25f};
    e.Play();
    runtime.Frame(kFrame);
    EXPECT_EQ(e.ParticleCount(), 8);
    // Together with the first frame this makes 31 frames, about 0.52 seconds, which is past the
    // 0.2 of emission plus the 0.25 that the last particle could live.
    for (int i = 0; i < 30; ++i) runtime.Frame(kFrame);
    EXPECT_FALSE(e.IsPlaying());
}

TEST_F(Particles, AnInactiveNodeFreezesTheEffect) {
    ParticleEffect& e = MakeEffect();
    e.bursts = {{0.0f, 8}};
    e.Play();
    runtime.Frame(kFrame);
    e.Node().SetActive(false);
    // A full second is twice the lifetime of 0.5 set by MakeEffect, so the particles survive only
    // because they do not age while the node is off.
    for (int i = 0; i < 60; ++i) runtime.Frame(kFrame);
    EXPECT_EQ(e.ParticleCount(), 8);
}

TEST_F(Particles, GravityAndSpeedMoveThemInWorldSpace) {
    ParticleEffect& e = MakeEffect();
    e.Node().SetPosition({10, 0, 0});
    e.bursts = {{0.0f, 1}};
    e.speed = {0.0f, 0.0f};
    e.gravity = {0, -10, 0};
    e.lifetime = {5, 5};
    e.Play();
    e.Simulate(kFrame);
    ASSERT_EQ(e.ParticleCount(), 1);
    // One frame of this gravity would already move a particle by more than the tolerance, so a
    // particle is not advanced in the step that emits it.
    EXPECT_TRUE(Vec3::Approximately(e.Particles()[0].position, {10, 0, 0}, 1e-4f));
    Run(e, 1.0f);
    const Particle& p = e.Particles()[0];
    EXPECT_NEAR(p.velocity.y, -10.0f, 0.2f);
    // Falling for 1 second at 10 per second squared covers about 5 units; -4 leaves room for the
    // stepping.
    EXPECT_LT(p.position.y, -4.0f);
    EXPECT_NEAR(p.position.x, 10.0f, 1e-4f);
}

TEST_F(Particles, AConeEmitsWithinItsAngleOfTheNodesUp) {
    ParticleEffect& e = MakeEffect();
    e.bursts = {{0.0f, 200}};
    // Matches the burst, so that none of the 200 directions is cut off by the cap.
    e.maxParticles = 200;
    e.coneAngle = 20.0f;
    e.speed = {1, 1};
    e.lifetime = {5, 5};
    e.Play();
    e.Simulate(1e-4f);
    ASSERT_EQ(e.ParticleCount(), 200);
    for (const Particle& p : e.Particles()) {
        EXPECT_GE(Vec3::Angle(p.velocity, Vec3::Up()), 0.0f);
        EXPECT_LE(Vec3::Angle(p.velocity, Vec3::Up()), 20.01f);
    }
}

TEST_F(Particles, ColourAndSizeOverLifeBlendTheirEvenlySpacedKeys) {
    ParticleEffect& e = MakeEffect();
    EXPECT_EQ(e.ColorOverLife(0.3f), Rgba::White());
    EXPECT_FLOAT_EQ(e.SizeOverLife(0.3f), 1.0f);
    e.colorOverLife = {Rgba::White(), Rgba{1, 0, 0, 0}};
    // Three keys sit at 0, 0.5 and 1. At 0.25 the size is halfway from 0 to 2, which is 1, and at
    // 0.5 it is 2. Past the end, as with 7, the last key holds.
    e.sizeOverLife = {0.0f, 2.0f, 1.0f};
    Rgba mid = e.ColorOverLife(0.5f);
    EXPECT_FLOAT_EQ(mid.g, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
    EXPECT_FLOAT_EQ(e.SizeOverLife(0.25f), 1.0f);
    EXPECT_FLOAT_EQ(e.SizeOverLife(0.5f), 2.0f);
    EXPECT_FLOAT_EQ(e.SizeOverLife(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(e.SizeOverLife(7.0f), 1.0f);
}

TEST_F(Particles, TheSameSeedRepeatsTheSamePattern) {
    // Each call builds a new node and effect, so a pattern can depend only on the seed and not on
    // what an earlier call emitted. The sphere shape spreads the starting points, which makes the
    // seed visible in the positions.
    auto positions = [this](int seed) {
        // The seed is read when the component is created, so it is set before the node wakes.
        SceneNode& node = runtime.GetScene().CreateNode("Seeded");
        node.SetActive(false);
        ParticleEffect& f = node.AddComponent<ParticleEffect>();
        f.seed = seed;
        f.shape = EmitShape::Sphere;
        f.radius = 2.0f;
        f.bursts = {{0.0f, 5}};
        f.playOnStart = false;
        node.SetActive(true);
        f.Play();
        f.Simulate(kFrame);
        std::vector<Vec3> out;
        for (const Particle& p : f.Particles()) out.push_back(p.position);
        return out;
    };
    EXPECT_EQ(positions(7), positions(7));
    EXPECT_NE(positions(7), positions(8));
}

}  // namespace
