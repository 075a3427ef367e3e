// The component lifecycle, the frame order and the rules of destruction and reload.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/scene/Scene.h"

using namespace Engine;

namespace {

/// Writes every callback it receives into a shared journal, tagged with its name.
class Recorder : public Component {
public:
    // The journal is borrowed, not owned. Several recorders can share one, so a single list shows
    // how the callbacks of different components interleave.
    Recorder(std::vector<std::string>* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

    // Optional hook, empty by default, that lets a test change the scene from inside a running
    // update pass.
    std::function<void()> onUpdate;

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnFixedStep() override { Note("fixed"); }
    void OnUpdate() override {
        // Noted before the hook runs, so whatever the hook causes lands in the journal after this
        // component's own update line.
        Note("update");
        if (onUpdate) onUpdate();
    }
    void OnAfterFrame() override { Note("after"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* what) { journal_->push_back(tag_ + ":" + what); }
    std::vector<std::string>* journal_;
    std::string tag_;
};

class SceneTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // outlives the runtime, whose teardown still writes to it
    Runtime runtime;
    // Bound while the fixture is constructed, so it has to stay declared below the runtime it
    // reads from.
    Scene& scene = runtime.GetScene();

    Recorder& AddRecorder(SceneNode& node, const std::string& tag) {
        return node.AddComponent<Recorder>(&journal, tag);
    }
    // Empties the journal as it returns it, so each expectation sees only what happened since the
    // previous call. Tests also call it alone to throw away setup entries.
    std::vector<std::string> Take() {
        auto out = journal;
        journal.clear();
        return out;
    }
};

using Lines = std::vector<std::string>;

TEST_F(SceneTest, CreateAndEnableRunInsideAddStartBeforeTheFirstUpdate) {
    SceneNode& node = scene.CreateNode("n");
    AddRecorder(node, "a");
    EXPECT_EQ(Take(), (Lines{"a:create", "a:enable"}));
    // A step is 0.02 s, so this frame runs none and the journal shows start, update and
    // after-frame alone.
    runtime.Frame(0.01);  // below one fixed step
    EXPECT_EQ(Take(), (Lines{"a:start", "a:update", "a:after"}));
}

TEST_F(SceneTest, FixedStepsPerFrameFollowTheAccumulatedTime) {
    SceneNode& node = scene.CreateNode("n");
    AddRecorder(node, "a");
    // Gets the start callback out of the way and leaves 0.01 s accumulated, which the first row
    // below relies on.
    runtime.Frame(0.01);
    Take();
    // The rows depend on their order, because each frame adds to the time the one before left
    // over. The last row begins with 0.015 s: adding 0.02 gives 0.035, which is one step with
    // 0.015 left again.
    struct Case {
        double frameTime;
        int fixedSteps;
    };
    // 0.01 carried + 0.01 = one step; then 0.005 gives none; 0.07 (+0.005) gives three.
    const Case cases[] = {{0.01, 1}, {0.005, 0}, {0.07, 3}, {0.02, 1}};
    for (const Case& c : cases) {
        runtime.Frame(c.frameTime);
        const Lines lines = Take();
        const auto fixed = std::count(lines.begin(), lines.end(), "a:fixed");
        EXPECT_EQ(fixed, c.fixedSteps) << "frame of " << c.frameTime << " s";
        // The fixed steps come before the update, the update before the after-frame callback.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[lines.size() - 2], "a:update");
        EXPECT_EQ(lines.back(), "a:after");
    }
}

TEST_F(SceneTest, ASlowFrameIsCappedSoCatchUpStepsAreBounded) {
    SceneNode& node = scene.CreateNode("n");
    AddRecorder(node, "a");
    // A zero-length frame uses up the start callback without adding any time to the accumulator.
    runtime.Frame(0.0);
    Take();
    // Uncapped, 5 s would be 250 steps of 0.02 s. The bounds below allow a capped frame of roughly
    // a third of a second.
    runtime.Frame(5.0);
    const Lines lines = Take();
    const auto fixed = std::count(lines.begin(), lines.end(), "a:fixed");
    EXPECT_GE(fixed, 16);
    EXPECT_LE(fixed, 17);
    // The clock reports the capped time as well, so code that scales by the delta sees the same
    // short frame as the fixed steps.
    EXPECT_FLOAT_EQ(runtime.Clock().DeltaTime(), static_cast<float>(FrameClock::kMaxFrameTime));
}

TEST_F(SceneTest, ComponentsAreCalledInCreationOrderEachPhase) {
    SceneNode& first = scene.CreateNode("first");
    SceneNode& second = scene.CreateNode("second");
    // Added in the opposite order to the nodes, so the expected lines show that the age of the
    // component decides and not that of its node.
    AddRecorder(second, "b");
    AddRecorder(first, "a");
    Take();
    // Exactly one fixed step, so all four phases show up. Each phase finishes for every component
    // before the next begins, and starts come before the first fixed step.
    runtime.Frame(0.02);
    EXPECT_EQ(Take(), (Lines{"b:start", "a:start", "b:fixed", "a:fixed", "b:update", "a:update", "b:after", "a:after"}));
}

TEST_F(SceneTest, AComponentAddedDuringUpdateStartsThisFrameAndUpdatesNextFrame) {
    SceneNode& node = scene.CreateNode("n");
    Recorder& a = AddRecorder(node, "a");
    runtime.Frame(0.01);
    // The hook clears itself so that the second frame does not add another component.
    a.onUpdate = [&] {
        AddRecorder(node, "late");
        a.onUpdate = nullptr;
    };
    Take();
    // No time is added, so the 0.01 s carried from the first frame stays below a step and no fixed
    // lines appear. The new component has missed the update pass but still gets its start and its
    // after-frame callback.
    runtime.Frame(0.0);
    EXPECT_EQ(Take(), (Lines{"a:update", "late:create", "late:enable", "late:start", "a:after", "late:after"}));
    runtime.Frame(0.0);
    EXPECT_EQ(Take(), (Lines{"a:update", "late:update", "a:after", "late:after"}));
}

TEST_F(SceneTest, DisabledComponentGetsNoFrameCallbacksAndNoStartUntilEnabled) {
    SceneNode& node = scene.CreateNode("n");
    Recorder& a = AddRecorder(node, "a");
    a.SetEnabled(false);
    // Drops the lines from adding and disabling; only what the frames produce is of interest.
    Take();
    // Long enough for a fixed step, so an empty journal shows that this phase skips disabled
    // components too.
    runtime.Frame(0.02);
    EXPECT_EQ(Take(), Lines{});
    a.SetEnabled(true);
    runtime.Frame(0.0);
    EXPECT_EQ(Take(), (Lines{"a:enable", "a:start", "a:update", "a:after"}));
}

TEST_F(SceneTest, InactiveNodeDefersCreationUntilFirstActivated) {
    SceneNode& parent = scene.CreateNode("parent");
    parent.SetActive(false);
    // The child's own switch is never touched. It counts as inactive only because its parent is,
    // and that is enough to hold back creation.
    SceneNode& child = scene.CreateNode("child", &parent);
    AddRecorder(child, "c");
    EXPECT_EQ(Take(), Lines{});
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"c:create", "c:enable"}));
    parent.SetActive(false);
    EXPECT_EQ(Take(), (Lines{"c:disable"}));
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"c:enable"})) << "creation runs once";
}

TEST_F(SceneTest, DestroyedComponentReadsNullAtOnceAndIsFreedAtTheFrameEnd) {
    SceneNode& node = scene.CreateNode("n");
    Recorder& a = AddRecorder(node, "a");
    Ref<Recorder> ref(a);
    Ref<SceneNode> nodeRef(node);
    runtime.Frame(0.0);
    Take();
    // Destruction has two stages: handles read null from this call on, while the last callbacks
    // wait for the next frame.
    scene.Destroy(node);
    EXPECT_FALSE(ref) << "reads null in the same frame";
    EXPECT_EQ(ref, nullptr);
    EXPECT_FALSE(nodeRef);
    // A handle to something destroyed still counts as assigned, which tells it apart from one that
    // was never set.
    EXPECT_TRUE(ref.IsAssigned());
    EXPECT_EQ(Take(), Lines{}) << "the last callbacks wait for a safe point";
    runtime.Frame(0.0);
    EXPECT_EQ(Take(), (Lines{"a:disable", "a:destroy"})) << "no update after the destroy";
    // This was the scene's only node, so zero means that the frame really removed it.
    EXPECT_EQ(scene.NodeCount(), 0);
}

// Reaching through a handle to something destroyed is a programmer error: in a build with asserts the
// program stops there, saying so, instead of running on with a dangling object.
TEST_F(SceneTest, ReachingThroughTheHandleOfADestroyedComponentStopsWithAnAssert) {
#ifdef NDEBUG
    GTEST_SKIP() << "asserts are compiled out of this build";
#else
    SceneNode& node = scene.CreateNode("n");
    Ref<Recorder> ref(AddRecorder(node, "a"));
    scene.Destroy(node);
    // The statement runs in a child process, so the assert ends that process and not the test run.
    // The text is matched as a pattern against what the child wrote to its error output.
    EXPECT_DEATH(ref->Node(), "dereferencing a destroyed or empty Ref");
#endif
}

TEST_F(SceneTest, DestroyDuringUpdateStopsLaterCallbacksOfTheSameFrame) {
    SceneNode& one = scene.CreateNode("one");
    SceneNode& two = scene.CreateNode("two");
    Recorder& a = AddRecorder(one, "a");
    AddRecorder(two, "b");
    runtime.Frame(0.0);
    Take();
    // Node two was created second, so its component would be updated after this hook has run.
    a.onUpdate = [&] { scene.Destroy(two); };
    runtime.Frame(0.0);
    // No update line for b: the pass skips it once its node is destroyed. Its last callbacks run
    // between the update and after-frame phases, so the safe point comes before the end of the
    // frame.
    EXPECT_EQ(Take(), (Lines{"a:update", "b:disable", "b:destroy", "a:after"}));
}

TEST_F(SceneTest, DestroyingAComponentLeavesItsNode) {
    SceneNode& node = scene.CreateNode("n");
    Recorder& a = AddRecorder(node, "a");
    AddRecorder(node, "b");
    scene.Destroy(a);
    // Checked before any frame has run: the lookup already passes over the destroyed recorder and
    // returns the other one of the same type.
    EXPECT_EQ(node.GetComponent<Recorder>()->IsAlive(), true);
    runtime.Frame(0.0);
    // The destroyed component leaves the node's own list during the frame.
    EXPECT_EQ(node.Components().size(), 1u);
}

TEST_F(SceneTest, TimedDestroyWaitsForItsSeconds) {
    SceneNode& node = scene.CreateNode("n");
    Ref<SceneNode> ref(node);
    scene.Destroy(node, 0.5f);
    // 29 frames make about 0.483 s, still short of 0.5. The 30th lands on the limit, where
    // rounding could tip it either way, so the handle is checked again only after the 31st, at
    // about 0.517 s.
    for (int i = 0; i < 29; ++i) runtime.Frame(1.0 / 60);
    EXPECT_TRUE(ref);
    runtime.Frame(1.0 / 60);
    runtime.Frame(1.0 / 60);
    EXPECT_FALSE(ref);
}

// A plain static that belongs to no scene, used to show that a reload does not reset such values.
struct ProcessWide {
    static int counter;
};
int ProcessWide::counter = 0;

TEST_F(SceneTest, ReloadKeepsSurvivingNodesAndStaticValues) {
    SceneNode& kept = scene.CreateNode("kept");
    SceneNode& keptChild = scene.CreateNode("keptChild", &kept);
    // Only the parent is marked; the child has to survive because it hangs below it.
    kept.KeepAcrossReload();
    SceneNode& gone = scene.CreateNode("gone");
    Ref<SceneNode> keptRef(kept), childRef(keptChild), goneRef(gone);
    ProcessWide::counter = 7;
    scene.RequestReload();
    scene.RequestReload();  // asking twice reloads once
    // The request only sets a flag. The reload itself happens inside the frame and clears the flag
    // again.
    runtime.Frame(0.0);
    EXPECT_TRUE(keptRef);
    EXPECT_TRUE(childRef);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(ProcessWide::counter, 7);
    EXPECT_FALSE(scene.ReloadRequested());
}

TEST(SceneNodeTest, ReparentingKeepsTheWorldPoseOrTheLocalPose) {
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    SceneNode& parent = scene.CreateNode("parent");
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Quat::Euler(0, 0, 90));
    parent.SetLocalScale({2, 2, 2});
    SceneNode& child = scene.CreateNode("child");
    child.SetPosition({10, 5, 0});

    // With true the world pose stays and the local one is worked out anew. The offset (0, 5, 0)
    // turned back by 90 degrees is (5, 0, 0), and halved for the parent's scale it is (2.5, 0, 0).
    // The local scale must become 0.5 for the world scale to stay 1.
    child.SetParent(&parent, true);
    const Vec3 p = child.Position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 5, 1e-4);
    EXPECT_NEAR(child.LocalPosition().x, 2.5f, 1e-4) << "5 units up is 2.5 local units along the turned x";
    EXPECT_NEAR(child.LossyScale().x, 1, 1e-5);

    SceneNode& other = scene.CreateNode("other");
    other.SetLocalPosition({1, 0, 0});
    // With false the local pose stays and the world one follows: (1, 0, 0) doubled and turned by
    // 90 degrees is (0, 2, 0), and the parent's position makes it (10, 2, 0).
    other.SetParent(&parent, false);
    EXPECT_NEAR(other.Position().x, 10, 1e-4);
    EXPECT_NEAR(other.Position().y, 2, 1e-4);
}

TEST(SceneNodeTest, AxesFollowTheRotationAndSettersStartFromWorldAxes) {
    Runtime runtime;
    SceneNode& node = runtime.GetScene().CreateNode("n");
    node.SetRotation(Quat::Euler(0, 90, 0));
    // A quarter turn about y takes forward from z to x, and right from x to minus z.
    EXPECT_NEAR(node.Forward().x, 1, 1e-5);
    EXPECT_NEAR(node.Right().z, -1, 1e-5);
    node.SetUp({1, 0, 0});
    EXPECT_NEAR(node.Up().x, 1, 1e-5);
    // setting up drops the old heading: forward is world forward turned about z only
    EXPECT_NEAR(node.Forward().z, 1, 1e-5);
}

TEST(SceneNodeTest, SiblingOrderAndPaths) {
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    SceneNode& root = scene.CreateNode("root");
    SceneNode& a = scene.CreateNode("a", &root);
    SceneNode& b = scene.CreateNode("b", &root);
    SceneNode& deep = scene.CreateNode("deep", &b);
    EXPECT_EQ(a.SiblingIndex(), 0);
    // Moving b to the front pushes a from index 0 to 1.
    b.SetAsFirstSibling();
    EXPECT_EQ(root.Child(0), &b);
    EXPECT_EQ(a.SiblingIndex(), 1);
    // Paths given to a node start below it and leave out its own name, while the scene's lookup
    // and Path() begin with the name of the root node.
    EXPECT_EQ(root.Find("b/deep"), &deep);
    EXPECT_EQ(root.Find("b/none"), nullptr);
    EXPECT_EQ(scene.FindNode("root/b/deep"), &deep);
    EXPECT_EQ(deep.Path(), "root/b/deep");
    root.SetParent(&deep);  // a cycle is refused
    // A refused move changes nothing: the root still has no parent.
    EXPECT_EQ(root.Parent(), nullptr);
}

TEST(SceneQueryTest, FindsComponentsOnNodesChildrenParentsAndScene) {
    // Declared before the runtime so that it is destroyed after it; the recorders write their last
    // lines during teardown.
    std::vector<std::string> journal;
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    SceneNode& root = scene.CreateNode("root");
    SceneNode& child = scene.CreateNode("child", &root);
    SceneNode& hidden = scene.CreateNode("hidden", &root);
    auto& onChild = child.AddComponent<Recorder>(&journal, "c");
    auto& onHidden = hidden.AddComponent<Recorder>(&journal, "h");
    hidden.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &onChild);
    // Searches skip components on inactive nodes unless true is passed.
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The search upward begins at the node itself, so its own component is found first.
    EXPECT_EQ(child.GetComponentInParent<Recorder>(), &onChild);
    EXPECT_EQ(scene.FindComponentsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(scene.FindComponentsOfType<Recorder>(true).size(), 2u);
    scene.Destroy(onHidden);
    EXPECT_EQ(scene.FindComponentsOfType<Recorder>(true).size(), 1u) << "destroyed components are not found";
}

}  // namespace

namespace {

/// A component that keeps itself on its scene's list while alive, as the renderer's kinds do.
class Listed : public Component {
protected:
    // Switching the node and switching the component both arrive at these two callbacks, so the
    // pair covers every way a component can come alive or stop.
    void OnEnable() override { GetScene().Enlist(*this); }
    void OnDisable() override { GetScene().Delist(*this); }
};

}  // namespace

TEST_F(SceneTest, AListedKindIsOnTheListExactlyWhileItsComponentsAreAlive) {
    EXPECT_TRUE(scene.Listed<Listed>().empty()) << "no list before anything enlists";
    SceneNode& a = scene.CreateNode("a");
    SceneNode& b = scene.CreateNode("b");
    Listed& first = a.AddComponent<Listed>();
    Listed& second = b.AddComponent<Listed>();
    EXPECT_EQ(scene.Listed<Listed>(), (std::vector<Listed*>{&first, &second})) << "in the order they came alive";

    a.SetActive(false);
    EXPECT_EQ(scene.Listed<Listed>(), (std::vector<Listed*>{&second})) << "a switched-off node leaves";
    second.SetEnabled(false);
    EXPECT_TRUE(scene.Listed<Listed>().empty()) << "a disabled component leaves";
    second.SetEnabled(true);
    a.SetActive(true);
    // Coming back means joining at the end, so the order is that of the latest enabling and not
    // that of creation.
    EXPECT_EQ(scene.Listed<Listed>(), (std::vector<Listed*>{&second, &first}));

    scene.Destroy(b);
    // The component leaves the list in its disable callback, which a destroyed node gets only when
    // a frame runs.
    runtime.Frame(0.0);
    EXPECT_EQ(scene.Listed<Listed>(), (std::vector<Listed*>{&first})) << "a destroyed one leaves by its last callbacks";
    EXPECT_TRUE(scene.Listed<Recorder>().empty()) << "each kind has its own list";
}
