// The primary pointer's edges and hold, the frame a queued event lands in, the UI claim, text and keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/LogCapture.h"
#include "platform/input/Input.h"

namespace Engine {
namespace {

// Down and up are edges that last one frame, while held is the state after the frame's events. A
// quick tap therefore has both edges and is not held.
struct PointerState {
    bool down, up, held;
    Vec2 position;
};

// Positions are compared exactly. A failure is reported at a line in here, so look at the values
// to tell which call it came from.
void ExpectState(const Input& input, PointerState want) {
    EXPECT_EQ(input.PointerWentDown(), want.down);
    EXPECT_EQ(input.PointerWentUp(), want.up);
    EXPECT_EQ(input.PointerHeld(), want.held);
    EXPECT_EQ(input.PointerPosition(), want.position);
}

TEST(Input, StartsIdle) {
    Input input;
    input.BeginFrame();
    ExpectState(input, {false, false, false, {0, 0}});
    EXPECT_FALSE(input.PointerClaimed());
    EXPECT_TRUE(input.FramePointerEvents().empty());
}

TEST(Input, APressGoesDownIsHeldWhileMovingAndComesUp) {
    Input input;
    input.QueuePointerDown({100, 200});
    input.BeginFrame();
    ExpectState(input, {true, false, true, {100, 200}});

    input.QueuePointerMove({110, 205});
    // Two moves in one frame collapse into the last position, while the press position stays where
    // the pointer went down.
    input.QueuePointerMove({120, 210});
    input.BeginFrame();
    ExpectState(input, {false, false, true, {120, 210}});
    EXPECT_EQ(input.PointerPressPosition(), (Vec2{100, 200}));

    input.BeginFrame();  // no events: still held, edges gone
    ExpectState(input, {false, false, true, {120, 210}});

    // The up carries a position of its own, which becomes the pointer's position. Held is already
    // false in the frame that shows the up edge.
    input.QueuePointerUp({125, 212});
    input.BeginFrame();
    ExpectState(input, {false, true, false, {125, 212}});

    input.BeginFrame();  // the position stays where the pointer was lifted
    ExpectState(input, {false, false, false, {125, 212}});
}

TEST(Input, PositionsPassThroughWithTheirBottomLeftOrigin) {
    // The pump has already flipped y; Input must not flip it again or clamp it to some screen.
    Input input;
    input.QueuePointerDown({0, 0});
    input.BeginFrame();
    EXPECT_EQ(input.PointerPosition(), (Vec2{0, 0}));
    input.QueuePointerMove({539.5f, 959.25f});
    input.BeginFrame();
    EXPECT_EQ(input.PointerPosition(), (Vec2{539.5f, 959.25f}));
    // Outside the screen on both axes: a drag may leave the window and must keep its real
    // coordinates.
    input.QueuePointerMove({-3, 2000});
    input.BeginFrame();
    EXPECT_EQ(input.PointerPosition(), (Vec2{-3, 2000}));
}

TEST(Input, APressAndReleaseInsideOneFrameShowBothEdges) {
    Input input;
    input.QueuePointerDown({10, 10});
    input.QueuePointerMove({30, 10});
    input.QueuePointerUp({40, 10});
    input.BeginFrame();
    // The position comes from the up at (40, 10) and the press position from the down at (10, 10),
    // so the distance travelled can still be worked out although held was never seen as true.
    ExpectState(input, {true, true, false, {40, 10}});
    EXPECT_EQ(input.PointerPressPosition(), (Vec2{10, 10}));
    input.BeginFrame();
    ExpectState(input, {false, false, false, {40, 10}});
}

TEST(Input, EverythingAfterAReleaseWaitsForTheNextFrame) {
    Input input;
    // A frame stops taking pointer events after an up. The first frame takes the tap at 10 to 11.
    // The second takes the move to 50 and the tap at 60 to 61, whose down replaces the moved
    // position. The third takes the down at 70, which has no up and stays held.
    input.QueuePointerDown({10, 10});
    input.QueuePointerUp({11, 10});
    input.QueuePointerMove({50, 50});
    input.QueuePointerDown({60, 60});
    input.QueuePointerUp({61, 60});
    input.QueuePointerDown({70, 70});

    input.BeginFrame();
    ExpectState(input, {true, true, false, {11, 10}});
    input.BeginFrame();  // the second tap, kept whole
    ExpectState(input, {true, true, false, {61, 60}});
    EXPECT_EQ(input.PointerPressPosition(), (Vec2{60, 60}));
    input.BeginFrame();
    ExpectState(input, {true, false, true, {70, 70}});
}

TEST(Input, EventsQueuedDuringAFrameChangeNothingUntilTheNextBeginFrame) {
    Input input;
    input.BeginFrame();
    input.QueuePointerDown({5, 5});
    // Code that reads the input twice within a frame gets the same answer, even when events arrive
    // in between.
    ExpectState(input, {false, false, false, {0, 0}});
    input.BeginFrame();
    ExpectState(input, {true, false, true, {5, 5}});
}

TEST(Input, ADownWhileHeldIsAMoveAndAnUpWhileNotHeldIsIgnored) {
    Input input;
    input.QueuePointerUp({1, 1});
    input.BeginFrame();
    // The ignored up does not move the pointer to (1, 1) either, and it is left out of the frame's
    // events.
    ExpectState(input, {false, false, false, {0, 0}});
    EXPECT_TRUE(input.FramePointerEvents().empty());

    input.QueuePointerDown({10, 10});
    input.BeginFrame();
    // Taken as a move, so there is no second down edge and the press position remains (10, 10).
    // The event list shows the converted type, so readers of the list and of the edges agree.
    input.QueuePointerDown({20, 20});
    input.BeginFrame();
    ExpectState(input, {false, false, true, {20, 20}});
    EXPECT_EQ(input.PointerPressPosition(), (Vec2{10, 10}));
    ASSERT_EQ(input.FramePointerEvents().size(), 1u);
    EXPECT_EQ(input.FramePointerEvents()[0].type, PointerEvent::Type::Move);
}

TEST(Input, FrameEventsListWhatWasAppliedInOrder) {
    Input input;
    input.QueuePointerDown({1, 2});
    input.QueuePointerMove({3, 4});
    input.QueuePointerUp({5, 6});
    // Comes after the up, so it waits and the list holds three events.
    input.QueuePointerDown({7, 8});  // next frame
    input.BeginFrame();
    const auto& events = input.FramePointerEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, PointerEvent::Type::Down);
    EXPECT_EQ(events[1].type, PointerEvent::Type::Move);
    EXPECT_EQ(events[2].type, PointerEvent::Type::Up);
    EXPECT_EQ(events[2].position, (Vec2{5, 6}));
}

TEST(Input, AClaimLastsThroughThePressAndEndsAtTheNextPress) {
    Input input;
    input.QueuePointerDown({10, 10});
    input.BeginFrame();
    // Claimed after BeginFrame, because applying a down clears the claim; a claim made before it
    // would be lost.
    input.ClaimPointer();  // a button under the finger took it
    EXPECT_TRUE(input.PointerClaimed());

    input.QueuePointerMove({80, 10});
    input.BeginFrame();
    EXPECT_TRUE(input.PointerClaimed());
    input.QueuePointerUp({80, 10});
    input.BeginFrame();
    EXPECT_TRUE(input.PointerClaimed()) << "the release of a claimed press is claimed too";
    // The claim outlasts the release and idle frames. What ends it is the next down, not the up.
    input.BeginFrame();
    EXPECT_TRUE(input.PointerClaimed());

    input.QueuePointerDown({200, 300});
    input.BeginFrame();
    EXPECT_FALSE(input.PointerClaimed()) << "a new press starts unclaimed";
}

TEST(Input, TextAndKeysBelongToOneFrame) {
    Input input;
    input.QueueText("Jo");
    // Text queued in several pieces is joined in order, and the multi-byte character passes
    // through unchanged.
    input.QueueText("é!");
    input.QueueKey(Input::kKeyBackspace);
    input.QueueKey(Input::kKeyEnter);
    input.BeginFrame();
    EXPECT_EQ(input.TextThisFrame(), "Joé!");
    EXPECT_EQ(input.KeysThisFrame(), (std::vector<int>{Input::kKeyBackspace, Input::kKeyEnter}));
    EXPECT_TRUE(input.KeyPressed(Input::kKeyEnter));
    EXPECT_FALSE(input.KeyPressed(Input::kKeyEscape));

    // An empty frame clears text and keys, so a key counts as pressed for one frame and does not
    // repeat.
    input.BeginFrame();
    EXPECT_TRUE(input.TextThisFrame().empty());
    EXPECT_TRUE(input.KeysThisFrame().empty());
    EXPECT_FALSE(input.KeyPressed(Input::kKeyEnter));
}

TEST(Input, TextAndKeysAreNotHeldBackByAPointerRelease) {
    Input input;
    input.QueuePointerDown({1, 1});
    input.QueuePointerUp({1, 1});
    // This down has to wait for the next frame, but the key queued after it does not: the limit
    // after a release applies to pointer events.
    input.QueuePointerDown({2, 2});
    input.QueueKey(Input::kKeyEscape);
    input.BeginFrame();
    EXPECT_TRUE(input.KeyPressed(Input::kKeyEscape));
}

TEST(Input, ResetDropsQueuedEventsAndTheHeldPointer) {
    Input input;
    input.QueuePointerDown({1, 1});
    input.BeginFrame();
    // At the reset one press has been applied, and a move and some text are still queued. Both
    // kinds of state have to go, or the next BeginFrame would bring the old events back.
    input.QueuePointerMove({9, 9});
    input.QueueText("x");
    input.Reset();
    input.BeginFrame();
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_FALSE(input.PointerWentUp()) << "a reset press ends without a release";
    EXPECT_TRUE(input.TextThisFrame().empty());
    EXPECT_TRUE(input.FramePointerEvents().empty());
}

TEST(Input, LoggingWritesEachAppliedEventAndEveryHeldFrame) {
    LogCapture log;
    // The switch is static and so shared by Input objects across tests, which is why it is turned
    // off again below.
    Input::SetLogEvents(true);
    Input input;
    input.QueuePointerDown({10, 20});
    input.BeginFrame();
    input.BeginFrame();
    input.QueuePointerUp({10, 20});
    input.BeginFrame();
    Input::SetLogEvents(false);
    // Queued with logging off, so this press must add no line.
    input.QueuePointerDown({1, 1});
    input.BeginFrame();

    std::vector<std::string> lines;
    for (const LogLine& line : log.Lines()) lines.push_back(line.text);
    // The first frame writes two lines, the down and then the held state. The second has no events
    // and writes held alone. The third writes just the up, since nothing is held after it.
    EXPECT_EQ(lines, (std::vector<std::string>{"input: down 10.0 20.0", "input: held 10.0 20.0",
                                               "input: held 10.0 20.0", "input: up 10.0 20.0"}));
}

}  // namespace
}  // namespace Engine
