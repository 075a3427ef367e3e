// The arm's centre-line curve, the scale-free frame conversions and the hair chain laid along a curve.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Runtime.h"
#include "platform/scene/Scene.h"
#include "player/ExtensionsVector.h"
#include "player/HairCurveController.h"
#include "player/RoadAnimationCurve.h"

using namespace Engine;
using OrvekGames::Player::ExtensionsVector;
using OrvekGames::Player::HairCurveController;
using OrvekGames::Player::RoadAnimationCurve;

namespace {

class CurveTest : public ::testing::Test {
protected:
    std::vector<Ref<SceneNode>> Nodes(std::initializer_list<Vec3> positions) {
        std::vector<Ref<SceneNode>> out;
        for (const Vec3& p : positions) {
            SceneNode& n = scene.CreateNode("p", root);
            n.SetLocalPosition(p);
            out.emplace_back(n);
        }
        return out;
    }
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    SceneNode* root = &scene.CreateNode("Root");
};

TEST_F(CurveTest, EmptyCurveEvaluatesToTheOrigin) {
    RoadAnimationCurve curve;
    EXPECT_EQ(curve.EvaluatePosition(0.5f), Vec3::Zero());
    EXPECT_EQ(curve.CurveLength(), 0.0f);
}

TEST_F(CurveTest, TwoNodesTenApartMakeAStraightLine) {
    RoadAnimationCurve curve;
    curve.CreateCurve(Nodes({{1, 2, 0}, {1, 12, 0}}));
    EXPECT_FLOAT_EQ(curve.CurveLength(), 10.0f);
    EXPECT_TRUE(Vec3::Approximately(curve.EvaluatePosition(0), {1, 2, 0}));
    EXPECT_TRUE(Vec3::Approximately(curve.EvaluatePosition(0.5f), {1, 7, 0}));
    EXPECT_TRUE(Vec3::Approximately(curve.EvaluatePosition(1), {1, 12, 0}));
    for (float t : {0.1f, 0.3f, 0.77f}) EXPECT_TRUE(Vec3::Approximately(curve.EvaluatePosition(t), {1, 2 + 10 * t, 0}));
}

TEST_F(CurveTest, KeysAreSpacedByChordLength) {
    RoadAnimationCurve curve;
    // Segments of 1 and 3: the middle node sits a quarter of the way along.
    curve.CreateCurve(Nodes({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}));
    EXPECT_FLOAT_EQ(curve.CurveLength(), 4.0f);
    EXPECT_TRUE(Vec3::Approximately(curve.EvaluatePosition(0.25f), {1, 0, 0}));
    EXPECT_TRUE(Vec3::Approximately(curve.EvaluatePosition(1.0f), {1, 3, 0}));
}

TEST_F(CurveTest, RebuildingReplacesTheOldCurve) {
    RoadAnimationCurve curve;
    curve.CreateCurve(Nodes({{0, 0, 0}, {0, 0, 5}, {0, 0, 9}}));
    curve.CreateCurve(Nodes({{0, 0, 0}, {2, 0, 0}}));
    EXPECT_FLOAT_EQ(curve.CurveLength(), 2.0f);
    EXPECT_TRUE(Vec3::Approximately(curve.EvaluatePosition(1), {2, 0, 0}));
}

TEST_F(CurveTest, NodesInOnePlaceGiveThatPlaceNotTheOrigin) {
    RoadAnimationCurve curve;
    curve.CreateCurve(Nodes({{3, 4, 0}, {3, 4, 0}}));
    EXPECT_EQ(curve.CurveLength(), 0.0f);
    for (float t : {0.0f, 0.5f, 1.0f}) EXPECT_TRUE(Vec3::Approximately(curve.EvaluatePosition(t), {3, 4, 0})) << t;
    // A node on top of the one before is skipped; the rest of the curve stays.
    curve.CreateCurve(Nodes({{0, 0, 0}, {0, 0, 0}, {0, 6, 0}}));
    EXPECT_TRUE(Vec3::Approximately(curve.EvaluatePosition(0.5f), {0, 3, 0}));
}

TEST_F(CurveTest, TheCurveUsesLocalPositionsOfTheNodes) {
    root->SetPosition({100, 0, 0});
    RoadAnimationCurve curve;
    curve.CreateCurve(Nodes({{0, 0, 0}, {0, 4, 0}}));
    EXPECT_TRUE(Vec3::Approximately(curve.EvaluatePosition(1), {0, 4, 0}));
}

TEST_F(CurveTest, SetRotationUsesTheForwardDifferenceBelowNineTenths) {
    // A bend: along x up to the middle, then along y. Near the end the forward difference would
    // look past the last key (flat), so the backward one is used from 0.9 on.
    RoadAnimationCurve curve;
    curve.CreateCurve(Nodes({{0, 0, 0}, {10, 0, 0}}));
    SceneNode& bone = scene.CreateNode("bone", root);
    for (float t : {0.0f, 0.5f, 0.89f, 0.9f, 1.0f}) {
        curve.SetRotation(curve.EvaluatePosition(t), t, bone, *root);
        EXPECT_TRUE(Vec3::Approximately(bone.Up(), {1, 0, 0}, 1e-4f)) << t;
        // Forward = along × world forward = (1,0,0) × (0,0,1) = (0,-1,0).
        EXPECT_TRUE(Vec3::Approximately(bone.Forward(), {0, -1, 0}, 1e-4f)) << t;
    }
}

TEST_F(CurveTest, SetRotationPicksTheDifferenceSideAtNineTenths) {
    // Two segments: the bend at 0.9 of the length. Just before it the bone looks ahead (up the
    // second leg), at 0.9 it looks back (along the first).
    RoadAnimationCurve curve;
    curve.CreateCurve(Nodes({{0, 0, 0}, {9, 0, 0}, {9, 1, 0}}));
    SceneNode& bone = scene.CreateNode("bone", root);
    curve.SetRotation(curve.EvaluatePosition(0.9f), 0.9f, bone, *root);
    const Vec3 atNine = bone.Up();
    const Vec3 back = (curve.EvaluatePosition(0.9f) - curve.EvaluatePosition(0.85f)).Normalized();
    EXPECT_TRUE(Vec3::Approximately(atNine, back, 1e-4f));
    curve.SetRotation(curve.EvaluatePosition(0.89f), 0.89f, bone, *root);
    const Vec3 ahead = (curve.EvaluatePosition(0.94f) - curve.EvaluatePosition(0.89f)).Normalized();
    EXPECT_TRUE(Vec3::Approximately(bone.Up(), ahead, 1e-4f));
}

TEST_F(CurveTest, ToLocalThenToWorldReturnsThePointWhateverTheScale) {
    SceneNode& parent = scene.CreateNode("parent");
    parent.SetPosition({3, -4, 5});
    parent.SetRotation(Quat::Euler(10, 70, -30));
    for (Vec3 scale : {Vec3{1, 1, 1}, Vec3{5, 0.5f, 2}, Vec3{0.01f, 100, 3}}) {
        parent.SetLocalScale(scale);
        const Vec3 p{12, 7, -9};
        const Vec3 local = ExtensionsVector::ToLocal(p, parent);
        EXPECT_NEAR(local.Magnitude(), Vec3::Distance(p, parent.Position()), 1e-3f);  // keeps world length
        EXPECT_TRUE(Vec3::Approximately(ExtensionsVector::ToWorld(local, parent), p, 1e-4f));
    }
}

TEST_F(CurveTest, ToLocalReadsTheParentsAxes) {
    SceneNode& parent = scene.CreateNode("parent");
    parent.SetPosition({1, 1, 0});
    parent.SetRotation(Quat::FromToRotation(Vec3::Up(), Vec3::Right()));  // up turned onto world x
    parent.SetLocalScale({4, 4, 4});
    EXPECT_TRUE(Vec3::Approximately(ExtensionsVector::ToLocal({3, 1, 0}, parent), {0, 2, 0}, 1e-5f));
}

TEST_F(CurveTest, HairBonesLieAlongTheCurveEveryFrame) {
    SceneNode& hair = scene.CreateNode("Hair");
    hair.SetPosition({50, 20, 0});
    HairCurveController& controller = hair.AddComponent<HairCurveController>();
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{0, 4, 0}}) {
        SceneNode& n = scene.CreateNode("node", &hair);
        n.SetLocalPosition(p);
        controller.nodes.emplace_back(n);
    }
    for (int i = 0; i < 5; ++i) controller.bones.emplace_back(scene.CreateNode("bone", &hair));
    runtime.Frame(1.0 / 60);
    for (int i = 0; i < 5; ++i) {
        SceneNode& bone = *controller.bones[static_cast<size_t>(i)];
        EXPECT_TRUE(Vec3::Approximately(bone.LocalPosition(), {0, static_cast<float>(i), 0}, 1e-4f));
        EXPECT_TRUE(Vec3::Approximately(bone.Up(), {0, 1, 0}, 1e-4f));
    }
    // The tip node moves: the next frame follows it.
    controller.nodes[1]->SetLocalPosition({4, 0, 0});
    runtime.Frame(1.0 / 60);
    EXPECT_TRUE(Vec3::Approximately(controller.bones[4]->LocalPosition(), {4, 0, 0}, 1e-4f));
    EXPECT_TRUE(Vec3::Approximately(controller.bones[2]->Up(), {1, 0, 0}, 1e-4f));
}

}  // namespace
