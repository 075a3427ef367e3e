// Colliders switched off and on again: they come back at the size they have when they come back,
// whatever the world kept from before, and a second switched-off collider of the old size does not
// lend them its shape.

#include "PhysicsFixture.h"
#include "support/CaseNames.h"

using namespace PhysicsTesting;

namespace {

struct ComebackCase {
    const char* name;
    Vec3 sizeWhileOff;   // the floor's box size set while it is off
    Vec3 scaleWhileOff;  // the floor node's scale set while it is off
    float restingY;      // where a ball of radius 0.5 comes to rest on it
};

class SwitchingTest : public PhysicsFixture, public ::testing::WithParamInterface<ComebackCase> {};

TEST_P(SwitchingTest, AColliderSwitchedBackOnHasItsSizeOfThen) {
    const ComebackCase& c = GetParam();
    SceneNode& floor = StaticBox("Floor", {0, 0, 0}, {20, 1, 20});
    SceneNode& twin = StaticBox("Twin", {100, 0, 0}, {20, 1, 20});  // the old size, switched off beside it
    Frames(1);
    floor.SetActive(false);
    twin.SetActive(false);
    Frames(1);
    floor.GetComponent<BoxCollider>()->SetSize(c.sizeWhileOff);
    floor.SetLocalScale(c.scaleWhileOff);
    floor.SetActive(true);
    RigidBody& ball = DynamicSphere("Ball", {0, 6, 0}, 0.5f);
    Frames(200);
    EXPECT_NEAR(ball.Node().Position().y, c.restingY, 0.03f);
    twin.SetActive(true);
    Frames(1);
    EXPECT_NEAR(ball.Node().Position().y, c.restingY, 0.03f) << "the twin coming back changes nothing here";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SwitchingTest,
    ::testing::Values(ComebackCase{"Unchanged", {20, 1, 20}, {1, 1, 1}, 1.0f},
                      ComebackCase{"Thicker", {20, 3, 20}, {1, 1, 1}, 2.0f},
                      ComebackCase{"Thinner", {20, 0.2f, 20}, {1, 1, 1}, 0.6f},
                      ComebackCase{"ScaledUp", {20, 1, 20}, {1, 2, 1}, 1.5f}),
    TestSupport::ByName());

}  // namespace
