// Input scripts: reading and writing the file, errors that point at the bad field, drag shorthand, and a
// recorded run replaying to the same frames.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplayer.h"
#include "platform/input/InputScript.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Type = InputScriptEvent::Type;

// Uses EXPECT because the ASSERT macros need a function returning void. After a failed parse the
// test carries on with the script as it stands, and the parser's message is in the output.
InputScript ParseOk(const std::string& json) {
    InputScript script;
    std::string error;
    EXPECT_TRUE(InputScript::Parse(json, "test.json", script, error)) << error;
    return script;
}

TEST(InputScript, ReadsPointerTextAndKeyEventsInFrameOrder) {
    // The file lists frame 12 before frame 10, so the reader has to sort. Events on the same frame
    // must keep their file order: on 12 the move stays before the text, and on 21 the named key
    // stays before key 7.
    InputScript script = ParseOk(R"({"version":1,"frameTime":0.02,"events":[
        {"frame":12,"type":"move","x":200,"y":330},
        {"frame":10,"type":"down","x":270,"y":300.5},
        {"frame":20,"type":"up","x":200,"y":330},
        {"frame":12,"type":"text","text":"Bob"},
        {"frame":21,"type":"key","key":"enter"},
        {"frame":21,"type":"key","key":7}]})");
    EXPECT_DOUBLE_EQ(script.frameTime, 0.02);
    // Each entry is frame, type, position, text and key, and the fields a type does not use stay
    // at their defaults. 300.5 has an exact float form, so plain equality works here.
    const std::vector<InputScriptEvent> want = {
        {10, Type::Down, {270, 300.5f}, {}, 0}, {12, Type::Move, {200, 330}, {}, 0}, {12, Type::Text, {}, "Bob", 0}, {20, Type::Up, {200, 330}, {}, 0}, {21, Type::Key, {}, {}, Input::kKeyEnter}, {21, Type::Key, {}, {}, 7}};
    EXPECT_EQ(script.events, want);
    EXPECT_EQ(script.LastFrame(), 21);
}

TEST(InputScript, FrameTimeDefaultsToSixtyFramesASecond) {
    InputScript script = ParseOk(R"({"version":1,"events":[]})");
    EXPECT_DOUBLE_EQ(script.frameTime, 1.0 / 60.0);
    // With no events the last frame is -1 and not 0, because 0 is a valid frame that an event can
    // sit on.
    EXPECT_EQ(script.LastFrame(), -1);
}

struct BadScript {
    const char* name;
    const char* json;
    const char* error;  // the whole message
};

// Each case changes one thing in an otherwise small script, so the message can be compared in full
// and a change of wording or field path shows up here.
class InputScriptError : public ::testing::TestWithParam<BadScript> {};

TEST_P(InputScriptError, NamesTheFileTheEventAndTheField) {
    InputScript script;
    // 0.5 is neither the default nor a value from the cases, so finding it afterwards shows that
    // Parse did not write to the script before it failed.
    script.frameTime = 0.5;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(GetParam().json, "replays/shot.json", script, error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_DOUBLE_EQ(script.frameTime, 0.5) << "a failed read leaves the script as it was";
}

// Messages run file, field path, then what was expected, with events counted from 0. Unknown
// fields are errors, so a misspelt name is not silently ignored; in UnknownTopField it is reported
// ahead of the missing events array. The huge numbers check that range is tested before narrowing:
// 2147483648 is one past a 32-bit int, and a hold of 4294967296 would wrap to 0 and look valid.
// DragEndingPastTheLastFrame has fields that are each in range, but 5183990 + 5 + 5 + 1 is
// 5184001, one frame too late.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptError,
    ::testing::Values(
        BadScript{"NotJson", R"({"version":1,)", "replays/shot.json: not valid JSON at line 1, column 14: syntax error while parsing object key - unexpected end of input; expected string literal"},
        BadScript{"NotAnObject", R"([1,2])",
                  "replays/shot.json: expected an object with version, frameTime and events"},
        BadScript{"WrongVersion", R"({"version":2,"events":[]})", "replays/shot.json: version: expected 1"},
        BadScript{"NoVersion", R"({"events":[]})", "replays/shot.json: version: expected 1"},
        BadScript{"ZeroFrameTime", R"({"version":1,"frameTime":0,"events":[]})",
                  "replays/shot.json: frameTime: expected a number of seconds more than 0"},
        BadScript{"ScreenNotAPair", R"({"version":1,"screen":[1080],"events":[]})",
                  "replays/shot.json: screen: expected [width, height] in pixels, both more than 0 and at most 65536"},
        BadScript{"ScreenZeroWide", R"({"version":1,"screen":[0,1920],"events":[]})",
                  "replays/shot.json: screen: expected [width, height] in pixels, both more than 0 and at most 65536"},
        BadScript{"ScreenPastAFloat", R"({"version":1,"screen":[1080,1.4e100],"events":[]})",
                  "replays/shot.json: screen: expected [width, height] in pixels, both more than 0 and at most 65536"},
        BadScript{"UnknownTopField", R"({"version":1,"event":[]})", "replays/shot.json: event: unknown field"},
        BadScript{"NoEvents", R"({"version":1})", "replays/shot.json: events: expected an array"},
        BadScript{"EventNotObject", R"({"version":1,"events":[{"frame":0,"type":"up","x":1,"y":1},3]})",
                  "replays/shot.json: events[1]: expected an object"},
        BadScript{"MissingFrame", R"({"version":1,"events":[{"type":"down","x":1,"y":1}]})",
                  "replays/shot.json: events[0].frame: missing"},
        BadScript{"NegativeFrame", R"({"version":1,"events":[{"frame":-1,"type":"down","x":1,"y":1}]})",
                  "replays/shot.json: events[0].frame: expected a whole number from 0 to 5184000"},
        BadScript{"FramePastInt32", R"({"version":1,"events":[{"frame":2147483648,"type":"down","x":1,"y":1}]})",
                  "replays/shot.json: events[0].frame: expected a whole number from 0 to 5184000"},
        BadScript{"LargestFrame", R"({"version":1,"events":[{"frame":9223372036854775807,"type":"down","x":1,"y":1}]})",
                  "replays/shot.json: events[0].frame: expected a whole number from 0 to 5184000"},
        BadScript{"FramePastADay", R"({"version":1,"events":[{"frame":5184001,"type":"key","key":"enter"}]})",
                  "replays/shot.json: events[0].frame: expected a whole number from 0 to 5184000"},
        BadScript{"FractionalFrame", R"({"version":1,"events":[{"frame":1.5,"type":"down","x":1,"y":1}]})",
                  "replays/shot.json: events[0].frame: expected a whole number from 0 to 5184000"},
        BadScript{"UnknownType", R"({"version":1,"events":[{"frame":1,"type":"tap","x":1,"y":1}]})",
                  "replays/shot.json: events[0].type: expected down, move, up, drag, text or key, not \"tap\""},
        BadScript{"XNotANumber", R"({"version":1,"events":[{"frame":1,"type":"move","x":"1","y":1}]})",
                  "replays/shot.json: events[0].x: expected a number"},
        BadScript{"MissingY", R"({"version":1,"events":[{"frame":1,"type":"move","x":1}]})",
                  "replays/shot.json: events[0].y: missing"},
        BadScript{"MisspeltField", R"({"version":1,"events":[{"frame":1,"type":"up","x":1,"y":1,"z":0}]})",
                  "replays/shot.json: events[0].z: unknown field"},
        BadScript{"TextNotString", R"({"version":1,"events":[{"frame":1,"type":"text","text":5}]})",
                  "replays/shot.json: events[0].text: expected a string"},
        BadScript{"UnknownKey", R"({"version":1,"events":[{"frame":1,"type":"key","key":"space"}]})",
                  "replays/shot.json: events[0].key: expected \"enter\", \"backspace\", \"escape\" or a key "
                  "number"},
        BadScript{"DragZeroDirection",
                  R"({"version":1,"events":[{"frame":1,"type":"drag","x":1,"y":1,"dir":[0,0],"length":5,
                      "frames":2}]})",
                  "replays/shot.json: events[0].dir: must not be [0, 0]"},
        BadScript{"DragDirectionShape",
                  R"({"version":1,"events":[{"frame":1,"type":"drag","x":1,"y":1,"dir":[1],"length":5,
                      "frames":2}]})",
                  "replays/shot.json: events[0].dir: expected two numbers [x, y]"},
        BadScript{"DragNoLength",
                  R"({"version":1,"events":[{"frame":1,"type":"drag","x":1,"y":1,"dir":[1,0],"frames":2}]})",
                  "replays/shot.json: events[0].length: missing"},
        BadScript{"DragNegativeLength",
                  R"({"version":1,"events":[{"frame":1,"type":"drag","x":1,"y":1,"dir":[1,0],"length":-4,
                      "frames":2}]})",
                  "replays/shot.json: events[0].length: must be more than 0"},
        BadScript{"DragZeroFrames",
                  R"({"version":1,"events":[{"frame":1,"type":"drag","x":1,"y":1,"dir":[1,0],"length":4,
                      "frames":0}]})",
                  "replays/shot.json: events[0].frames: expected a whole number from 1 to 600"},
        BadScript{"DragManySteps",
                  R"({"version":1,"events":[{"frame":1,"type":"drag","x":1,"y":1,"dir":[1,0],"length":4,
                      "frames":100000000}]})",
                  "replays/shot.json: events[0].frames: expected a whole number from 1 to 600"},
        BadScript{"DragEndingPastTheLastFrame",
                  R"({"version":1,"events":[{"frame":5183990,"type":"drag","x":1,"y":1,"dir":[1,0],"length":4,
                      "frames":5,"hold":5}]})",
                  "replays/shot.json: events[0].hold: the drag would end after frame 5184000"},
        BadScript{"DragHoldPastInt32",
                  R"({"version":1,"events":[{"frame":1,"type":"drag","x":1,"y":1,"dir":[1,0],"length":4,
                      "frames":1,"hold":4294967296}]})",
                  "replays/shot.json: events[0].hold: expected a whole number from 0 to 5184000"},
        BadScript{"DragNegativeHold",
                  R"({"version":1,"events":[{"frame":1,"type":"drag","x":1,"y":1,"dir":[1,0],"length":4,
                      "frames":1,"hold":-1}]})",
                  "replays/shot.json: events[0].hold: expected a whole number from 0 to 5184000"}),
    [](const auto& param) { return std::string(param.param.name); });

// The accepted side of the frame limit, which is one day at 60 frames a second. The drag lifts at
// 5183990 + 5 steps + 4 held + 1 = 5184000, exactly the last frame allowed.
TEST(InputScript, EventsUpToTheLastFrameAreRead) {
    const InputScript script = ParseOk(R"({"version":1,"events":[{"frame":5184000,"type":"key","key":"enter"},
        {"frame":5183990,"type":"drag","x":1,"y":1,"dir":[1,0],"length":4,"frames":5,"hold":4}]})");
    EXPECT_EQ(script.LastFrame(), InputScript::kMaxFrame);
    // One key event plus the drag's seven: a down, five moves and an up.
    EXPECT_EQ(script.events.size(), 8u);
}

TEST(InputScript, ADragIsADownStepsAlongTheScreenDirectionOfTheAimAndAnUp) {
    // The 100 pixels are split into 4 steps of 25, and 25 along (3, 4)/5 is (15, 20), so the
    // points run from (270, 480) through (285, 500) to (330, 560). The down is on frame 30, the
    // moves on 31 to 34, then two held frames pass and the up comes on 37.
    InputScript script = ParseOk(R"({"version":1,"events":[
        {"frame":30,"type":"drag","x":270,"y":480,"dir":[-3,4],"length":100,"frames":4,"hold":2}]})");
    // Aiming along (-3, 4)/5 takes a screen movement of (3, 4)/5: the aim mirrors screen x.
    const std::vector<InputScriptEvent> want = {
        {30, Type::Down, {270, 480}, {}, 0}, {31, Type::Move, {285, 500}, {}, 0}, {32, Type::Move, {300, 520}, {}, 0}, {33, Type::Move, {315, 540}, {}, 0}, {34, Type::Move, {330, 560}, {}, 0}, {37, Type::Up, {330, 560}, {}, 0}};
    // Must stop the test on a mismatch, because the loop indexes both lists by the expected size.
    ASSERT_EQ(script.events.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(script.events[i].frame, want[i].frame) << i;
        EXPECT_EQ(script.events[i].type, want[i].type) << i;
        // Positions are compared with a tolerance because normalising the direction and
        // multiplying by the step can leave small rounding errors.
        EXPECT_TRUE(Vec2::Approximately(script.events[i].position, want[i].position, 1e-3f)) << i;
    }
}

TEST(InputScript, ScreenDirectionForAimMirrorsXAndNormalises) {
    struct Case {
        Vec2 aim, screen;
    };
    // Only x changes sign, and the length is dropped: (0, 2) becomes (0, 1). The last case has
    // both parts, so it shows that mirroring and normalising work together.
    for (const Case& c : {Case{{1, 0}, {-1, 0}}, Case{{0, 2}, {0, 1}}, Case{{-1, 0.5f}, Vec2{1, 0.5f}.Normalized()}}) {
        EXPECT_TRUE(Vec2::Approximately(InputScript::ScreenDirectionForAim(c.aim), c.screen)) << c.aim.x;
    }
}

TEST(InputScript, EventsLaterInTheFileInterleaveWithAnEarlierDrag) {
    // The drag expands to a down on 0, moves on 1 and 2 and an up on 3. The text on frame 1 must
    // land between them, after the drag's own move on that frame because the drag comes first in
    // the file. Appending the expanded events without sorting would leave the text last.
    InputScript script = ParseOk(R"({"version":1,"events":[
        {"frame":0,"type":"drag","x":0,"y":0,"dir":[1,0],"length":10,"frames":2},
        {"frame":1,"type":"text","text":"a"}]})");
    std::vector<Type> types;
    for (const auto& e : script.events) types.push_back(e.type);
    EXPECT_EQ(types, (std::vector<Type>{Type::Down, Type::Move, Type::Text, Type::Move, Type::Up}));
}

TEST(InputScript, WritesTextThatReadsBackEqual) {
    InputScript script;
    script.frameTime = 1.0 / 30.0;
    // Values chosen to strain the writer: 0.1f has no exact binary form and needs enough digits,
    // the text needs a quote escaped and holds a character outside ASCII, and the last point pairs
    // a very small with a very large number. Two events share frame 4, so their order has to
    // survive as well.
    script.Add({3, Type::Down, {0.1f, 959.75f}, {}, 0});
    script.Add({4, Type::Text, {}, "quote \" and é", 0});
    script.Add({4, Type::Key, {}, {}, Input::kKeyBackspace});
    script.Add({5, Type::Key, {}, {}, 42});
    script.Add({9, Type::Up, {1e-3f, 3.0e7f}, {}, 0});
    InputScript back;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(script.ToJson(), "round.json", back, error)) << error;
    // Exact equality, not a tolerance: a saved script has to replay the same positions and not
    // merely close ones.
    EXPECT_EQ(back, script);
}

// Gives each test a folder of its own, so runs side by side do not meet in the same files.
class InputScriptFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
        // pattern holds the real name only after the call. A failure here is fatal, and googletest
        // then skips the test body.
        std::string pattern = (fs::temp_directory_path() / "jelly-input-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(InputScriptFiles, SaveAndLoadGoThroughTheFile) {
    InputScript script;
    // A drag is added through code here instead of the JSON shorthand: 30 pixels in 3 steps, so 10
    // on each move.
    script.AddDrag(2, {10, 10}, {0, 1}, 30, 3);
    const std::string file = (folder / "drag.json").string();
    std::string error;
    ASSERT_TRUE(script.Save(file, error)) << error;
    InputScript back;
    ASSERT_TRUE(InputScript::Load(file, back, error)) << error;
    EXPECT_EQ(back, script);
}

TEST_F(InputScriptFiles, LoadingAMissingFileNamesIt) {
    InputScript script;
    std::string error;
    const std::string file = (folder / "none.json").string();
    EXPECT_FALSE(InputScript::Load(file, script, error));
    // The message starts with the path as it was passed in, so a tool can print it without adding
    // the file name.
    EXPECT_EQ(error, file + ": cannot be read");
}

TEST_F(InputScriptFiles, SavingIntoAMissingFolderFails) {
    InputScript script;
    std::string error;
    // The folder "no" was never created, and Save must report that instead of making it. Only part
    // of the message is compared.
    EXPECT_FALSE(script.Save((folder / "no" / "such.json").string(), error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos);
}

// What one frame of Input looked like, for comparing runs.
struct FrameSeen {
    // Down and up can both be true in one frame, when a tap starts and ends inside it.
    bool down, up, held;
    Vec2 position;
    std::string text;
    std::vector<int> keys;
    // Compares member by member, which lets whole runs be compared as vectors. Positions must
    // match exactly, so a replay that was only nearly right would fail.
    bool operator==(const FrameSeen&) const = default;
};

// Reads what the input reports for the current frame, so call it after BeginFrame; before that it
// would still describe the previous one.
FrameSeen See(const Input& input) {
    return {input.PointerWentDown(), input.PointerWentUp(), input.PointerHeld(), input.PointerPosition(),
            input.TextThisFrame(), input.KeysThisFrame()};
}

TEST(InputRecording, AReplayedRecordingGivesTheSameFrames) {
    // Live input queued at awkward moments: a tap inside one frame, a second tap right behind it that has
    // to wait a frame, a down while held, an up while not held, text and keys.
    std::vector<std::vector<std::function<void(Input&)>>> live(12);
    // Four events queued before a single frame. One frame can report one down and one up, so the
    // second tap shows up in frame 2, for which nothing is queued. The recording has to give that
    // same delay when replayed.
    live[1] = {[](Input& i) { i.QueuePointerDown({10, 20}); }, [](Input& i) { i.QueuePointerUp({12, 20}); },
               [](Input& i) { i.QueuePointerDown({30, 40}); }, [](Input& i) { i.QueuePointerUp({31, 40}); }};
    live[3] = {[](Input& i) { i.QueuePointerDown({100, 100}); }, [](Input& i) { i.QueueText("hi"); }};
    // The second down arrives while the pointer is still held from frame 3, with a move queued
    // just ahead of it in the same frame.
    live[4] = {[](Input& i) { i.QueuePointerMove({120, 90}); }, [](Input& i) { i.QueuePointerDown({130, 80}); }};
    // The first up ends the press begun in frame 3, so the second one finds nothing held.
    live[6] = {[](Input& i) { i.QueuePointerUp({140, 70}); }, [](Input& i) { i.QueuePointerUp({141, 70}); },
               [](Input& i) { i.QueueKey(Input::kKeyEnter); }};
    live[9] = {[](Input& i) { i.QueuePointerMove({5, 5}); }};

    Input liveInput;
    InputRecorder recorder(0.02);
    std::vector<FrameSeen> liveFrames;
    // The order matters: queue, begin the frame, then capture. The recorder looks at the input
    // after BeginFrame, so it sees the frame as the game would. Entries with no events still run a
    // frame, which keeps frame numbers in step with the index.
    for (const auto& frameEvents : live) {
        for (const auto& queue : frameEvents) queue(liveInput);
        liveInput.BeginFrame();
        recorder.CaptureFrame(liveInput);
        liveFrames.push_back(See(liveInput));
    }
    // Quiet frames count too, though only a few of the twelve have anything queued.
    EXPECT_EQ(recorder.FrameCount(), 12);

    // Through the file format, as --record then --replay would.
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(recorder.Script().ToJson(), "recorded", script, error)) << error;
    EXPECT_DOUBLE_EQ(script.frameTime, 0.02);

    // A fresh Input, so nothing left over from the live run can help the replay match. The
    // replayer is given no screen size, so positions pass through unscaled.
    Input replayInput;
    InputReplayer replayer(script);
    std::vector<FrameSeen> replayFrames;
    // Runs for the length of the live run and not until Finished, because the last live event is
    // on frame 9 and the quiet frames 10 and 11 have to match too.
    for (size_t f = 0; f < live.size(); ++f) {
        // Must come before BeginFrame, just like live input; queued after it, each event would
        // show up one frame late.
        replayer.QueueFrame(replayInput);
        replayInput.BeginFrame();
        replayFrames.push_back(See(replayInput));
    }
    EXPECT_TRUE(replayer.Finished());
    EXPECT_EQ(replayFrames, liveFrames);
}

TEST(InputReplayer, QueuesEachEventJustBeforeItsFrame) {
    InputScript script;
    // Two events on frame 2 check that a frame receives its whole group, and the empty frame 3
    // checks that the up is not pulled forward.
    script.Add({2, Type::Down, {50, 60}, {}, 0});
    script.Add({2, Type::Move, {55, 60}, {}, 0});
    script.Add({4, Type::Up, {55, 60}, {}, 0});
    InputReplayer replayer(script);
    Input input;
    std::vector<FrameSeen> frames;
    // Frame starts at 0 and goes up by one with each QueueFrame, so the loop gives six frames, two
    // of them before the first event and one after the last.
    while (replayer.Frame() < 6) {
        replayer.QueueFrame(input);
        input.BeginFrame();
        frames.push_back(See(input));
    }
    // Frame 2 reports the down together with the position of the move, (55, 60), since both were
    // applied before it was read. Held stays true through frame 3 and drops on frame 4 with the
    // up, while the position remains afterwards.
    EXPECT_EQ(frames, (std::vector<FrameSeen>{{false, false, false, {0, 0}, "", {}},
                                              {false, false, false, {0, 0}, "", {}},
                                              {true, false, true, {55, 60}, "", {}},
                                              {false, false, true, {55, 60}, "", {}},
                                              {false, true, false, {55, 60}, "", {}},
                                              {false, false, false, {55, 60}, "", {}}}));
    EXPECT_TRUE(replayer.Finished());
}

// --- the screen a script was made on

TEST(InputScript, AScriptWithoutAScreenWasMadeForTheReferencePhoneAndTheScreenIsWrittenBack) {
    EXPECT_TRUE(Vec2::Approximately(ParseOk(R"({"version":1,"events":[]})").screen, {1080, 1920}));
    // Uses a screen other than the default, so the round trip below would notice if the writer
    // left the field out.
    InputScript script = ParseOk(R"({"version":1,"screen":[540,960],"events":[{"frame":1,"type":"down","x":5,"y":6}]})");
    EXPECT_TRUE(Vec2::Approximately(script.screen, {540, 960}));
    EXPECT_EQ(ParseOk(script.ToJson()), script);
}

TEST(InputRecorder, WritesTheScreenItRecordedOn) {
    InputRecorder recorder;
    // No frames are captured: the screen is written even for an empty recording. 720 by 1280
    // differs from the default, so a forgotten size would show.
    recorder.SetScreenSize({720, 1280});
    EXPECT_TRUE(Vec2::Approximately(ParseOk(recorder.Script().ToJson()).screen, {720, 1280}));
}

struct MapCase {
    const char* name;
    // A point on the script's screen and where it should land on the screen it is played into.
    Vec2 scriptScreen, playScreen, scriptPoint, played;
};

class ReplayMapping : public ::testing::TestWithParam<MapCase> {};

// One down on frame 0 is enough, since the position is read right after that frame begins. The
// play screen is set before QueueFrame, which is where the event is handed to the input.
TEST_P(ReplayMapping, PositionsFollowTheScreenTheyArePlayedInto) {
    InputScript script;
    script.screen = GetParam().scriptScreen;
    script.Add({0, Type::Down, GetParam().scriptPoint, {}, 0});
    InputReplayer replayer(script);
    replayer.SetScreenSize(GetParam().playScreen);
    Input input;
    replayer.QueueFrame(input);
    input.BeginFrame();
    EXPECT_TRUE(Vec2::Approximately(input.PointerPosition(), GetParam().played, 1e-3f))
        << input.PointerPosition().x << ", " << input.PointerPosition().y;
}

// The scale is the smaller of the width and height ratios, so the whole script screen fits.
// HalfSize has 0.5 for both, taking (540, 560) to (270, 280). TallerPhone has 1 and 1.25, so it
// uses 1 and adds no vertical offset. WiderScreen has 1.33 and 1, so it uses 1 and splits the 360
// spare pixels across both sides: x 0 becomes 180.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayMapping,
    ::testing::Values(
        // The default window is the reference phone at half size: everything halves.
        MapCase{"HalfSize", {1080, 1920}, {540, 960}, {540, 560}, {270, 280}},
        MapCase{"SameScreen", {1080, 1920}, {1080, 1920}, {100, 1800}, {100, 1800}},
        MapCase{"Upscaled", {540, 960}, {1080, 1920}, {10, 20}, {20, 40}},
        // A taller phone: same width, so a tap keeps its place from the bottom edge.
        MapCase{"TallerPhone", {1080, 1920}, {1080, 2400}, {540, 560}, {540, 560}},
        // A wider screen: scaled by its height, centred across.
        MapCase{"WiderScreen", {1080, 1920}, {1440, 1920}, {0, 100}, {180, 100}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(InputReplayer, WithoutAScreenSizeItPlaysTheScriptAsWritten) {
    InputScript script;
    script.screen = {540, 960};
    script.Add({0, Type::Down, {33, 44}, {}, 0});
    InputReplayer replayer(script);
    // Taken literally, a zero size would scale each position down to a single point. It has to be
    // ignored, leaving the point as written even though the script's own screen is not the default
    // one.
    replayer.SetScreenSize({0, 0});  // no screen known: ignored
    Input input;
    replayer.QueueFrame(input);
    input.BeginFrame();
    EXPECT_TRUE(Vec2::Approximately(input.PointerPosition(), {33, 44}));
}

}  // namespace
}  // namespace Engine
