// The tween toolkits: counts and fills stepped once per frame with their inclusive loop test, and node
// moves, jumps and arcs with their easing, overshoot and quiet ending when the node goes away.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/curves/KeyCurve.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/AnimationTextUI.h"
#include "ui/AnimationTransform.h"

using OrvekGames::UI::AnimationTextUI;
using OrvekGames::UI::AnimationTransform;

namespace {

// Starts tweens on labels, images and nodes in a headless runtime, then runs frames of a fixed
// length and compares what each one left behind. A tween writes its first value inside the call
// that starts it, and later values come from the frames that follow. Tests therefore set the frame
// time first, start the tween, and then step. Completion callbacks raise local counters, which
// show both that a callback ran and in which frame.
Engine::RuntimeOptions Headless() {
    Engine::RuntimeOptions options;
    options.headless = true;
    options.assetsRoot = JELLY_SOURCE_DIR "/assets";
    return options;
}

class TweenTest : public ::testing::Test {
protected:
    TweenTest() : runtime(Headless()), scene(runtime.GetScene()) {}

    /// Runs one frame of `dt` seconds first, so a tween started now steps by `dt` from its first step.
    void UseFrameTime(double dt) {
        // Kept so that each later Frame() call repeats the same step.
        frameTime = dt;
        runtime.Frame(dt);
    }
    void Frame() { runtime.Frame(frameTime); }

    Engine::Text& Label() { return scene.CreateNode("Label").AddComponent<Engine::Text>(); }

    // Declared before the scene reference, because members are initialised in declaration order
    // and the scene is taken from the runtime.
    Engine::Runtime runtime;
    Engine::Scene& scene;
    double frameTime = 1.0 / 60.0;
};

TEST_F(TweenTest, CountUpShowsTruncatedStepsThenTheExactEnd) {
    UseFrameTime(0.3);
    Engine::Text& label = Label();
    int completed = 0;
    AnimationTextUI::WriteValue(label, "", "", 0, 7, 1.0f, [&] { ++completed; });
    // Read before any frame has run, so the list begins with the value written by the start call
    // itself.
    std::vector<std::string> shown{label.GetText()};
    for (int i = 0; i < 4; ++i) {
        Frame();
        shown.push_back(label.GetText());
    }
    // Elapsed time runs 0, 0.3, 0.6, 0.9, giving 0, 2.1, 4.2 and 6.3 with the fraction cut off.
    // The fourth frame reaches 1.2, past the end, so the exact 7 is written and the callback runs.
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "2", "4", "6", "7"}));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, CountDownTruncatesTowardZero) {
    UseFrameTime(0.05);
    Engine::Text& label = Label();
    AnimationTextUI::WriteValue(label, "", "", 10, 0, 1.0f);
    EXPECT_EQ(label.GetText(), "10");
    Frame();
    // Rounding to nearest would still show 10 here.
    EXPECT_EQ(label.GetText(), "9") << "9.5 truncates to 9";
}

TEST_F(TweenTest, NegativeCountsTruncateTowardZeroToo) {
    UseFrameTime(0.05);
    Engine::Text& label = Label();
    AnimationTextUI::WriteValue(label, "", "", 0, -10, 1.0f);
    Frame();
    EXPECT_EQ(label.GetText(), "0") << "-0.5 truncates to 0, not -1";
    Frame();
    // At 0.1 s the value is -1. Rounding down would have shown -1 one frame earlier, which is what
    // tells the two apart.
    EXPECT_EQ(label.GetText(), "-1");
}

TEST_F(TweenTest, FrontAndBackTextFrameTheNumber) {
    UseFrameTime(0.25);
    Engine::Text& label = Label();
    // The count takes 0.2 s, less than one frame, so the first frame already writes the end value,
    // with both texts still around it.
    AnimationTextUI::WriteValue(label, "x", " s", 3, 4, 0.2f);
    EXPECT_EQ(label.GetText(), "x3 s");
    Frame();
    EXPECT_EQ(label.GetText(), "x4 s");
}

TEST_F(TweenTest, AStepLandingOnTheEndTimeWritesAsInBetweenAndCompletesOneStepLater) {
    // A quarter has an exact binary form, so four steps add up to exactly 1.0. A step such as 0.1
    // could drift and miss the equal case this test is about.
    UseFrameTime(0.25);
    Engine::Image& image = scene.CreateNode("Fill").AddComponent<Engine::Image>();
    int completed = 0;
    AnimationTextUI::WriteValue(image, 0.0f, 1.0f, 1.0f, [&] { ++completed; });
    std::vector<float> fills{image.GetFillAmount()};
    for (int i = 0; i < 4; ++i) {
        Frame();
        fills.push_back(image.GetFillAmount());
    }
    EXPECT_EQ(fills, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(completed, 0) << "elapsed == time is still an in-between step";
    // Elapsed time is now 1.25, the first value past the end, and only this step completes the
    // tween.
    Frame();
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ADestroyedLabelEndsItsCountQuietly) {
    UseFrameTime(0.1);
    Engine::Text& label = Label();
    int completed = 0;
    AnimationTextUI::WriteValue(label, "", "", 0, 100, 1.0f, [&] { ++completed; });
    Frame();
    scene.Destroy(label.Node());
    // Twenty frames of 0.1 s are twice the tween's length, so a late callback would have shown up.
    // The label reference must not be used after the destroy.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, EveryTweenSharesOneKeptHelperNode) {
    UseFrameTime(0.1);
    AnimationTextUI::WriteValue(Label(), "", "", 0, 1, 1.0f);
    AnimationTextUI::WriteValue(Label(), "", "", 0, 1, 1.0f);
    int helpers = 0;
    for (Engine::SceneNode* root : scene.Roots()) {
        // The helper is a root node recognised by its name. Two tweens on two labels must still
        // find just one.
        if (root->Name() != "AnimationTextUI") continue;
        ++helpers;
        EXPECT_TRUE(root->KeptAcrossReload());
    }
    EXPECT_EQ(helpers, 1);
}

// --- node tweens

TEST(TweenCurves, MoveEasesInAndOutAndJumpArches) {
    EXPECT_FLOAT_EQ(AnimationTransform::MoveCurve().Evaluate(0.5f), 0.5f);
    // The ease is 3t² - 2t³: at a quarter of the time it gives 0.1875 - 0.03125 = 0.15625, behind
    // the 0.25 of a straight line.
    EXPECT_NEAR(AnimationTransform::MoveCurve().Evaluate(0.25f), 3 * 0.0625f - 2 * 0.015625f, 1e-5f);
    EXPECT_FLOAT_EQ(AnimationTransform::JumpCurve().Evaluate(0.0f), 0.0f);
    // The arch peaks at 1 halfway and is back at 0 at the end, so a jump's added height is gone
    // when it lands.
    EXPECT_FLOAT_EQ(AnimationTransform::JumpCurve().Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(AnimationTransform::JumpCurve().Evaluate(1.0f), 0.0f);
}

// The frame clock caps a frame at a third of a second, so "1 s at 0.4 s frames" runs as 0.5 s at 0.2 s.
TEST_F(TweenTest, MoveStepsAtEachFrameThenLandsExactly) {
    UseFrameTime(0.2);
    Engine::SceneNode& node = scene.CreateNode("Mover");
    AnimationTransform::Move(node, {10, 0, 0}, 0.5f);
    std::vector<float> xs{node.Position().x};
    for (int i = 0; i < 3; ++i) {
        Frame();
        xs.push_back(node.Position().x);
    }
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_FLOAT_EQ(xs[0], 0.0f);
    // After 0.2 of 0.5 s the share is 0.4, which eases to 0.352 and puts the node at 3.52. The
    // next frame gives 0.8, eased to 0.896. The third would pass the end, so the target itself is
    // written.
    EXPECT_NEAR(xs[1], 10 * (3 * 0.16f - 2 * 0.064f), 1e-4f);  // eased 0.4
    EXPECT_NEAR(xs[2], 10 * (3 * 0.64f - 2 * 0.512f), 1e-4f);  // eased 0.8
    EXPECT_FLOAT_EQ(xs[3], 10.0f);
}

TEST_F(TweenTest, JumpWithNoHeightIsAnEasedMoveEndingWithItsCallback) {
    UseFrameTime(0.4);
    Engine::SceneNode& mover = scene.CreateNode("Mover");
    Engine::SceneNode& jumper = scene.CreateNode("Jumper");
    int landed = 0;
    AnimationTransform::Move(mover, {0, 5, 0}, 1.0f);
    // With the same start, target and time as the move and no arch, both nodes must agree in every
    // frame. The type is spelled out because Jump also accepts a node as its target.
    AnimationTransform::Jump(jumper, Engine::Vec3{0, 5, 0}, 1.0f, 0.0f, [&] { ++landed; });
    for (int i = 0; i < 2; ++i) {
        Frame();
        EXPECT_FLOAT_EQ(jumper.Position().y, mover.Position().y);
        EXPECT_EQ(landed, 0);
    }
    Frame();
    EXPECT_FLOAT_EQ(jumper.Position().y, 5.0f);
    EXPECT_EQ(landed, 1);
}

TEST_F(TweenTest, JumpOntoANodeFollowsItAsItMoves) {
    UseFrameTime(0.25);
    Engine::SceneNode& jumper = scene.CreateNode("Jumper");
    Engine::SceneNode& pad = scene.CreateNode("Pad");
    pad.SetPosition({4, 0, 0});
    AnimationTransform::Jump(jumper, pad, 1.0f, 2.0f);
    Frame();
    // Moved after the jump has begun: landing at 8 rather than 4 shows that the target is read
    // again during the jump.
    pad.SetPosition({8, 0, 0});
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_FLOAT_EQ(jumper.Position().x, 8.0f);
    EXPECT_FLOAT_EQ(jumper.Position().y, 0.0f);
}

TEST_F(TweenTest, JumpOntoANodeDestroyedMidJumpLandsWhereItWasLast) {
    UseFrameTime(0.25);
    Engine::SceneNode& jumper = scene.CreateNode("Jumper");
    Engine::SceneNode& pad = scene.CreateNode("Pad");
    pad.SetPosition({4, 0, 0});
    int landed = 0;
    AnimationTransform::Jump(jumper, pad, 1.0f, 2.0f, [&] { ++landed; });
    Frame();
    pad.SetPosition({6, 0, 0});
    // This frame lets the jump see the pad at 6 before the pad is destroyed. Without it the last
    // place seen would still be 4.
    Frame();
    scene.Destroy(pad);
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_FLOAT_EQ(jumper.Position().x, 6.0f);
    EXPECT_FLOAT_EQ(jumper.Position().y, 0.0f);
    EXPECT_EQ(landed, 1) << "the jumper itself is alive and lands";
}

TEST_F(TweenTest, MoveInCurveLiftsWithAnOvershootWhileTheRunStopsAtItsDistance) {
    UseFrameTime(0.25);
    Engine::SceneNode& node = scene.CreateNode("Arc");
    std::vector<float> progress;
    int moved = 0;
    int done = 0;
    // The second curve turns time into progress k = 1.5t, and the first gives height equal to k up
    // to 2. An overshoot past 1 therefore shows up unchanged in the height.
    AnimationTransform::MoveInCurve(
        node, 1.0f, 1.0f, 2.0f, {1, 0, 0}, 0.0f, Engine::KeyCurve::Linear(0, 0, 2, 2),
        Engine::KeyCurve::Linear(0, 0, 1, 1.5f), [&] { ++moved; }, [&] { ++done; },
        [&](float k) { progress.push_back(k); }, 0.5f);
    for (int i = 0; i < 3; ++i) Frame();  // t = 0.75: k = 1.125
    EXPECT_FLOAT_EQ(node.Position().x, 2.0f) << "the run is clamped at its distance";
    EXPECT_FLOAT_EQ(node.Position().y, 1.125f) << "the height follows the curve past 1";
    // Time reaches exactly 1.0 and the motion ends in this frame, unlike the fill above, which
    // needs one more step. Progress is set to 1, not the curve's 1.5, so the height drops from
    // 1.125 to 1.
    Frame();
    EXPECT_FLOAT_EQ(node.Position().y, 1.0f) << "the end height is the curve at 1";
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(done, 0);
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    // The wait of 0.5 s takes two frames, and the third goes past it.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(done, 1) << "the last callback follows the wait";
}

TEST_F(TweenTest, ANodeDestroyedMidJumpGetsNoEndValueAndNoCallback) {
    UseFrameTime(0.1);
    Engine::SceneNode& node = scene.CreateNode("Jumper");
    int landed = 0;
    AnimationTransform::Jump(node, Engine::Vec3{1, 0, 0}, 1.0f, 1.0f, [&] { ++landed; });
    Frame();
    // Losing the moving node ends the jump without landing, whereas losing only the target lets it
    // go on.
    scene.Destroy(node);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(landed, 0);
}

TEST_F(TweenTest, ScaleIsLinearAndRotateEndsFacingTheDirection) {
    UseFrameTime(0.25);
    Engine::SceneNode& node = scene.CreateNode("Node");
    int scaled = 0;
    AnimationTransform::Scale(node, {3, 3, 3}, 0.5f, [&] { ++scaled; });
    // Runs on the same node while the scale is still in progress, and neither disturbs the other.
    // The direction is checked before any frame, so the turn has to happen inside the call.
    AnimationTransform::Rotate(node, {1, 0, 0}, 0.0f);
    EXPECT_NEAR(node.Forward().x, 1.0f, 1e-5f) << "a zero time turns in the first step";
    Frame();
    // Halfway through the 0.5 s, the scale is midway between its starting 1 and 3. The next frame
    // lands on the end time and finishes there.
    EXPECT_FLOAT_EQ(node.LocalScale().x, 2.0f);
    Frame();
    EXPECT_FLOAT_EQ(node.LocalScale().x, 3.0f);
    EXPECT_EQ(scaled, 1);
}

}  // namespace
