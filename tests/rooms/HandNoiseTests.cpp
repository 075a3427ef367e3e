// A thumb's noise on a recorded solution: each drag turned about its own press point and moved in
// time on its own, the drags kept in order and apart, the start tap left alone, the same noise for
// the same seed.

#include <gtest/gtest.h>

#include <cmath>

#include "HandNoise.h"
#include "platform/input/InputScript.h"

namespace {

using Engine::InputScript;
using Engine::InputScriptEvent;
using Engine::Vec2;
using Solver::HandNoise;

/// A start tap, then three drags of five frames each, the second pressed only two frames after the
/// first's release, so timing noise would make them overlap if nothing kept them apart.
InputScript ThreeDrags() {
    InputScript script;
    script.Add({30, InputScriptEvent::Type::Down, {540, 560}, {}, 0});
    script.Add({31, InputScriptEvent::Type::Up, {540, 560}, {}, 0});
    script.AddDrag(50, {540, 1100}, {1, 0}, 150, 4);
    script.AddDrag(57, {540, 1100}, {0, 1}, 150, 4);
    script.AddDrag(90, {540, 1100}, {-1, 1}, 150, 4, 6);
    return script;
}

float DegreesOf(Vec2 v) { return std::atan2(v.y, v.x) * 180.0f / 3.14159265f; }

TEST(HandNoise, FindsEveryDragAfterTheStartTap) {
    const InputScript script = ThreeDrags();
    const auto drags = Solver::FindDrags(script);
    ASSERT_EQ(drags.size(), 3u);
    EXPECT_EQ(script.events[drags[0].press].frame, 50);
    EXPECT_EQ(script.events[drags[0].release].frame, 55);
    EXPECT_EQ(script.events[drags[2].release].frame, 101);
}

TEST(HandNoise, WithoutNoiseTheScriptIsUnchanged) {
    const InputScript script = ThreeDrags();
    Engine::Random random(4);
    EXPECT_EQ(Solver::Shake(script, {"none", 0.0f, 0}, random).events, script.events);
}

struct LevelCase {
    const char* level;
    float aim;
    int timing;
};

class HandLevels : public ::testing::TestWithParam<LevelCase> {};

// Under every level and many seeds: the start tap stays, drags keep their order with a frame between
// them, each keeps a frame to move in before its release, moves only as far as the level allows, and
// every point of a drag turns by one angle about its own press point.
TEST_P(HandLevels, DragsStayApartInOrderAndTurnAboutTheirPress) {
    const LevelCase c = GetParam();
    HandNoise noise;
    ASSERT_TRUE(HandNoise::Level(c.level, noise));
    EXPECT_EQ(noise.aimSpread, c.aim);
    EXPECT_EQ(noise.timing, c.timing);
    const InputScript script = ThreeDrags();
    const auto recorded = Solver::FindDrags(script);
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        Engine::Random random(seed);
        const InputScript shaken = Solver::Shake(script, noise, random);
        ASSERT_EQ(shaken.events.size(), script.events.size());
        EXPECT_EQ(shaken.events[0], script.events[0]);
        EXPECT_EQ(shaken.events[1], script.events[1]);
        const auto drags = Solver::FindDrags(shaken);
        ASSERT_EQ(drags.size(), 3u) << "seed " << seed;
        int64_t lastRelease = 31;
        for (size_t d = 0; d < drags.size(); ++d) {
            const InputScriptEvent& press = shaken.events[drags[d].press];
            const InputScriptEvent& release = shaken.events[drags[d].release];
            EXPECT_GT(press.frame, lastRelease) << "seed " << seed << " drag " << d;
            EXPECT_GE(release.frame, press.frame + 2) << "seed " << seed << " drag " << d;
            EXPECT_GE(shaken.events[drags[d].press + 1].frame, press.frame + 1);
            EXPECT_LT(shaken.events[drags[d].release - 1].frame, release.frame);
            lastRelease = release.frame;
            const InputScriptEvent& was = script.events[recorded[d].press];
            EXPECT_EQ(press.position, was.position);
            const float turn = DegreesOf(release.position - press.position) -
                               DegreesOf(script.events[recorded[d].release].position - was.position);
            const float wrapped = std::remainder(turn, 360.0f);
            EXPECT_LE(std::fabs(wrapped), 6.0f * c.aim + 1e-3f) << "seed " << seed << " drag " << d;
            if (c.timing == 0) {
                EXPECT_EQ(press.frame, was.frame);
            }
            for (size_t k = drags[d].press + 1; k <= drags[d].release; ++k) {
                const float each = DegreesOf(shaken.events[k].position - press.position) -
                                   DegreesOf(script.events[recorded[d].press + (k - drags[d].press)].position - was.position);
                EXPECT_NEAR(std::remainder(each, 360.0f), wrapped, 1e-2f);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, HandLevels,
                         ::testing::Values(LevelCase{"steady", 1.0f, 0}, LevelCase{"hand", 2.0f, 3},
                                           LevelCase{"shaky", 3.0f, 0}, LevelCase{"late", 0.0f, 4}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.level); });

TEST(HandNoise, AnUnknownLevelIsRefused) {
    HandNoise noise;
    EXPECT_FALSE(HandNoise::Level("wobbly", noise));
}

// Shaking one drag alone leaves the others as recorded, and gives that drag the very noise it gets
// when all are shaken with the same seed (as long as nothing pushes it).
TEST(HandNoise, OneDragAloneGetsTheSameNoiseAsInAFullShake) {
    const InputScript script = ThreeDrags();
    HandNoise noise;
    HandNoise::Level("steady", noise);
    Engine::Random all(9), one(9);
    const InputScript everyDrag = Solver::Shake(script, noise, all);
    const InputScript lastOnly = Solver::Shake(script, noise, one, 2);
    const auto drags = Solver::FindDrags(script);
    for (size_t k = 0; k < drags[2].press; ++k) EXPECT_EQ(lastOnly.events[k], script.events[k]);
    for (size_t k = drags[2].press; k <= drags[2].release; ++k) EXPECT_EQ(lastOnly.events[k], everyDrag.events[k]);
}

TEST(HandNoise, TheSameSeedShakesTheSameWay) {
    const InputScript script = ThreeDrags();
    HandNoise noise;
    Engine::Random a(5), b(5), c(6);
    const InputScript first = Solver::Shake(script, noise, a);
    EXPECT_EQ(Solver::Shake(script, noise, b).events, first.events);
    EXPECT_NE(Solver::Shake(script, noise, c).events, first.events);
}

}  // namespace
