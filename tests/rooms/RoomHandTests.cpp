// Every room's recorded solution as a hand plays it: drags held and spaced as a thumb makes them,
// no shot that only the re-arm timer fires, and a win that survives a thumb's noise often enough, so
// a change that makes a room brittle fails here.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "HandNoise.h"
#include "HandTrial.h"
#include "RoomRunner.h"
#include "config/GameConfig.h"
#include "platform/core/Runtime.h"
#include "platform/input/InputScript.h"
#include "platform/reflect/Resources.h"

namespace {

using Engine::InputScript;

constexpr int64_t kRestFrames = 10;  // a press comes at least this long after the last release
constexpr int64_t kShortestHold = 4;
constexpr int64_t kLongestHold = 15;
constexpr int kGateTrials = 24;
constexpr double kGateFloor = 0.35;  // below this share of shaken replays won, a room is brittle
constexpr uint32_t kGateSeed = 1;

std::string RoomPath(int room) {
    char path[32];
    std::snprintf(path, sizeof path, "Levels/Room_%02d", room);
    return path;
}

InputScript LoadSolution(int room) {
    char path[64];
    std::snprintf(path, sizeof path, "/Solutions/Room_%02d.json", room);
    InputScript script;
    std::string error;
    EXPECT_TRUE(InputScript::Load(JELLY_ASSETS_DIR + std::string(path), script, error)) << error;
    return script;
}

int RoomCount() {
    Engine::RuntimeOptions options;
    options.assetsRoot = JELLY_ASSETS_DIR;
    Engine::Runtime runtime(options);
    std::string error;
    auto config = runtime.GetResources().Load<OrvekGames::GameConfig>("Configs/GameConfig", &error);
    return config ? config->GetMaxLevels() : 0;
}

class RoomByHand : public ::testing::TestWithParam<int> {};

TEST_P(RoomByHand, TheSolutionsDragsAreHeldAndSpacedAsAThumbMakesThem) {
    const InputScript script = LoadSolution(GetParam());
    const auto drags = Solver::FindDrags(script);
    ASSERT_FALSE(drags.empty());
    int64_t lastRelease = -1;
    for (size_t d = 0; d < drags.size(); ++d) {
        const int64_t press = script.events[drags[d].press].frame;
        const int64_t release = script.events[drags[d].release].frame;
        EXPECT_GE(release - press, kShortestHold) << "drag " << d + 1;
        EXPECT_LE(release - press, kLongestHold) << "drag " << d + 1;
        if (lastRelease >= 0) {
            EXPECT_GE(press - lastRelease, kRestFrames) << "drag " << d + 1;
        }
        lastRelease = release;
    }
}

TEST_P(RoomByHand, TheSolutionWinsWithOneShotADragAndAHandWinsItToo) {
    const int room = GetParam();
    const InputScript script = LoadSolution(room);
    Solver::RoomRunner runner(JELLY_ASSETS_DIR, RoomPath(room), 1);
    Solver::HandNoise noise;
    ASSERT_TRUE(Solver::HandNoise::Level("hand", noise));
    Solver::HandFigures figures;
    std::string error;
    ASSERT_TRUE(Solver::HandTrial(runner, script, noise, kGateSeed).Measure(kGateTrials, 0, figures, error)) << error;
    EXPECT_EQ(figures.solutionWon, 1);
    EXPECT_EQ(figures.solutionStars, figures.maxStars);
    EXPECT_EQ(figures.solutionExtraShots, 0) << "the win leans on the re-arm timer's second shot";
    EXPECT_GE(figures.WinRate(), kGateFloor) << figures.wins << " of " << figures.trials << " shaken replays won";
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomByHand, ::testing::Range(1, RoomCount() + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Room" + std::to_string(info.param); });

}  // namespace
