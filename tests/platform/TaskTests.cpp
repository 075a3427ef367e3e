// Frame-stepped tasks: where in the frame each wait resumes, stopping, awaiting other tasks, and
// how a task ends with its component or node.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Presenter.h"
#include "platform/core/Runtime.h"
#include "platform/device/LogCapture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/tasks/TaskFramePool.h"
#include "platform/tasks/TaskScheduler.h"
#include "platform/tasks/TimedTask.h"

using namespace Engine;

namespace {

using Lines = std::vector<std::string>;

/// Notes the frame phases it sees (update, after-frame) and runs test hooks in them.
class TaskHost : public Component {
public:
    explicit TaskHost(std::function<void(const std::string&)> note) : note_(std::move(note)) {}

    std::function<void()> onUpdate;
    std::function<void()> onAfterFrame;

protected:
    // The phase line is written before the hook runs, so whatever a hook starts or stops is
    // journaled after the "update" or "after" line of its phase. Tests read that order straight
    // from the journal.
    void OnUpdate() override {
        note_("update");
        if (onUpdate) onUpdate();
    }
    void OnAfterFrame() override {
        note_("after");
        if (onAfterFrame) onAfterFrame();
    }

private:
    std::function<void(const std::string&)> note_;
};

// The fixture is its own presenter: the runtime's draw call lands in Present, which puts "draw" in
// the same journal as the component phases and the task bodies. One ordered list then shows where
// in a frame a task resumed.
class TaskTest : public ::testing::Test, public Presenter {
protected:
    TaskTest() { runtime.SetPresenter(this); }

    void Present(Runtime&) override { Note("draw"); }

public:
    /// Journal line tagged with the frame it was written in.
    void Note(const std::string& what) {
        // Before the first Frame() the count is 0, so a first step run directly from a test body
        // is tagged @0 and the first stepped frame is @1.
        journal.push_back(what + "@" + std::to_string(runtime.Clock().FrameCount()));
    }

protected:
    // The step is fixed, so waits in seconds turn into exact frame counts: 0.1 s is 6 frames and
    // 0.5 s is 30. Most expected numbers below depend on this rate.
    void Frame() { runtime.Frame(1.0 / 60); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Returns the lines so far and starts a new journal. A moved-from vector has no guaranteed
    // content, so the clear is what makes it surely empty.
    Lines Take() {
        Lines out = std::move(journal);
        journal.clear();
        return out;
    }
    bool Noted(const std::string& line) const {
        for (const std::string& l : journal) {
            if (l == line) return true;
        }
        return false;
    }
    /// The frame a line starting with `prefix` was written in, or -1.
    int FrameOf(const std::string& prefix) const {
        // Adding "@" to the prefix makes it match a whole event name and not just its beginning.
        // For "w:end" and the line "w:end@12", the text after position 6 is "12", so the result is
        // 12. The first match wins, so tests that repeat an event name call Take() between rounds.
        // The result for a missing line is -1 because 0 is a real frame.
        for (const std::string& l : journal) {
            if (l.rfind(prefix + "@", 0) == 0) return std::stoi(l.substr(prefix.size() + 1));
        }
        return -1;
    }

    TaskHost& AddHost(SceneNode& on) {
        return on.AddComponent<TaskHost>([this](const std::string& what) { Note(what); });
    }

    // Members are built in this order, and scene, node and host all come from runtime, so runtime
    // must stay ahead of them. The journal is built last: adding the host just stores its note
    // callback, and nothing may be noted until the fixture is complete.
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    SceneNode& node = scene.CreateNode("n");
    TaskHost& host = AddHost(node);
    std::vector<std::string> journal;
};

/// Notes its own destruction: tells when a task's frame is torn down.
struct FrameGuard {
    TaskTest* test;
    std::string name;
    // As a local of a coroutine body this runs either when the body ends or when a suspended frame
    // is destroyed. The journal line therefore gives the moment of teardown even if the body never
    // resumes. The fixture must outlive the task, since the guard holds a plain pointer to it.
    ~FrameGuard() { test->Note(name + ":gone"); }
};

// The name and the wait are taken by value because a coroutine copies its parameters into its
// frame. A reference to a temporary string would dangle once the first wait has returned control
// to the caller.
TimedTask Waiting(TaskTest* t, std::string name, ClockAwait wait) {
    t->Note(name + ":begin");
    co_await wait;
    t->Note(name + ":end");
}

TimedTask WaitingTwice(TaskTest* t, std::string name, ClockAwait wait) {
    t->Note(name + ":begin");
    // The same wait object is awaited twice, and its time counts from each co_await, not from when
    // the object was made.
    co_await wait;
    t->Note(name + ":once");
    co_await wait;
    t->Note(name + ":twice");
}

TimedTask Guarded(TaskTest* t, std::string name, ClockAwait wait) {
    // Built first and so destroyed last: a body that runs to its end writes ":end" and then
    // ":gone", while a stopped one writes ":gone" alone.
    FrameGuard guard{t, name};
    t->Note(name + ":begin");
    co_await wait;
    t->Note(name + ":end");
}

TimedTask Instant(TaskTest* t, std::string name) {
    t->Note(name + ":ran");
    // With no wait in the body, this co_return is what makes the function a coroutine.
    co_return;
}

// --- first step and the phase each wait resumes in

TEST_F(TaskTest, FirstStepRunsInsideStartTask) {
    // The lines around the call prove the order: "w:begin" falls between them, so the body has run
    // up to its first co_await before StartTask returns.
    Note("before");
    TimedTask task = host.StartTask(Waiting(this, "w", NextFrame()));
    Note("after-start");
    EXPECT_EQ(Take(), (Lines{"before@0", "w:begin@0", "after-start@0"}));
    EXPECT_TRUE(task.IsRunning());
    EXPECT_FALSE(task.Done());
}

TEST_F(TaskTest, BuiltTaskDoesNotRunUntilStarted) {
    TimedTask task = Waiting(this, "w", NextFrame());
    // A built task is a third state beside running and done: the handle is not empty, yet both
    // queries answer false.
    EXPECT_TRUE(task);
    EXPECT_FALSE(task.IsRunning());
    EXPECT_FALSE(task.Done());
    Frame();
    EXPECT_FALSE(Noted("w:begin@1"));
}

TEST_F(TaskTest, NextFrameFromAnUpdateResumesAfterTheUpdatesOfTheNextFrame) {
    host.onUpdate = [&] {
        host.onUpdate = nullptr;
        host.StartTask(Waiting(this, "w", NextFrame()));
    };
    // The task starts in the update of frame 1, and the wait resumes in frame 2 between "update"
    // and "after", which is also before that frame is drawn.
    Frames(2);
    EXPECT_EQ(Take(), (Lines{"update@1", "w:begin@1", "after@1", "draw@1",  //
                             "update@2", "w:end@2", "after@2", "draw@2"}));
}

TEST_F(TaskTest, EndOfFrameResumesAfterDrawingOfTheSameFrame) {
    host.onUpdate = [&] {
        host.onUpdate = nullptr;
        host.StartTask(WaitingTwice(this, "e", EndOfFrame()));
    };
    Frames(2);
    // The second wait begins inside phase 8 itself and so belongs to the next frame's.
    EXPECT_EQ(Take(), (Lines{"update@1", "e:begin@1", "after@1", "draw@1", "e:once@1",  //
                             "update@2", "after@2", "draw@2", "e:twice@2"}));
}

TEST_F(TaskTest, EndOfFrameFromTheAfterFramePhaseStillEndsThisFrame) {
    host.onAfterFrame = [&] {
        host.onAfterFrame = nullptr;
        host.StartTask(Waiting(this, "e", EndOfFrame()));
    };
    // The wait begins later in the frame than in the previous test, but still before drawing, so
    // the end-of-frame phase of frame 1 is still to come and one frame is enough.
    Frame();
    EXPECT_EQ(Take(), (Lines{"update@1", "after@1", "e:begin@1", "draw@1", "e:end@1"}));
}

TEST_F(TaskTest, EachWaitEndsOnItsFrameAtSixtyFramesPerSecond) {
    struct Case {
        const char* name;
        ClockAwait wait;
        // Frames between the one where the wait begins and the one where it ends: seconds times 60
        // rounded up, but at least 1. For 0.11 s that is 6.6, so 7. Zero and negative times still
        // give up one frame. As a float, 0.1f is slightly more than six sixtieths, yet its row
        // expects 6, so a rounding error that small must not cost an extra frame.
        int framesLater;
    };
    const Case cases[] = {
        {"next frame", NextFrame(), 1},
        {"zero seconds", WaitSeconds(0), 1},
        {"negative seconds", WaitSeconds(-1), 1},
        {"one frame of seconds", WaitSeconds(1.0f / 60), 1},
        {"0.05 s", WaitSeconds(0.05f), 3},
        {"0.1 s", WaitSeconds(0.1f), 6},
        {"0.11 s", WaitSeconds(0.11f), 7},
        {"half a second", WaitSeconds(0.5f), 30},
        {"1.5 s", WaitSeconds(1.5f), 90},
        {"zero ms", WaitRealMilliseconds(0), 1},
        {"100 ms", WaitRealMilliseconds(100), 6},
        {"1000 ms", WaitRealMilliseconds(1000), 60},
    };
    Frames(5);  // a clock that is already running
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the lines of the previous case. They use the same task name, and FrameOf would
        // return their older frame numbers.
        Take();
        const ClockAwait wait = c.wait;
        host.onUpdate = [&] {
            host.onUpdate = nullptr;
            host.StartTask(Waiting(this, "w", wait));
        };
        Frame();
        const int startFrame = FrameOf("w:begin");
        ASSERT_GT(startFrame, 0);
        // Two frames more than needed, so a wait that ends slightly late shows up as a wrong frame
        // number and not just as -1. In the first case the wait begins in frame 6, frames 7 to 9
        // run, and the end is expected in 7.
        Frames(c.framesLater + 2);
        EXPECT_EQ(FrameOf("w:end"), startFrame + c.framesLater);
        // Phase 5 of that frame: after its updates, before its after-frame callbacks.
        const std::string frame = "@" + std::to_string(startFrame + c.framesLater);
        const Lines lines = Take();
        // Gives the position of a line, or the size of the list if the line is missing, so a
        // missing line counts as coming after the others.
        auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
        EXPECT_LT(at("update" + frame), at("w:end" + frame));
        EXPECT_LT(at("w:end" + frame), at("after" + frame));
    }
}

TEST_F(TaskTest, SecondsFollowTheScaledClockAndMillisecondsTheRealOne) {
    runtime.MutableClock().SetTimeScale(0.5f);
    host.StartTask(Waiting(this, "scaled", WaitSeconds(0.5f)));
    host.StartTask(Waiting(this, "real", WaitRealMilliseconds(500)));
    // Both waits begin at frame 0. At half speed, half a scaled second needs one real second,
    // which is 60 frames, while 500 real milliseconds need 30. Seventy frames leave room to see
    // either one end late.
    Frames(70);
    EXPECT_EQ(FrameOf("real:end"), 30);
    EXPECT_EQ(FrameOf("scaled:end"), 60);
}

TEST_F(TaskTest, PausedClockHoldsSecondsButNotMilliseconds) {
    runtime.MutableClock().SetTimeScale(0);
    TimedTask scaled = host.StartTask(Waiting(this, "scaled", WaitSeconds(0.1f)));
    host.StartTask(Waiting(this, "real", WaitRealMilliseconds(100)));
    Frames(30);
    EXPECT_EQ(FrameOf("real:end"), 6);
    EXPECT_EQ(FrameOf("scaled:end"), -1);
    EXPECT_TRUE(scaled.IsRunning());
    runtime.MutableClock().SetTimeScale(1);
    // No scaled time passed during the 30 paused frames, so the full 0.1 s is still to wait: six
    // more frames, ending in frame 36.
    Frames(7);
    EXPECT_EQ(FrameOf("scaled:end"), 36);
}

TEST_F(TaskTest, TasksDueTogetherResumeInTheOrderTheyBeganWaiting) {
    // "a" starts first but begins its second wait in phase 5 of frame 1, after "b" and "c"
    // began theirs in the update of that frame.
    host.StartTask(WaitingTwice(this, "a", NextFrame()));
    host.onUpdate = [&] {
        host.onUpdate = nullptr;
        host.StartTask(Waiting(this, "b", WaitSeconds(0)));
        host.StartTask(Waiting(this, "c", NextFrame()));
    };
    Frames(2);
    Lines tasks;
    for (const std::string& line : Take()) {
        // Task names here are one letter, so their lines have a colon in second place. That leaves
        // out "update", "after" and "draw".
        if (line[1] == ':') tasks.push_back(line);
    }
    // "b" waits for zero seconds and "c" for the next frame, and the two still resume in the order
    // they began, so the kind of wait gives no priority. "a" comes last in frame 2 although it was
    // started first.
    EXPECT_EQ(tasks, (Lines{"a:begin@0", "b:begin@1", "c:begin@1", "a:once@1", "b:end@2", "c:end@2", "a:twice@2"}));
}

TEST_F(TaskTest, TaskThatNeverWaitsIsDoneWhenStartTaskReturns) {
    TimedTask task = host.StartTask(Instant(this, "i"));
    EXPECT_TRUE(task.Done());
    EXPECT_FALSE(task.IsRunning());
    // A task that finishes in its first step leaves nothing behind in the scheduler's count.
    EXPECT_EQ(runtime.Tasks().RunningCount(), 0);
}

// --- stopping

TEST_F(TaskTest, StopFromOutsideEndsItAndDestroysItsFrameAtOnce) {
    TimedTask task = host.StartTask(Guarded(this, "g", WaitSeconds(0.1f)));
    EXPECT_EQ(runtime.Tasks().RunningCount(), 1);
    Frame();
    Take();
    task.Stop();
    // No frame runs between Stop and this check, so the guard's line must have been written inside
    // Stop itself.
    EXPECT_EQ(Take(), (Lines{"g:gone@1"}));
    EXPECT_TRUE(task.Done());
    EXPECT_FALSE(task.IsRunning());
    EXPECT_EQ(runtime.Tasks().RunningCount(), 0);
    Frames(10);
    EXPECT_FALSE(Noted("g:end@7"));
    task.Stop();  // again: harmless
}

TimedTask StopsItself(TaskTest* t, TimedTask* self) {
    FrameGuard guard{t, "self"};
    // This wait has to come first. The first step runs inside StartTask, before its result has
    // been assigned to *self, so the handle would still be empty there.
    co_await NextFrame();
    t->Note("stopping");
    self->Stop();
    t->Note("still in body");  // the body runs on to its next co_await
    co_await NextFrame();
    t->Note("never");
}

TEST_F(TaskTest, TaskStoppingItselfEndsAtItsNextAwait) {
    TimedTask self;
    self = host.StartTask(StopsItself(this, &self));
    Frames(3);
    // Stopping does not cut the body short: "still in body" is written after Stop, and the frame
    // is torn down at the following co_await, still within frame 1 and before its after-frame
    // callbacks. Frames 2 and 3 show no trace of the task.
    EXPECT_EQ(Take(), (Lines{"update@1", "stopping@1", "still in body@1", "self:gone@1", "after@1", "draw@1",
                             "update@2", "after@2", "draw@2", "update@3", "after@3", "draw@3"}));
    EXPECT_TRUE(self.Done());
}

TEST_F(TaskTest, StoppingNeverStartedTaskMeansItNeverRuns) {
    TimedTask task = Guarded(this, "g", NextFrame());
    task.Stop();
    EXPECT_TRUE(task.Done());
    EXPECT_TRUE(journal.empty());  // the body never began, so no guard was ever built
    // A stopped task can't be brought back: the start is accepted but the body does not run, even
    // with a frame stepped afterwards.
    host.StartTask(task);
    Frame();
    EXPECT_EQ(FrameOf("g:begin"), -1);
}

/// The field pattern of long effects: a new request stops the running one.
class Burner : public Component {
public:
    explicit Burner(TaskTest* test) : test_(test) {}

    void Ignite(std::string name) {
        // Letting go of a handle does not stop its task, as the tests that ignore the result of
        // StartTask show. The running task must therefore be stopped before the field is
        // overwritten, or both would run on. On the first call the handle is empty and tests
        // false.
        if (fire_) fire_.Stop();
        fire_ = StartTask(Waiting(test_, std::move(name), WaitSeconds(0.2f)));
    }

private:
    TaskTest* test_;
    TimedTask fire_;
};

TEST_F(TaskTest, NewRequestStopsTheRunningOneKeptInAField) {
    Burner& burner = node.AddComponent<Burner>(this);
    burner.Ignite("first");
    Frames(5);
    burner.Ignite("second");
    // A wait of 0.2 s is 12 frames. "first" would have ended in frame 12 but is stopped at 5, and
    // "second" starts at 5 and ends at 17. The count of 0 shows that neither is left in the
    // scheduler.
    Frames(20);
    EXPECT_EQ(FrameOf("first:end"), -1);
    EXPECT_EQ(FrameOf("second:end"), 17);
    EXPECT_EQ(runtime.Tasks().RunningCount(), 0);
}

// --- awaiting other tasks

TimedTask AwaitsOne(TaskTest* t, TimedTask other) {
    t->Note("parent:begin");
    // The tests below pass a running, a never started, an ended, an empty, a stopped and a
    // throwing task through this one line, and in each case the parent goes on to its end note
    // unless its own owner is destroyed first.
    co_await other;
    t->Note("parent:end");
}

TEST_F(TaskTest, AwaitingRunningTaskResumesRightAfterItEnds) {
    TimedTask child = host.StartTask(Waiting(this, "child", WaitSeconds(0.05f)));
    host.StartTask(AwaitsOne(this, child));
    Frames(4);
    EXPECT_EQ(FrameOf("child:end"), 3);
    EXPECT_EQ(FrameOf("parent:end"), 3);
    const Lines lines = Take();
    auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
    // Adjacent lines show that the parent is resumed directly by the end of the child, in the same
    // phase, and does not wait for another turn of the scheduler.
    EXPECT_EQ(at("parent:end@3"), at("child:end@3") + 1);
}

TEST_F(TaskTest, AwaitingNeverStartedTaskStartsItInlineWithTheSameOwner) {
    TimedTask child = Waiting(this, "child", NextFrame());
    TimedTask parent = host.StartTask(AwaitsOne(this, child));
    // The child was only built, so its begin line right after the parent's shows that the co_await
    // itself started it, still inside the parent's StartTask.
    EXPECT_EQ(Take(), (Lines{"parent:begin@0", "child:begin@0"}));
    EXPECT_TRUE(child.IsRunning());
    // Same owner: both end with it.
    scene.Destroy(host);
    EXPECT_TRUE(child.Done());
    EXPECT_TRUE(parent.Done());
}

TEST_F(TaskTest, AwaitingEndedOrEmptyTaskGoesOnAtOnce) {
    TimedTask ended = host.StartTask(Instant(this, "i"));
    host.StartTask(AwaitsOne(this, ended));
    host.StartTask(AwaitsOne(this, TimedTask()));
    // No frame is stepped here and the lines are all tagged @0, so neither wait suspended the
    // parent.
    EXPECT_EQ(Take(), (Lines{"i:ran@0", "parent:begin@0", "parent:end@0", "parent:begin@0", "parent:end@0"}));
}

TEST_F(TaskTest, AwaitingTaskThatGetsStoppedResumesInTheNextFramePhase) {
    TimedTask child = host.StartTask(Waiting(this, "child", WaitSeconds(10)));
    host.StartTask(AwaitsOne(this, child));
    Frame();
    host.onAfterFrame = [&] {
        host.onAfterFrame = nullptr;
        child.Stop();
    };
    // These are frames 2 and 3. The child is stopped in the after-frame phase of frame 2, when the
    // phase that resumes waiting tasks has already passed, so the parent goes on in frame 3. A
    // child that ends by itself resumes its parent in the same frame.
    Frames(2);
    EXPECT_EQ(FrameOf("child:end"), -1);
    EXPECT_EQ(FrameOf("parent:end"), 3);
}

TimedTask AwaitsAll(TaskTest* t, std::vector<TimedTask> tasks) {
    t->Note("all:begin");
    co_await WhenAll(std::move(tasks));
    t->Note("all:end");
}

TimedTask AwaitsPair(TaskTest* t, TimedTask a, TimedTask b) {
    co_await WhenAll(a, b);
    t->Note("pair:end");
}

TEST_F(TaskTest, WhenAllWaitsForTheLastOneToEnd) {
    TimedTask quick = host.StartTask(Waiting(this, "quick", NextFrame()));
    TimedTask slow = Waiting(this, "slow", WaitSeconds(0.1f));  // started by the wait
    TimedTask stopped = host.StartTask(Waiting(this, "stopped", WaitSeconds(10)));
    // Four kinds of entry in one list: "quick" ends in frame 1, "slow" is not started until this
    // wait starts it and ends in frame 6, "stopped" counts as ended once it is stopped, and the
    // empty handle holds nothing up. The whole wait therefore ends with "slow".
    host.StartTask(AwaitsAll(this, {quick, slow, stopped, TimedTask()}));
    EXPECT_TRUE(slow.IsRunning());
    stopped.Stop();
    Frames(8);
    EXPECT_EQ(FrameOf("quick:end"), 1);
    EXPECT_EQ(FrameOf("slow:end"), 6);
    EXPECT_EQ(FrameOf("all:end"), 6);
}

TEST_F(TaskTest, WhenAllOfNothingOrOfEndedTasksGoesOnAtOnce) {
    host.StartTask(AwaitsAll(this, {}));
    TimedTask ended = host.StartTask(Instant(this, "i"));
    host.StartTask(AwaitsPair(this, ended, TimedTask()));
    EXPECT_EQ(Take(), (Lines{"all:begin@0", "all:end@0", "i:ran@0", "pair:end@0"}));
}

TEST_F(TaskTest, VariadicWhenAllWaitsForBoth) {
    TimedTask a = host.StartTask(Waiting(this, "a", WaitSeconds(0.05f)));
    TimedTask b = host.StartTask(Waiting(this, "b", NextFrame()));
    host.StartTask(AwaitsPair(this, a, b));
    Frames(4);
    // The two tasks end in frames 3 and 1, and the later one decides.
    EXPECT_EQ(FrameOf("pair:end"), 3);
}

// --- ending with the owner

TEST_F(TaskTest, DestroyingTheOwnerEndsItsTasks) {
    struct Case {
        const char* name;
        bool destroyNode;
    };
    for (const Case c : {Case{"component", false}, Case{"node", true}}) {
        SCOPED_TRACE(c.name);
        SceneNode& other = scene.CreateNode("other");
        TaskHost& owner = AddHost(other);
        TimedTask task = owner.StartTask(Guarded(this, "g", NextFrame()));
        // Clears the begin line and what the previous pass left, so the "g:gone" found below
        // belongs to this pass.
        Take();
        const int64_t now = runtime.Clock().FrameCount();
        if (c.destroyNode) {
            scene.Destroy(other);
        } else {
            scene.Destroy(owner);
        }
        EXPECT_TRUE(task.Done());
        EXPECT_EQ(FrameOf("g:gone"), now);  // at once, not at the end of the frame
        Frames(2);
        EXPECT_EQ(FrameOf("g:end"), -1);
    }
}

TimedTask DestroysItsOwnNode(TaskTest* t, Scene* scene, SceneNode* node) {
    FrameGuard guard{t, "d"};
    co_await NextFrame();
    // The task is running while its own owner is destroyed, so its frame has to survive until the
    // next co_await. From here on the body may use its parameters t and scene, but not the node.
    scene->Destroy(*node);
    t->Note("destroyed own node");
    co_await NextFrame();
    t->Note("never");
}

TEST_F(TaskTest, TaskDestroyingItsOwnNodeEndsAtItsNextAwait) {
    SceneNode& other = scene.CreateNode("other");
    TimedTask task = AddHost(other).StartTask(DestroysItsOwnNode(this, &scene, &other));
    Frames(3);
    EXPECT_EQ(FrameOf("destroyed own node"), 1);
    EXPECT_EQ(FrameOf("d:gone"), 1);
    EXPECT_EQ(FrameOf("never"), -1);
    EXPECT_TRUE(task.Done());
}

TEST_F(TaskTest, OwnerDestroyedEarlierInTheFrameNeverSeesItsResume) {
    SceneNode& other = scene.CreateNode("other");
    TaskHost& owner = AddHost(other);
    TimedTask task = owner.StartTask(WaitingTwice(this, "w", NextFrame()));
    // Updates come before the phase that resumes tasks. In frame 1 the other node is destroyed
    // first, and the task that was due later in that same frame is dropped and never reaches
    // "once".
    host.onUpdate = [&] {
        host.onUpdate = nullptr;
        scene.Destroy(other);
    };
    Frames(3);
    EXPECT_EQ(FrameOf("w:once"), -1);
    EXPECT_TRUE(task.Done());
}

/// Destroys a component when the task holding it is torn down.
struct DestroysOnCleanup {
    Scene* scene;
    Component* victim;
    // Runs in the middle of the scheduler's own stopping of tasks and makes it stop another
    // owner's tasks from within. The victim must still exist at that moment.
    ~DestroysOnCleanup() { scene->Destroy(*victim); }
};

TimedTask CleansUpByDestroying(Scene* scene, Component* victim) {
    DestroysOnCleanup cleanup{scene, victim};
    co_await WaitSeconds(100);
}

TEST_F(TaskTest, CleanupThatDestroysAnotherOwnerStillStopsEveryTaskOfTheFirst) {
    SceneNode& otherNode = scene.CreateNode("other");
    TaskHost& other = AddHost(otherNode);
    TimedTask otherTask = other.StartTask(Waiting(this, "o", WaitSeconds(100)));
    TimedTask first = host.StartTask(CleansUpByDestroying(&scene, &other));
    TimedTask second = host.StartTask(Waiting(this, "s", WaitSeconds(100)));
    TimedTask third = host.StartTask(Waiting(this, "t", WaitSeconds(100)));
    // Stopping the host's tasks tears down "first", whose cleanup destroys the other host and so
    // stops "o" while the outer stop is still under way. "second" and "third" must not be skipped
    // because the set of tasks changed underneath.
    scene.Destroy(host);
    EXPECT_TRUE(otherTask.Done());
    EXPECT_TRUE(first.Done());
    EXPECT_TRUE(second.Done());
    EXPECT_TRUE(third.Done());
    EXPECT_EQ(runtime.Tasks().RunningCount(), 0);
}

TEST_F(TaskTest, SchedulerStartWithAnInactiveOwnerRunsOneStepOnly) {
    // The scheduler's own entry does not refuse inactive owners, but it never resumes them.
    node.SetActive(false);
    // Goes to the scheduler directly because host.StartTask refuses an inactive node before the
    // first step. Here the first step runs in frame 0, and the task is ended without resuming.
    TimedTask task = runtime.Tasks().Start(Waiting(this, "w", NextFrame()), &host);
    Frames(2);
    EXPECT_EQ(FrameOf("w:begin"), 0);
    EXPECT_EQ(FrameOf("w:end"), -1);
    EXPECT_TRUE(task.Done());
}

TEST_F(TaskTest, DeactivatingTheNodeEndsItsTasksForGood) {
    struct Case {
        const char* name;
        bool viaParent;
    };
    for (const Case c : {Case{"own node", false}, Case{"ancestor", true}}) {
        SCOPED_TRACE(c.name);
        SceneNode& parent = scene.CreateNode("parent");
        SceneNode& child = scene.CreateNode("child", &parent);
        TaskHost& owner = AddHost(child);
        TimedTask task = owner.StartTask(Guarded(this, "g", NextFrame()));
        Take();
        const int64_t now = runtime.Clock().FrameCount();
        // The second pass switches the parent off, not the owner's own node, to show that tasks
        // end when the owner becomes inactive through an ancestor too.
        SceneNode& switched = c.viaParent ? parent : child;
        switched.SetActive(false);
        EXPECT_TRUE(task.Done());
        EXPECT_EQ(FrameOf("g:gone"), now);
        // Switching the node on again must not revive the wait, which would otherwise have ended
        // in the next frame.
        switched.SetActive(true);
        Frames(3);
        EXPECT_EQ(FrameOf("g:end"), -1);
        scene.Destroy(parent);
        Frame();
    }
}

TEST_F(TaskTest, DeactivatedAndReactivatedWithinOneFrameStaysEnded) {
    TimedTask task = host.StartTask(Waiting(this, "w", WaitSeconds(0.05f)));
    host.onUpdate = [&] {
        host.onUpdate = nullptr;
        // Off and on again within one update. Code that looked at the active state just once a
        // frame would find the node active and miss the change, so the tasks have to end inside
        // SetActive(false).
        node.SetActive(false);
        node.SetActive(true);
    };
    Frames(5);
    EXPECT_EQ(FrameOf("w:end"), -1);
    EXPECT_TRUE(task.Done());
}

TEST_F(TaskTest, DisablingOnlyTheComponentKeepsItsTasksRunning) {
    TimedTask task = host.StartTask(Waiting(this, "w", WaitSeconds(0.05f)));
    host.SetEnabled(false);
    Frames(4);
    // The host is the only writer of "update" lines, so -1 shows that its callbacks really stopped
    // while the task still ended on time in frame 3.
    EXPECT_EQ(FrameOf("update"), -1);
    EXPECT_EQ(FrameOf("w:end"), 3);
}

TEST_F(TaskTest, StartingOnAnInactiveNodeWarnsAndRunsNothing) {
    LogCapture log;
    node.SetActive(false);
    TimedTask task = host.StartTask(Waiting(this, "w", NextFrame()));
    EXPECT_TRUE(task.Done());
    EXPECT_FALSE(task.IsRunning());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'n' is inactive"));
    // The refused task is done, not held back until the node is active, so activating the node and
    // stepping two frames still leaves no begin line.
    node.SetActive(true);
    Frames(2);
    EXPECT_EQ(FrameOf("w:begin"), -1);
}

TEST_F(TaskTest, StartingOnADestroyedComponentWarnsAndRunsNothing) {
    LogCapture log;
    scene.Destroy(host);
    TimedTask task = host.StartTask(Waiting(this, "w", NextFrame()));
    EXPECT_TRUE(task.Done());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "task not started"));
    EXPECT_TRUE(journal.empty());
}

// --- failures

TimedTask Throws(TaskTest* t, bool atOnce) {
    FrameGuard guard{t, "thrower"};
    // Chooses where the exception comes out: from the first step, inside StartTask, or from a
    // later resume by the scheduler. Both must be caught, and neither may reach the caller.
    if (!atOnce) co_await NextFrame();
    throw std::runtime_error("the fuse is wet");
}

TEST_F(TaskTest, ExceptionInATaskIsLoggedAndEndsOnlyThatTask) {
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "in the first step" : "after a wait");
        // A new capture in each pass, so the message logged by the first pass cannot satisfy the
        // checks of the second.
        LogCapture log;
        TimedTask other = host.StartTask(Waiting(this, "other", WaitSeconds(0.05f)));
        TimedTask thrower = host.StartTask(Throws(this, atOnce));
        // With an exception in the first step the thrower has already ended here; otherwise it
        // ends in the next frame while being awaited. Either way its failure counts as an end, and
        // the waiter goes on without an exception of its own.
        TimedTask waiter = host.StartTask(AwaitsOne(this, thrower));
        Frames(4);
        EXPECT_TRUE(thrower.Done());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "the fuse is wet"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "'n'"));
        EXPECT_NE(FrameOf("thrower:gone"), -1);
        EXPECT_NE(FrameOf("parent:end"), -1);
        EXPECT_NE(FrameOf("other:end"), -1);
        Take();
    }
}

TimedTask AwaitsItself(TaskTest* t, TimedTask* self) {
    // Needed so that the test has assigned *self before it is read. Awaiting itself could never
    // finish, since the task would have to end before it could go on, so that wait is logged and
    // passed over.
    co_await NextFrame();
    co_await *self;
    t->Note("went on");
}

TEST_F(TaskTest, TaskAwaitingItselfIsAnErrorAndGoesOn) {
    LogCapture log;
    TimedTask self;
    self = host.StartTask(AwaitsItself(this, &self));
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "waited for itself"));
    EXPECT_EQ(FrameOf("went on"), 1);
}

// --- tasks starting tasks, and the scheduler on its own

TimedTask StartsAnother(TaskTest* t, TaskHost* host) {
    t->Note("outer:begin");
    // A nested start while the outer task is still in its own first step: the inner body runs to
    // its wait before this call returns.
    TimedTask inner = host->StartTask(Waiting(t, "inner", NextFrame()));
    t->Note("outer:started");
    co_await inner;
    t->Note("outer:end");
}

TEST_F(TaskTest, TaskStartedFromATaskRunsItsFirstStepInline) {
    host.StartTask(StartsAnother(this, &host));
    Frame();
    Lines tasks;
    for (const std::string& line : Take()) {
        if (line.find(':') != std::string::npos) tasks.push_back(line);
    }
    EXPECT_EQ(tasks, (Lines{"outer:begin@0", "inner:begin@0", "outer:started@0", "inner:end@1", "outer:end@1"}));
}

TEST_F(TaskTest, SchedulerWithoutOwnersRunsUntilStopAll) {
    TaskScheduler scheduler;
    FrameClock clock;
    scheduler.SetClock(clock);
    TimedTask task = scheduler.Start(Guarded(this, "g", WaitSeconds(0.05f)));
    TimedTask endOfFrame = scheduler.Start(Waiting(this, "e", EndOfFrame()));
    // Plays the part of the runtime: advance the clock, resume the frame waiters, then the
    // end-of-frame waiters. After two rounds the 0.05 s wait, which needs three, is still running,
    // while the end-of-frame wait ended in the first.
    for (int i = 0; i < 2; ++i) {
        clock.BeginFrame(1.0 / 60, 0);
        scheduler.ResumeFrameWaiters(clock);
        scheduler.ResumeEndOfFrame();
    }
    EXPECT_TRUE(endOfFrame.Done());
    EXPECT_TRUE(task.IsRunning());
    EXPECT_EQ(scheduler.RunningCount(), 1);
    scheduler.StopAll();
    EXPECT_TRUE(task.Done());
    // Tagged @0 because Note reads the fixture's own runtime clock, which never advances here. The
    // local clock has no effect on the journal.
    EXPECT_TRUE(Noted("g:gone@0"));
}

TEST_F(TaskTest, RuntimeShutdownEndsRunningTasks) {
    // Held by pointer so that it can be destroyed in the middle of the test. The handle outlives
    // the runtime and must still answer that the task is done. The guard reports to the fixture's
    // journal, which stays alive.
    auto other = std::make_unique<Runtime>();
    SceneNode& n = other->GetScene().CreateNode("n");
    TaskHost& owner = AddHost(n);
    TimedTask task = owner.StartTask(Guarded(this, "g", WaitSeconds(100)));
    other->Frame(1.0 / 60);
    other.reset();
    EXPECT_TRUE(task.Done());
    EXPECT_NE(FrameOf("g:gone"), -1);
}

}  // namespace

namespace {

/// Counts the frames it waited through.
TimedTask CountFrames(int frames, int* done) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    ++*done;
}

// Task frames and states come from a pool: an ended task's blocks go back for the next one, and
// far more tasks than the pool's reserve still run (the pool borrows from the heap and keeps it).
TEST(TaskFramePool, EndedTasksGiveTheirBlocksBackAndABusyRoomBeyondTheReserveStillRuns) {
    Runtime runtime;
    SceneNode& node = runtime.GetScene().CreateNode("n");
    TaskHost& host = node.AddComponent<TaskHost>([](const std::string&) {});
    int done = 0;
    host.StartTask(CountFrames(1, &done));
    runtime.Frame(1.0 / 60);
    runtime.Frame(1.0 / 60);
    ASSERT_EQ(done, 1);
    // The sum over several block sizes keeps the test independent of which of them a coroutine
    // frame needs, since the compiler decides that size.
    const size_t freeAfterOne = TaskFramePool::FreeBlocksFor(128) + TaskFramePool::FreeBlocksFor(64) +
                                TaskFramePool::FreeBlocksFor(256);
    host.StartTask(CountFrames(1, &done));
    runtime.Frame(1.0 / 60);
    runtime.Frame(1.0 / 60);
    EXPECT_EQ(done, 2);
    // An equal count rules out both a lost block, which would lower it, and a fresh block taken
    // while a free one was there, which would raise it.
    EXPECT_EQ(TaskFramePool::FreeBlocksFor(128) + TaskFramePool::FreeBlocksFor(64) + TaskFramePool::FreeBlocksFor(256),
              freeAfterOne)
        << "the second task reused the first one's blocks";

    constexpr int kMany = 500;
    // All 500 wait at the same time for three frames, so none can use the block of another that
    // has ended. Five frames are enough to finish them and bring the counter to 502.
    for (int i = 0; i < kMany; ++i) host.StartTask(CountFrames(3, &done));
    for (int i = 0; i < 5; ++i) runtime.Frame(1.0 / 60);
    EXPECT_EQ(done, 2 + kMany);
    EXPECT_GE(TaskFramePool::FreeBlocksFor(128) + TaskFramePool::FreeBlocksFor(64) + TaskFramePool::FreeBlocksFor(256),
              static_cast<size_t>(kMany))
        << "blocks borrowed for the crowd stay with the pool";

    // A request above the largest pooled size must still be met. Free is given the same size as
    // Allocate, because the size is what tells it where the block belongs.
    void* huge = TaskFramePool::Allocate(TaskFramePool::kLargestBlock * 4);
    ASSERT_NE(huge, nullptr);
    TaskFramePool::Free(huge, TaskFramePool::kLargestBlock * 4);
}

}  // namespace
