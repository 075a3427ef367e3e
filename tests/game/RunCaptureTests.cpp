// The player's touches kept for a best run: stamped with the frame of the room's clock they fell on,
// presses the UI took left out, and a press and its release never on one replayed frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/BestRunData.h"
#include "ghost/RunCapture.h"
#include "platform/input/Input.h"
#include "support/CaseNames.h"

namespace {

using OrvekGames::Data::BestRunData;
using OrvekGames::Ghost::RunCapture;

constexpr double kFrame = 1.0 / 60.0;

// One frame of the live game: what the finger did, whether the UI took the press, the room's clock
// after the frame (in replayed frames).
struct LiveFrame {
    char finger;  // 'd' down, 'm' move, 'u' up, '-' nothing
    bool claimed;
    double clockFrames;
};

struct CaptureCase {
    const char* name;
    std::vector<LiveFrame> frames;
    std::vector<std::pair<int32_t, int32_t>> kept;  // frame and kind of each touch kept
};

class RunCaptureTest : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(RunCaptureTest, KeepsTheTouchesAReplayNeeds) {
    Engine::Input input;
    RunCapture capture;
    capture.Start({1080.0f, 1920.0f}, {540.0f, 560.0f}, kFrame);
    float x = 500.0f;
    for (const LiveFrame& frame : GetParam().frames) {
        x += 20.0f;
        if (frame.finger == 'd') input.QueuePointerDown({x, 900.0f});
        if (frame.finger == 'm') input.QueuePointerMove({x, 900.0f});
        if (frame.finger == 'u') input.QueuePointerUp({x, 900.0f});
        input.BeginFrame();
        if (frame.claimed) input.ClaimPointer();
        capture.CaptureFrame(input, static_cast<float>(frame.clockFrames * kFrame));
    }
    std::vector<std::pair<int32_t, int32_t>> kept;
    for (const BestRunData::Touch& touch : capture.Run().touches) kept.emplace_back(touch.frame, touch.kind);
    EXPECT_EQ(kept, GetParam().kept);
    EXPECT_TRUE(capture.Complete());
}

constexpr int32_t D = BestRunData::kDown, M = BestRunData::kMove, U = BestRunData::kUp;

INSTANTIATE_TEST_SUITE_P(
    Touches, RunCaptureTest,
    ::testing::Values(
        CaptureCase{"ADragAtSixtyFramesASecond", {{'d', false, 5}, {'m', false, 6}, {'m', false, 7}, {'u', false, 8}}, {{5, D}, {6, M}, {7, M}, {8, U}}},
        CaptureCase{"AFastScreenPutsThePressAndReleaseOnOneFrame", {{'d', false, 5}, {'u', false, 5.4}}, {{5, D}, {6, U}}},
        CaptureCase{"AFastScreenKeepsTheLastMoveOfAFrame", {{'d', false, 5}, {'m', false, 6}, {'m', false, 6.3}, {'u', false, 7}}, {{5, D}, {6, M}, {7, U}}},
        CaptureCase{"APressTheUiTookIsLeftOut", {{'d', true, 5}, {'m', true, 6}, {'u', true, 7}, {'d', false, 9}, {'u', false, 10}}, {{9, D}, {10, U}}},
        CaptureCase{"APausedClockAddsNoFrames", {{'d', false, 5}, {'-', false, 5}, {'-', false, 5}, {'u', false, 5}, {'d', false, 5}}, {{5, D}, {6, U}, {7, D}}},
        CaptureCase{"TheFramePlayWasReleasedOnIsNotThePlayers", {{'d', false, 1}, {'u', false, 2}}, {{2, D}, {3, U}}}),
    TestSupport::ByName());

TEST(RunCaptureStop, NothingIsKeptOnceTheRoomHasEnded) {
    Engine::Input input;
    RunCapture capture;
    capture.Start({1080.0f, 1920.0f}, {540.0f, 560.0f}, kFrame);
    capture.Stop();
    input.QueuePointerDown({600.0f, 900.0f});
    input.BeginFrame();
    capture.CaptureFrame(input, static_cast<float>(9 * kFrame));
    EXPECT_TRUE(capture.Run().touches.empty());
}

}  // namespace
