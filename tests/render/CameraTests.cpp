// The matrices behind drawing, and the camera's mapping between the world and the screen under
// the game's convention (the camera turned 180° about Y looks along −Z; screen right is −X).

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/device/Device.h"
#include "platform/math/Mat4.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

using namespace Engine;

namespace {

// Checks the matrix maths against results reached another way, such as the quaternion, the scene
// graph or points whose image is known, and then the camera built on the same conventions. The
// camera tests share a fixture that stands at z = 10 and faces the world origin, and project world
// points to pixels or cast pixels back out as rays. Most of them pass the screen size explicitly,
// so they do not depend on the device. The last ones cover framing on screens taller or wider than
// the design.
bool Near(const Vec3& a, const Vec3& b, float eps = 1e-4f) { return Vec3::Approximately(a, b, eps); }

TEST(Mat4, RotationTurnsVectorsLikeTheQuaternion) {
    Quat q = Quat::Euler(30, 70, -20);
    Vec3 v{1, 2, 3};
    EXPECT_TRUE(Near(Mat4::Rotation(q).MultiplyDirection(v), q * v));
}

TEST(Mat4, ProductOfParentAndChildTrsMatchesTheSceneGraph) {
    Runtime runtime;
    SceneNode& parent = runtime.GetScene().CreateNode("Parent");
    SceneNode& child = runtime.GetScene().CreateNode("Child", &parent);
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalRotation(Quat::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 1, 1});
    child.SetLocalRotation(Quat::Euler(45, 0, 0));
    // The parent goes on the left, so a point passes through the child's transform first and the
    // parent's second. Swapping the factors would give a different matrix.
    Mat4 world = Mat4::TRS(parent.LocalPosition(), parent.LocalRotation(), parent.LocalScale()) *
                 Mat4::TRS(child.LocalPosition(), child.LocalRotation(), child.LocalScale());
    Vec3 p{0.5f, -1, 2};
    EXPECT_TRUE(Near(world.MultiplyPoint3x4(p), child.TransformPoint(p), 1e-4f));
}

TEST(Mat4, InverseUndoesTheMatrix) {
    Mat4 m = Mat4::TRS({4, -2, 7}, Quat::Euler(10, 20, 30), {1, 3, 0.5f});
    Mat4 identity = m * Mat4::Inverse(m);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(identity.At(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
    }
    // A zero scale on Y flattens space and has no inverse. The result is expected to hold 0 here
    // instead of an infinity or NaN from dividing by a zero determinant.
    Mat4 singular = Mat4::Scale({1, 0, 1});
    EXPECT_EQ(Mat4::Inverse(singular).At(0, 0), 0.0f);
}

TEST(Mat4, PerspectiveMapsTheClipPlanesToTheDepthRangeAndKeepsViewDepthInW) {
    // A 60 degree vertical field, width half the height, and clip planes at 1 and 100. View space
    // looks along +Z; MultiplyPoint returns the point after the divide and hands out w, the depth,
    // separately.
    Mat4 p = Mat4::Perspective(60, 0.5f, 1.0f, 100.0f);
    float w = 0;
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 1}, &w).z, -1.0f, 1e-5f);
    EXPECT_NEAR(w, 1.0f, 1e-6f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}, &w).z, 1.0f, 1e-4f);
    EXPECT_NEAR(w, 100.0f, 1e-4f);
    // The top edge of the view at depth d sits at d·tan(30°).
    EXPECT_NEAR(p.MultiplyPoint({0, 10 * std::tan(30 * Mathf::kDeg2Rad), 10}).y, 1.0f, 1e-5f);
}

TEST(Mat4, LookAtPutsTheTargetStraightAhead) {
    Mat4 view = Mat4::LookAt({3, 4, 5}, {3, 4, -5});
    EXPECT_TRUE(Near(view.MultiplyPoint3x4({3, 4, 5}), Vec3::Zero()));
    // The target is 10 units from the eye, and ahead is +Z in view space, so it lands at (0, 0,
    // 10).
    EXPECT_TRUE(Near(view.MultiplyPoint3x4({3, 4, -5}), {0, 0, 10}));
}

TEST(Mat4, OrthographicMapsTheBoxToTheUnitCube) {
    // The arguments are left, right, bottom, top, near and far. The two opposite corners checked
    // below must reach -1 and +1 on every axis, with near at -1.
    Mat4 o = Mat4::Orthographic(-2, 6, 0, 4, 1, 11);
    EXPECT_TRUE(Near(o.MultiplyPoint3x4({-2, 0, 1}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint3x4({6, 4, 11}), {1, 1, 1}));
}

class GameCamera : public ::testing::Test {
protected:
    GameCamera() {
        node.SetPosition({0, 0, 10});
        node.SetRotation(Quat::Euler(0, 180, 0));
        camera.SetFieldOfView(60);
    }
    // The order of these members matters: the node comes from the runtime's scene, and the camera
    // is added to the node.
    Runtime runtime;
    SceneNode& node = runtime.GetScene().CreateNode("Camera");
    Camera& camera = node.AddComponent<Camera>();
    static constexpr float kW = 540, kH = 960;
};

TEST_F(GameCamera, LooksAlongMinusZWithWorldMinusXOnTheRight) {
    Vec3 center = camera.WorldToScreenPoint({0, 0, 0}, kW, kH);
    EXPECT_NEAR(center.x, kW / 2, 1e-3f);
    EXPECT_NEAR(center.y, kH / 2, 1e-3f);
    // The z of a screen point is its distance along the view direction in world units, here from z
    // = 10 to the origin. It turns negative behind the camera, as the last check shows.
    EXPECT_NEAR(center.z, 10.0f, 1e-4f);
    EXPECT_GT(camera.WorldToScreenPoint({-2, 0, 0}, kW, kH).x, kW / 2);
    EXPECT_LT(camera.WorldToScreenPoint({2, 0, 0}, kW, kH).x, kW / 2);
    EXPECT_GT(camera.WorldToScreenPoint({0, 2, 0}, kW, kH).y, kH / 2);
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, 20}, kW, kH).z, 0.0f);  // behind the camera
}

TEST_F(GameCamera, APixelsRayLeadsBackToThatPixel) {
    Vec3 origin, direction;
    camera.ScreenPointToRay({kW / 2, kH / 2}, kW, kH, origin, direction);
    EXPECT_TRUE(Near(direction, Vec3::Back()));
    camera.ScreenPointToRay({100, 800}, kW, kH, origin, direction);
    // Each point along the ray must project to the same pixel, so the distance of 37 is arbitrary.
    Vec3 seen = camera.WorldToScreenPoint(origin + direction * 37.0f, kW, kH);
    EXPECT_NEAR(seen.x, 100.0f, 0.05f);
    EXPECT_NEAR(seen.y, 800.0f, 0.05f);
}

// Without a size argument the projection uses the device's screen, so the centre of 200 by 400 is
// (100, 200).
TEST_F(GameCamera, TheDevicesScreenIsTheDefaultScreen) {
    runtime.GetDevice().SetScreenSize(200, 400);
    Vec3 center = camera.WorldToScreenPoint(Vec3::Zero());
    EXPECT_NEAR(center.x, 100.0f, 1e-3f);
    EXPECT_NEAR(center.y, 200.0f, 1e-3f);
}

// An inactive node and a disabled component each take a camera out of the choice, and with none
// left the result is null, which callers have to expect.
TEST_F(GameCamera, TheMainCameraIsTheActiveOneWithTheHighestDepth) {
    EXPECT_EQ(Camera::Main(runtime.GetScene()), &camera);
    SceneNode& other = runtime.GetScene().CreateNode("Overlay");
    Camera& top = other.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(runtime.GetScene()), &camera);  // equal depth: the first
    top.SetDepth(1);
    EXPECT_EQ(Camera::Main(runtime.GetScene()), &top);
    top.Node().SetActive(false);
    EXPECT_EQ(Camera::Main(runtime.GetScene()), &camera);
    camera.SetEnabled(false);
    EXPECT_EQ(Camera::Main(runtime.GetScene()), nullptr);
}

// A room is framed for a 9:16 phone; taller phones must still see its whole width.
struct AspectCase {
    const char* name;
    float width, height;
};
// The first entry is the design ratio itself, where nothing should change; the others are
// progressively taller.
const AspectCase kAspects[] = {{"16:9", 1080, 1920}, {"19.5:9", 1080, 2340}, {"20:9", 1080, 2400}, {"22.5:9", 1080, 2700}};

TEST_F(GameCamera, ADesignAspectKeepsTheRoomsWidthOnTallerScreensAndTheHeightOnWiderOnes) {
    camera.SetDesignAspect(1080.0f / 1920.0f);
    // A point on the left edge of the designed view, 100 units in front of the camera.
    const float halfWidth = 100.0f * std::tan(camera.FieldOfView() * 0.5f * Mathf::kDeg2Rad) * 1080.0f / 1920.0f;
    // Right is added to reach the left edge because this camera sees world +X on the left. The
    // half width is 100 · tan(30°) · 0.5625, about 32.5 units.
    const Vec3 leftEdge = camera.Node().Position() + Vec3::Back() * 100.0f + Vec3::Right() * halfWidth;
    for (const AspectCase& a : kAspects) {
        Vec3 seen = camera.WorldToScreenPoint(leftEdge, a.width, a.height);
        EXPECT_NEAR(seen.x, 0.0f, 0.5f) << a.name << ": the designed width fills the screen's width";
        // Keeping the width on a narrower screen means widening the vertical field. At 1080 by
        // 2700 the ratio is 0.4, so the half angle's tangent grows by 0.5625 / 0.4 and 60 degrees
        // becomes about 78.
        EXPECT_GE(camera.FieldOfViewFor(a.width / a.height), camera.FieldOfView() - 1e-4f) << a.name;
    }
    // A wider screen (a tablet) keeps the authored vertical field.
    EXPECT_FLOAT_EQ(camera.FieldOfViewFor(0.75f), camera.FieldOfView());
    // Zero switches the design aspect off; with it on, the 0.4 ratio checked next would have
    // widened the field.
    camera.SetDesignAspect(0.0f);
    EXPECT_FLOAT_EQ(camera.FieldOfViewFor(9.0f / 22.5f), camera.FieldOfView()) << "no design aspect, no change";
}

// At 1080 by 2400 the ratio is 0.45, below the design's 0.5625, so the widened field is in force.
// Rays and projection must both use it, or this pixel near the corner would not come back to
// itself.
TEST_F(GameCamera, RaysThroughATallScreenMatchItsFraming) {
    camera.SetDesignAspect(1080.0f / 1920.0f);
    Vec3 origin, direction;
    camera.ScreenPointToRay({10, 2300}, 1080, 2400, origin, direction);
    Vec3 seen = camera.WorldToScreenPoint(origin + direction * 50.0f, 1080, 2400);
    EXPECT_NEAR(seen.x, 10.0f, 0.05f);
    EXPECT_NEAR(seen.y, 2300.0f, 0.05f);
}

}  // namespace
