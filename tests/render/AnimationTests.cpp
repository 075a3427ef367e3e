// Transform animation: tracks sample between their keys, clips play on child nodes by name and
// stop on their last pose, and the animator moves between states on triggers and clip ends.

#include <gtest/gtest.h>

#include <cstdio>

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/reflect/Resources.h"
#include "platform/render/Animation.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/Animator.h"
#include "platform/render/AnimatorController.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "support/CaseNames.h"

using namespace Engine;

namespace {

// Each key is a time followed by three components, which the property decides how to use: a
// position, a scale, or Euler angles in degrees.
AnimationTrack Track(std::string path, AnimatedProperty property, std::vector<AnimationKey> keys,
                     KeyInterpolation interpolation = KeyInterpolation::Linear) {
    AnimationTrack t;
    t.path = std::move(path);
    t.property = property;
    t.keys = std::move(keys);
    t.interpolation = interpolation;
    return t;
}

// Finish() comes after the fields are filled in, so that it sees the complete set of tracks. A
// clip does not loop unless asked to.
Asset<AnimationClip> Clip(std::string name, std::vector<AnimationTrack> tracks, bool loop = false) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->tracks = std::move(tracks);
    clip->loop = loop;
    clip->Finish();
    return Asset<AnimationClip>(clip, "");
}

// One sample of the track built in the test: expected is the x component alone.
struct SampleCase {
    KeyInterpolation interpolation;
    float time;
    float expected;
};

class TrackSampling : public ::testing::TestWithParam<SampleCase> {};

TEST_P(TrackSampling, GivesTheValueBetweenKeysAndHoldsTheEnds) {
    const SampleCase& c = GetParam();
    // x rises from 0 to 10 over the first second and then stays there. Linear at 0.25 gives 2.5.
    // Smooth follows 3t^2 - 2t^3, so 0.25 gives 0.15625 of the way, or 1.5625, and 0.5 gives
    // exactly half. Step keeps the earlier key until the next one is reached: 0 at 0.99, 10 at 1.
    // Times of -1 and 9 hold the end keys.
    AnimationTrack t = Track("", AnimatedProperty::Position, {{0.0f, {0, 0, 0}}, {1.0f, {10, 0, 0}}, {2.0f, {10, 4, 0}}},
                             c.interpolation);
    EXPECT_NEAR(t.Sample(c.time).x, c.expected, 1e-4f) << "at " << c.time;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrackSampling,
    ::testing::Values(SampleCase{KeyInterpolation::Linear, -1.0f, 0.0f}, SampleCase{KeyInterpolation::Linear, 0.25f, 2.5f},
                      SampleCase{KeyInterpolation::Linear, 1.0f, 10.0f}, SampleCase{KeyInterpolation::Linear, 9.0f, 10.0f},
                      SampleCase{KeyInterpolation::Smooth, 0.25f, 1.5625f},
                      SampleCase{KeyInterpolation::Smooth, 0.5f, 5.0f}, SampleCase{KeyInterpolation::Step, 0.99f, 0.0f},
                      SampleCase{KeyInterpolation::Step, 1.0f, 10.0f}),
    [](const auto& info) {
        // googletest needs a unique name for each case, made of letters, digits and underscores.
        // The interpolation is part of it because times repeat between kinds: 0.25 is sampled both
        // linearly and smoothly.
        const SampleCase& c = info.param;
        const char* kind = c.interpolation == KeyInterpolation::Linear   ? "Linear"
                           : c.interpolation == KeyInterpolation::Smooth ? "Smooth"
                                                                         : "Step";
        char at[32];
        // A minus sign is not allowed in a test name, so the sign is spelled out and the magnitude
        // printed: -1 becomes "Minus1".
        std::snprintf(at, sizeof at, "%s%g", c.time < 0 ? "Minus" : "", std::fabs(c.time));
        // The brackets matter: "At" has to join the std::string first, since two plain character
        // pointers cannot be added.
        return kind + ("At" + TestSupport::CaseName(at));
    });

TEST(AnimationClipFile, ReadsTracksAndTakesItsLengthFromTheLastKey) {
    std::string error;
    // Keys are written as time, x, y, z. The first track lists its keys out of order to show that
    // they get sorted, and the second ends later, at 0.3 against 0.2, so the length must come from
    // the latest key of the whole clip.
    auto clip = AnimationClip::Parse("Animations/Press.json", "Press", R"({ "version": 1, "tracks": [
        { "path": "Cap", "property": "scale", "interpolation": "smooth",
          "keys": [[0.2, 1, 0.5, 1], [0, 1, 1, 1]] },
        { "path": "", "property": "rotation", "keys": [[0, 0, 0, 0], [0.3, 0, 90, 0]] } ] })",
                                     error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "Press");
    // The text has no "loop" field, so this is the default.
    EXPECT_FALSE(clip->loop);
    EXPECT_FLOAT_EQ(clip->length, 0.3f);
    ASSERT_EQ(clip->tracks.size(), 2u);
    EXPECT_EQ(clip->tracks[0].path, "Cap");
    EXPECT_EQ(clip->tracks[0].property, AnimatedProperty::Scale);
    EXPECT_EQ(clip->tracks[0].interpolation, KeyInterpolation::Smooth);
    EXPECT_FLOAT_EQ(clip->tracks[0].keys[0].time, 0.0f);  // sorted
    EXPECT_EQ(clip->tracks[1].property, AnimatedProperty::Rotation);
}

TEST(AnimationClipFile, RefusesBrokenTracksNamingTheFileAndTheTrack) {
    // In order: an unknown property, a key with two components instead of three, a track without
    // keys, an unknown top-level field, and a file without a version.
    const char* broken[] = {
        R"({ "version": 1, "tracks": [ { "path": "A", "property": "colour", "keys": [[0, 1, 1, 1]] } ] })",
        R"({ "version": 1, "tracks": [ { "path": "A", "property": "scale", "keys": [[0, 1, 1]] } ] })",
        R"({ "version": 1, "tracks": [ { "path": "A", "property": "scale" } ] })",
        R"({ "version": 1, "speed": 2 })",
        R"({ "tracks": [] })",
    };
    for (const char* text : broken) {
        std::string error;
        EXPECT_FALSE(AnimationClip::Parse("Animations/Bad.json", "Bad", text, error)) << text;
        // The message must carry the path passed to Parse, so that whoever reads it can find the
        // file.
        EXPECT_NE(error.find("Animations/Bad.json"), std::string::npos) << error;
    }
}

// A three-level chain, Chest, then Lid, then Hinge, with the Animation on Chest. Track paths are
// relative to that node, so the hinge is reached as "Lid/Hinge".
class Animated : public ::testing::Test {
protected:
    Animated() {
        root.AddComponent<Animation>();
        lid.SetParent(&root, false);
        hinge.SetParent(&lid, false);
    }
    Animation& Anim() { return *root.GetComponent<Animation>(); }

    // Must stay above the node references: members are initialised in the order they are declared,
    // and the nodes are created in this runtime's scene.
    Runtime runtime;
    SceneNode& root = runtime.GetScene().CreateNode("Chest");
    SceneNode& lid = runtime.GetScene().CreateNode("Lid");
    SceneNode& hinge = runtime.GetScene().CreateNode("Hinge");
    // Two tracks on different nodes over the same half second, so one Advance has to move both the
    // lid and its child.
    Asset<AnimationClip> open = Clip("OptionsOpen", {Track("Lid/Hinge", AnimatedProperty::Rotation,
                                                           {{0.0f, {0, 0, 0}}, {0.5f, {0, 0, 90}}}),
                                                     Track("Lid", AnimatedProperty::Position,
                                                           {{0.0f, {0, 0, 0}}, {0.5f, {0, 2, 0}}})});
    Asset<AnimationClip> close = Clip("OptionsClose", {Track("Lid", AnimatedProperty::Scale,
                                                             {{0.0f, {1, 1, 1}}, {0.5f, {0, 0, 0}}})});
};

TEST_F(Animated, TheDefaultClipPlaysOnChildrenAndStopsOnItsLastPose) {
    Anim().SetDefaultClip(open);
    ASSERT_TRUE(Anim().Play());
    EXPECT_TRUE(Anim().IsPlaying());
    // Half way through the 0.5 second clip: the lid is at 1 of 2 and the hinge at 45 of 90
    // degrees.
    Anim().Advance(0.25f);
    EXPECT_NEAR(lid.LocalPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(hinge.LocalEulerAngles().z, 45.0f, 1e-2f);
    // Brings the total to 1.25 seconds, well past the end. The clip must stop on its last key,
    // neither running beyond it nor returning to the start.
    Anim().Advance(1.0f);
    EXPECT_FALSE(Anim().IsPlaying());
    EXPECT_NEAR(lid.LocalPosition().y, 2.0f, 1e-4f);
    EXPECT_NEAR(hinge.LocalEulerAngles().z, 90.0f, 1e-2f);
}

TEST_F(Animated, ANamedStatePlaysThatClipAndAnUnknownNameChangesNothing) {
    Anim().AddClip(open);
    Anim().AddClip(close);
    ASSERT_TRUE(Anim().Play("OptionsClose"));
    EXPECT_TRUE(Anim().IsPlaying("OptionsClose"));
    EXPECT_FALSE(Anim().IsPlaying("OptionsOpen"));
    // The scale falls from 1 to 0 in half a second, so a quarter of a second leaves 0.5.
    Anim().Advance(0.25f);
    EXPECT_NEAR(lid.LocalScale().x, 0.5f, 1e-4f);
    // A refused name must leave the running clip alone, which the next check confirms.
    EXPECT_FALSE(Anim().Play("OptionsWobble"));
    EXPECT_TRUE(Anim().IsPlaying("OptionsClose"));
    EXPECT_FALSE(Anim().Play());  // no default clip
}

TEST_F(Animated, StopFreezesThePoseWhereItIs) {
    Anim().SetDefaultClip(open);
    Anim().Play();
    Anim().Advance(0.1f);
    Anim().Stop();
    EXPECT_FALSE(Anim().IsPlaying());
    Vec3 held = lid.LocalPosition();
    // Had the clip gone on, this would take it from 0.1 to 0.4 seconds and the lid from 0.4 to
    // 1.6. The pose is compared exactly because nothing should write to it.
    Anim().Advance(0.3f);
    EXPECT_EQ(lid.LocalPosition(), held);
}

TEST_F(Animated, ALoopingClipWrapsRoundItsLength) {
    Anim().SetDefaultClip(Clip("Bob", {Track("Lid", AnimatedProperty::Position, {{0.0f, {0, 0, 0}}, {1.0f, {0, 1, 0}}})},
                               true));
    Anim().Play();
    // Two whole laps of the one second clip and a quarter of the next, so both the time and the
    // height come out at 0.25.
    Anim().Advance(2.25f);
    EXPECT_TRUE(Anim().IsPlaying());
    EXPECT_NEAR(Anim().Time(), 0.25f, 1e-4f);
    EXPECT_NEAR(lid.LocalPosition().y, 0.25f, 1e-4f);
}

TEST_F(Animated, TheRuntimeFrameAdvancesItAndPlayOnStartBeginsAtActivation) {
    SceneNode& button = runtime.GetScene().CreateNode("Button");
    // Switched off before the component is added, so that activation happens with the default clip
    // already in place and can start it without a call to Play().
    button.SetActive(false);
    Animation& a = button.AddComponent<Animation>();
    a.SetDefaultClip(Clip("Press", {Track("", AnimatedProperty::Scale, {{0.0f, {1, 1, 1}}, {0.1f, {2, 2, 2}}})}));
    button.SetActive(true);
    EXPECT_TRUE(a.IsPlaying());
    // Twelve frames make 0.2 seconds, twice the length of the clip, so it has ended and holds its
    // last scale. The empty track path means the button itself.
    for (int i = 0; i < 12; ++i) runtime.Frame(1.0 / 60.0);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_NEAR(button.LocalScale().x, 2.0f, 1e-4f);
}

TEST_F(Animated, ATrackWhoseNodeIsMissingIsSkipped) {
    // The track with no matching node comes first, so the test also shows that skipping it does
    // not keep later tracks from playing.
    Anim().SetDefaultClip(Clip("Half", {Track("Nowhere", AnimatedProperty::Position, {{0, {5, 5, 5}}, {1, {5, 5, 5}}}),
                                        Track("Lid", AnimatedProperty::Position, {{0, {0, 0, 0}}, {1, {0, 3, 0}}})}));
    Anim().Play();
    Anim().Advance(1.0f);
    EXPECT_NEAR(lid.LocalPosition().y, 3.0f, 1e-4f);
}

// The friend's machine: idle loops until "happy", then the happy clip loops.
class FriendAnimator : public ::testing::Test {
protected:
    // Transitions name states by their index in the order pushed here: 0 is Idle, 1 is Happy, 2 is
    // Rest. Idle and Rest loop through the state's flag, as their clips are built without looping.
    // Happy plays once for half a second and then leaves for Rest.
    FriendAnimator() {
        auto c = std::make_shared<AnimatorController>();
        c->states.push_back({"Idle", Clip("Idle", {Track("", AnimatedProperty::Position, {{0.0f, {0, 0, 0}}, {1.0f, {0, 1, 0}}})}), true, 1.0f});
        c->states.push_back({"Happy", Clip("Jump", {Track("", AnimatedProperty::Position, {{0.0f, {0, 10, 0}}, {0.5f, {0, 20, 0}}})}), false, 1.0f});
        c->states.push_back({"Rest", Clip("Rest", {Track("", AnimatedProperty::Position, {{0.0f, {0, -5, 0}}, {1.0f, {0, -5, 0}}})}), true, 1.0f});
        AnimatorTransition toHappy;
        toHappy.from = 0;
        toHappy.to = 1;
        // The trigger has to be registered on the controller, which hands back the value the
        // transition stores. SetTrigger refuses names that were not added.
        toHappy.trigger = c->AddTrigger("happy");
        toHappy.fade = 0.0f;
        // No trigger is set on this one, so it is taken when the clip of its state ends.
        AnimatorTransition whenDone;
        whenDone.from = 1;
        whenDone.to = 2;
        whenDone.fade = 0.0f;
        c->transitions = {toHappy, whenDone};
        // Comes last, once the states and transitions are complete. The animator already exists
        // here, since member initialisers run before the constructor's body.
        animator.SetController(Asset<AnimatorController>(c, ""));
    }

    Runtime runtime;
    SceneNode& node = runtime.GetScene().CreateNode("Friend");
    Animator& animator = node.AddComponent<Animator>();
};

TEST_F(FriendAnimator, StartsInTheDefaultStateAndPlaysItsClip) {
    EXPECT_EQ(animator.CurrentState(), "Idle");
    animator.Advance(0.5f);
    EXPECT_NEAR(node.LocalPosition().y, 0.5f, 1e-4f);
    // 1.5 seconds in total wraps round the one second clip to 0.5, the same height as before.
    animator.Advance(1.0f);  // looping
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_NEAR(node.LocalPosition().y, 0.5f, 1e-4f);
}

TEST_F(FriendAnimator, TheHappyTriggerMovesToHappyAndIsUsedUp) {
    animator.Advance(0.2f);
    ASSERT_TRUE(animator.SetTrigger("happy"));
    EXPECT_TRUE(animator.IsTriggerSet("happy"));
    // The step that takes the transition starts the new clip at time 0 and does not also spend the
    // 0.1 seconds on it: the height is 10, where 0.1 seconds into the jump would give 12.
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.IsInState("Happy"));
    EXPECT_FALSE(animator.IsTriggerSet("happy"));
    EXPECT_NEAR(node.LocalPosition().y, 10.0f, 1e-4f);
}

TEST_F(FriendAnimator, AClipThatEndsMovesOnByItsTriggerlessTransition) {
    animator.SetTrigger("happy");
    animator.Advance(0.01f);
    ASSERT_TRUE(animator.IsInState("Happy"));
    // Longer than the half second jump, so the clip ends within this step and the state changes to
    // Rest.
    animator.Advance(0.6f);
    EXPECT_TRUE(animator.IsInState("Rest"));
    // One more step lets Rest write its pose. Both of its keys are at -5, so the exact time in the
    // clip does not matter.
    animator.Advance(0.01f);
    EXPECT_NEAR(node.LocalPosition().y, -5.0f, 1e-4f);
}

TEST_F(FriendAnimator, ATriggerWithNoTransitionFromHereWaitsUntilOneUsesIt) {
    animator.SetTrigger("happy");
    animator.Advance(0.01f);
    animator.Advance(0.6f);
    ASSERT_TRUE(animator.IsInState("Rest"));
    // The transition on "happy" leaves from Idle alone. In Rest nothing uses the trigger, so it
    // stays set until ResetTrigger clears it.
    animator.SetTrigger("happy");
    animator.Advance(0.1f);
    EXPECT_TRUE(animator.IsInState("Rest"));
    EXPECT_TRUE(animator.IsTriggerSet("happy"));
    animator.ResetTrigger("happy");
    EXPECT_FALSE(animator.IsTriggerSet("happy"));
}

TEST_F(FriendAnimator, AnUnknownTriggerIsRefused) {
    EXPECT_FALSE(animator.SetTrigger("sad"));
    EXPECT_FALSE(animator.IsTriggerSet("sad"));
}

TEST_F(FriendAnimator, PlayJumpsToAStateByName) {
    EXPECT_TRUE(animator.Play("Rest"));
    EXPECT_TRUE(animator.IsInState("Rest"));
    // An unknown state returns false and leaves the current one as it was.
    EXPECT_FALSE(animator.Play("Dance"));
    EXPECT_TRUE(animator.IsInState("Rest"));
}

TEST_F(FriendAnimator, AFadeBlendsFromThePoseItLeaves) {
    // Works on a copy of the fixture's controller, so the fade can be changed without touching the
    // one the animator holds. Transition 0 is the one from Idle to Happy.
    auto c = std::make_shared<AnimatorController>(*animator.Controller());
    c->transitions[0].fade = 0.2f;
    animator.SetController(Asset<AnimatorController>(c, ""));
    animator.Advance(0.5f);  // idle at y = 0.5
    animator.SetTrigger("happy");
    animator.Advance(0.01f);  // enters the jump; the fade starts from here
    ASSERT_TRUE(animator.IsInState("Happy"));
    animator.Advance(0.1f);  // half way: between the idle pose and the jump's y = 12
    float y = node.LocalPosition().y;
    // Half way through the fade an even blend of 0.5 and 12 is 6.25. The bounds are loose so that
    // they do not fix the shape of the fade, yet either pose on its own falls outside them.
    EXPECT_GT(y, 1.0f);
    EXPECT_LT(y, 11.5f);
    animator.Advance(0.15f);  // the fade is over: the jump's own pose
    // The jump's time has run on during the fade: 0.1 + 0.15 is 0.25 seconds, half of the clip,
    // which gives 15.
    EXPECT_NEAR(node.LocalPosition().y, 10.0f + 0.25f / 0.5f * 10.0f, 1e-3f);
}

TEST(AnimatorControllerFile, ReadsStatesTransitionsAndTriggers) {
    Resources resources;
    std::string error;
    // The file refers to states by name and the parsed controller by index, so "B" becomes 1. A
    // "from" of "*" becomes kAnyState, a transition without a trigger gets kNoTrigger, and a state
    // may go without a clip.
    auto c = AnimatorController::Parse(resources, "Animators/Friend.json", R"({ "version": 1, "defaultState": "B",
        "states": [ { "name": "A" }, { "name": "B", "loop": true, "speed": 2 } ],
        "transitions": [ { "from": "*", "to": "A", "trigger": "happy", "fade": 0.3 },
                         { "from": "A", "to": "B" } ] })",
                                       error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->defaultState, 1);
    ASSERT_EQ(c->states.size(), 2u);
    EXPECT_TRUE(c->states[1].loop);
    EXPECT_FLOAT_EQ(c->states[1].speed, 2.0f);
    ASSERT_EQ(c->transitions.size(), 2u);
    EXPECT_EQ(c->transitions[0].from, AnimatorTransition::kAnyState);
    EXPECT_EQ(c->transitions[0].trigger, c->FindTrigger("happy"));
    EXPECT_FLOAT_EQ(c->transitions[0].fade, 0.3f);
    EXPECT_EQ(c->transitions[1].trigger, AnimatorTransition::kNoTrigger);
}

TEST(AnimatorControllerFile, RefusesUnknownStatesAndFields) {
    Resources resources;
    // In order: a transition to an unknown state, an unknown default state, an empty list of
    // states, two states with the same name, a clip that cannot be found, and an unknown top-level
    // field.
    const char* broken[] = {
        R"({ "version": 1, "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "to": "Z" } ] })",
        R"({ "version": 1, "states": [ { "name": "A" } ], "defaultState": "Q" })",
        R"({ "version": 1, "states": [] })",
        R"({ "version": 1, "states": [ { "name": "A" }, { "name": "A" } ] })",
        R"({ "version": 1, "states": [ { "name": "A", "clip": "Animations/Missing" } ] })",
        R"({ "version": 1, "states": [ { "name": "A" } ], "layers": 2 })",
    };
    for (const char* text : broken) {
        std::string error;
        EXPECT_FALSE(AnimatorController::Parse(resources, "Animators/Bad.json", text, error)) << text;
        EXPECT_NE(error.find("Animators/Bad.json"), std::string::npos) << error;
    }
}

}  // namespace
