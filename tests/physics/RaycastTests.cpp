// Raycasts: the nearest hit with point, normal and distance; layer masks; which node a hit
// names; triggers seen or not; rays that start inside a collider.

#include "PhysicsFixture.h"
#include "support/CaseNames.h"

using namespace PhysicsTesting;

namespace {

class RaycastTest : public PhysicsFixture {
protected:
    int Layer(const char* name) { return Layers::NameToLayer(name); }
};

TEST_F(RaycastTest, ReportsTheNearestHitWithPointNormalAndDistance) {
    // Made before the nearer box, so a query that returned the first collider created would report
    // 9 instead of 4.
    StaticBox("Far", {10, 0, 0}, {2, 2, 2});
    SceneNode& near = StaticBox("Near", {5, 0, 0}, {2, 2, 2});
    RayHit hit;
    // The direction has length 2 on purpose. Measured in multiples of it, the face at 5 - 1 = 4
    // would be 2 away; the distance has to come back in world units. No frame has run yet, so new
    // colliders must be visible to queries without a step.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {2, 0, 0}, hit, 100));
    EXPECT_NEAR(hit.point.x, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f) << "the direction is normalised";
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit.collider.Get(), near.GetComponent<BoxCollider>());
    EXPECT_EQ(hit.node.Get(), &near);
    // A static box has no RigidBody, so the hit names the collider's node and leaves the body
    // null.
    EXPECT_EQ(hit.body.Get(), nullptr);
}

TEST_F(RaycastTest, MissesLeaveTheHitUntouched) {
    StaticBox("Box", {5, 0, 0}, {2, 2, 2});
    RayHit hit;
    // A distance no real hit can have, so any write by the failed queries below would show.
    hit.distance = -7;
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 1, 0}, hit, 100));
    // The box's near face is at x = 4, a tenth beyond this reach.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, hit, 3.9f)) << "too short to reach";
    EXPECT_FALSE(world.Raycast({0, 0, 0}, Vec3::Zero(), hit, 100)) << "no direction, no ray";
    EXPECT_EQ(hit.distance, -7.0f);
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0})) << "the default reach is effectively unbounded";
}

struct MaskCase {
    const char* name;
    std::vector<const char*> layers;
    // Zero can stand for a miss because the boxes in this suite have their near faces at 4 and 9.
    float expectedX;  // the face hit, or 0 for no hit
};

class RaycastMaskTest : public RaycastTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMaskTest, SeesOnlyCollidersOnMaskedLayers) {
    StaticBox("Solid", {5, 0, 0}, {2, 2, 2}).SetLayer(Layer("Solid"));
    StaticBox("Movable", {10, 0, 0}, {2, 2, 2}).SetLayer(Layer("Movable"));
    const MaskCase& c = GetParam();
    LayerMask mask;
    // Layer numbers are bit positions. The bits are added to a default mask, so the cases rely on
    // it starting without the Solid and Movable bits; otherwise the Neither case would find a box.
    for (const char* name : c.layers) mask.bits |= 1u << Layer(name);
    RayHit hit;
    const bool found = world.Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, mask);
    if (c.expectedX == 0) {
        EXPECT_FALSE(found);
    } else {
        ASSERT_TRUE(found);
        EXPECT_NEAR(hit.point.x, c.expectedX, 1e-3f);
    }
}

// PastTheSolidOne is the case that shows filtering happens during the search: the ray has to go
// through the Solid box, which fills x from 4 to 6, and carry on to the Movable one at 10 - 1 = 9.
// Filtering only the nearest hit would give a miss.
INSTANTIATE_TEST_SUITE_P(Masks, RaycastMaskTest,
                         ::testing::Values(MaskCase{"Both", {"Solid", "Movable"}, 4}, MaskCase{"SolidOnly", {"Solid"}, 4},
                                           MaskCase{"PastTheSolidOne", {"Movable"}, 9}, MaskCase{"Neither", {"Player"}, 0}),
                         TestSupport::ByName());

TEST_F(RaycastTest, TheDefaultMaskSkipsTheIgnoreRaycastLayer) {
    StaticBox("Hidden", {5, 0, 0}, {2, 2, 2}).SetLayer(Layers::kIgnoreRaycast);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}));
    // The same ray and box with every layer let in, which proves that the miss above came from the
    // mask and not from the geometry.
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, 100, LayerMask::All()));
}

// Two parent and child pairs, each with its box on the child. Only the first parent has a
// RigidBody, so the body alone decides whether the hit names the parent or the child. The collider
// reported is the child's in both cases.
TEST_F(RaycastTest, AHitNamesTheBodysNodeWhenTheColliderHasABody) {
    SceneNode& root = MakeNode("Enemy", {5, 0, 0});
    SceneNode& arm = MakeNode("Arm", {5, 0, 0}, &root);
    BoxCollider& armBox = AddBox(arm, {2, 2, 2});
    RigidBody& body = root.AddComponent<RigidBody>();
    body.SetKinematic(true);
    SceneNode& holder = MakeNode("Holder", {0, 5, 0});
    SceneNode& shelf = MakeNode("Shelf", {0, 5, 0}, &holder);
    AddBox(shelf, {2, 2, 2});

    RayHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), &armBox);
    EXPECT_EQ(hit.body.Get(), &body);
    EXPECT_EQ(hit.node.Get(), &root) << "the body's node, not the collider's";

    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_EQ(hit.node.Get(), &shelf) << "without a body: the collider's own node";
    EXPECT_EQ(hit.body.Get(), nullptr);
}

// Handle and Base both belong to the Lever's single body, and Handle's face at x = 4 is nearer
// than Base's at 9. Filtering by the body, or by the root's layer, could not tell them apart; the
// mask has to be tested against the layer of each collider's own node.
TEST_F(RaycastTest, OneBodysCollidersAreJudgedEachOnItsOwnLayer) {
    SceneNode& root = MakeNode("Lever", {0, 0, 0});
    SceneNode& handle = MakeNode("Handle", {5, 0, 0}, &root);
    AddBox(handle, {2, 2, 2});
    handle.SetLayer(Layer("Other"));
    SceneNode& base = MakeNode("Base", {10, 0, 0}, &root);
    AddBox(base, {2, 2, 2});
    base.SetLayer(Layer("Solid"));
    root.AddComponent<RigidBody>().SetKinematic(true);

    RayHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, Layers::MaskOf({"Solid"})));
    EXPECT_NEAR(hit.point.x, 9.0f, 1e-3f) << "the nearer part on another layer is passed over";
    EXPECT_EQ(hit.collider.Get(), base.GetComponent<BoxCollider>());
}

// Walks through the order of precedence: an explicit Collide or Ignore on the call wins, and the
// world's setting counts only when the call leaves the choice open. The zone's face is at x = 4
// and the wall's at 9, so the hit point tells whether the trigger was seen.
TEST_F(RaycastTest, TriggersAreSeenOnlyWhenAsked) {
    SceneNode& zone = StaticBox("Zone", {5, 0, 0}, {2, 2, 2}, true);
    StaticBox("Wall", {10, 0, 0}, {2, 2, 2});
    RayHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.point.x, 9.0f, 1e-3f) << "off by default: the ray passes through";

    ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, LayerMask::All(), QueryTriggers::Collide));
    EXPECT_EQ(hit.collider.Get(), zone.GetComponent<BoxCollider>());

    world.SetQueriesHitTriggers(true);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.point.x, 4.0f, 1e-3f) << "the engine setting decides when the query does not";
    // Asked while the world setting is still on, so the call's own Ignore has to override it.
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, LayerMask::All(), QueryTriggers::Ignore));
    EXPECT_NEAR(hit.point.x, 9.0f, 1e-3f);
}

TEST_F(RaycastTest, ARayFromInsideABoxDoesNotReportIt) {
    StaticBox("Around", {0, 0, 0}, {4, 4, 4});
    SceneNode& beyond = StaticBox("Beyond", {6, 0, 0}, {2, 2, 2});
    RayHit hit;
    // Starts inside Around, whose sides are at x = -2 and 2. The way out through the side at 2 is
    // not a hit; the first one is Beyond's face at 5, and 5 - 0.5 = 4.5.
    ASSERT_TRUE(world.Raycast({0.5f, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.node.Get(), &beyond);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_FALSE(world.Raycast({0.5f, 0, 0}, {-1, 0, 0}, hit)) << "nothing else that way";
}

TEST_F(RaycastTest, SpheresAndCapsulesAreHitOnTheirSurface) {
    SceneNode& ball = MakeNode("Ball", {0, 5, 0});
    AddSphere(ball, 1);
    SceneNode& pill = MakeNode("Pill", {5, 0, 0});
    CapsuleCollider& capsule = pill.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.5f);
    // The height is the full length with the round ends included, so the pill fills x from 3 to 7
    // and its straight part runs from 3.5 to 6.5.
    capsule.SetHeight(4);
    capsule.SetDirection(CapsuleCollider::Direction::X);
    RayHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-3f);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f) << "a capsule 4 long along x reaches back to x = 3";
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    // x = 6 lies on the straight part, so the surface is exactly one radius above the axis: 5 -
    // 0.5 = 4.5, with the normal pointing straight up.
    ASSERT_TRUE(world.Raycast({6, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "its side, half a unit above its axis";
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // The pill lies along y = 0, five units below this ray, so only the ball itself could be
    // reported.
    EXPECT_FALSE(world.Raycast({0, 5, 0}, {1, 0, 0})) << "from inside the ball, nothing else is in the way";
}

// Only the root is turned. Its quarter turn about z carries the jib's centre from (2, 0, 0) to (0,
// 2, 0), and the unit box's lower face is then at 2 - 0.5 = 1.5. The last ray checks that nothing
// was left at the old place on the x axis.
TEST_F(RaycastTest, ABodysChildCollidersTurnWithTheBody) {
    SceneNode& root = MakeNode("Crane", {0, 0, 0});
    SceneNode& jib = MakeNode("Jib", {2, 0, 0}, &root);
    AddBox(jib, {1, 1, 1});
    root.AddComponent<RigidBody>().SetKinematic(true);
    root.SetRotation(Quat::AngleAxis(90, {0, 0, 1}));
    // The step brings the new rotation to the body's colliders before the rays are cast.
    Frames(1);
    RayHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f) << "turned a quarter about z, the jib stands two above the root";
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-3f);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}));
}

TEST_F(RaycastTest, ScaledNodesScaleTheirColliders) {
    SceneNode& wall = StaticBox("Wall", {10, 0, 0}, {1, 1, 1});
    // Scaled before any step or query, so the first ray already sees a wall 4 wide: 10 - 2 = 8.
    // The later change to 2 gives 10 - 1 = 9, and a frame runs before that ray because the
    // collider is already in the world by then.
    wall.SetLocalScale({4, 1, 1});
    RayHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);

    wall.SetLocalScale({2, 1, 1});
    Frames(1);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f) << "a new scale is picked up at the next step";
}

TEST_F(RaycastTest, ADestroyedColliderIsNotHitEvenBeforeItLeaves) {
    SceneNode& box = StaticBox("Box", {5, 0, 0}, {2, 2, 2});
    // Destruction is finished at the end of a frame, and no frame runs here. The box is therefore
    // only marked when the ray is cast, and the query itself has to pass over it.
    scene.Destroy(box);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}));
}

TEST_F(RaycastTest, AStaticColliderMovedByCodeIsHitWhereItIsAfterTheNextStep) {
    SceneNode& door = StaticBox("Door", {5, 0, 0}, {2, 2, 2});
    door.SetPosition({0, 5, 0});
    // Does the transform part of a step without running one. Both rays are needed: one finds the
    // door at its new place, the other finds the old place empty.
    world.SyncTransforms();
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 1, 0}));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}));
}

}  // namespace
