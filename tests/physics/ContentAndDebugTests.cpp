// Physics components read from content files, and the debug view's line lists.

#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/reflect/Resources.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Template.h"

using namespace PhysicsTesting;

namespace {

// Builds small scenes from JSON text or fixture helpers and checks what the physics components and
// the world report about them. In the content tests, text goes through Template::Parse and
// Scene::Instantiate, and the resulting nodes are searched for components whose values are
// compared with the text. The debug tests place colliders, have the world fill a list of lines and
// measure the endpoints. The view has to be switched on before that list gets any lines. Frames
// are stepped only where motion itself is tested.
class PhysicsContentTest : public PhysicsFixture {
protected:
    // A parse failure is reported with the parser's own message. The check is an EXPECT because
    // gtest's fatal assertions need a function returning void, and this one returns the root node.
    SceneNode& Instantiate(const std::string& text) {
        std::string error;
        source = Template::Parse(runtime.GetResources(), "Test/Lever", text, error);
        EXPECT_TRUE(source) << error;
        return scene.Instantiate(*source);
    }
    // Keeps the parsed template alive beyond Instantiate; a second call replaces it.
    std::shared_ptr<const Template> source;
};

TEST_F(PhysicsContentTest, EveryComponentIsKnownToContentFilesWithItsFieldsInOrder) {
    struct Expected {
        const char* type;
        std::vector<std::string> fields;
    };
    const Expected expected[] = {
        {"RigidBody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "linearFactor", "angularFactor", "automaticCenterOfMass", "centerOfMass", "sleepThreshold"}},
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
        {"HingeJoint", {"connectedBody", "anchor", "axis", "useLimits", "limits", "useSpring", "spring", "enableCollision"}},
    };
    // Whole vectors are compared, so a missing, extra, renamed or reordered field fails. A field
    // added to one of these components has to be added here at the same position.
    for (const Expected& e : expected) {
        const TypeInfo* type = TypeRegistry::FindComponent(e.type);
        ASSERT_NE(type, nullptr) << e.type;
        std::vector<std::string> names;
        for (const FieldInfo& field : type->fields) names.push_back(field.name);
        EXPECT_EQ(names, e.fields) << e.type;
    }
}

// The stick stands at y = 2 with its anchor 1.5 lower, so the hinge sits at y = 0.5, the top face
// of the base. The custom centre of mass lies 0.5 to the right, so gravity turns the stick
// clockwise, a negative angle, until min stops it at -60. The spring is switched off; only its
// values are read back.
TEST_F(PhysicsContentTest, ALeverReadFromAFileHingesOnItsBase) {
    SceneNode& root = Instantiate(R"({"version":1,"root":{"name":"Lever","children":[
        {"name":"Base","layer":"Solid","components":[
            {"type":"BoxCollider","size":[2,1,1]},
            {"type":"RigidBody","isKinematic":true}]},
        {"name":"Stick","position":[0,2,0],"components":[
            {"type":"CapsuleCollider","radius":0.25,"height":3,"direction":"Y"},
            {"type":"RigidBody","mass":2,"linearFactor":[1,1,0],"angularFactor":[0,0,1],
             "automaticCenterOfMass":false,"centerOfMass":[0.5,0,0]},
            {"type":"HingeJoint","connectedBody":"Base:RigidBody","anchor":[0,-1.5,0],"axis":[0,0,1],
             "useLimits":true,"limits":{"min":-60,"max":0,"bounciness":0},
             "useSpring":false,"spring":{"spring":10000,"damper":0,"targetPosition":-60}}]}]}})");
    SceneNode* stick = root.Find("Stick");
    ASSERT_NE(stick, nullptr);
    RigidBody* body = stick->GetComponent<RigidBody>();
    HingeJoint* hinge = stick->GetComponent<HingeJoint>();
    ASSERT_TRUE(body && hinge);
    EXPECT_EQ(body->Mass(), 2.0f);
    EXPECT_EQ(body->AngularFactor(), (Vec3{0, 0, 1}));
    EXPECT_EQ(hinge->ConnectedBody(), root.Find("Base")->GetComponent<RigidBody>());
    EXPECT_EQ(hinge->Limits().min, -60.0f);
    EXPECT_EQ(hinge->Spring().spring, 10000.0f);
    EXPECT_EQ(stick->GetComponent<CapsuleCollider>()->GetDirection(), CapsuleCollider::Direction::Y);

    Frames(100);
    EXPECT_NEAR(hinge->Angle(), -60.0f, 2.5f) << "its heavy right side pulls it down to the limit";
    EXPECT_NEAR(root.Find("Base")->Position().y, 0.0f, 1e-6f) << "the kinematic base does not move";
}

// The sphere spans y from -2 to 4. Both probes depend on the centre offset: around the node's
// origin, 3.9 would be outside the radius of 3 and -2.1 inside it.
TEST_F(PhysicsContentTest, ColliderFieldsSurviveTheFile) {
    SceneNode& root = Instantiate(R"({"version":1,"root":{"name":"Zone","components":[
        {"type":"SphereCollider","isTrigger":true,"center":[0,1,0],"radius":3}]}})");
    SphereCollider* sphere = root.GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->IsTrigger());
    EXPECT_EQ(sphere->Center(), (Vec3{0, 1, 0}));
    EXPECT_EQ(sphere->Radius(), 3.0f);
    EXPECT_TRUE(sphere->Contains({0, 3.9f, 0}));
    EXPECT_FALSE(sphere->Contains({0, -2.1f, 0}));
}

class DebugViewTest : public PhysicsFixture {};

TEST_F(DebugViewTest, NothingIsDrawnWhileTheViewIsOff) {
    StaticBox("Box", {0, 0, 0}, {1, 1, 1});
    world.Raycast({0, 5, 0}, Vec3::Down());
    std::vector<DebugLine> lines;
    world.FillDebugLines(lines);
    EXPECT_TRUE(lines.empty());
}

TEST_F(DebugViewTest, ABoxIsTwelveEdgesWhereItStandsAndRaysEndWhereTheyHit) {
    world.SetDebugViewEnabled(true);
    StaticBox("Box", {3, 0, 0}, {2, 2, 2});
    std::vector<DebugLine> lines;
    world.FillDebugLines(lines);
    ASSERT_EQ(lines.size(), 12u);
    for (const DebugLine& line : lines) {
        for (const Vec3& end : {line.from, line.to}) {
            EXPECT_NEAR(std::fabs(end.x - 3), 1.0f, 1e-5f) << "every corner of the box is one from its centre";
            EXPECT_NEAR(std::fabs(end.y), 1.0f, 1e-5f);
        }
        EXPECT_NEAR((line.to - line.from).Magnitude(), 2.0f, 1e-4f) << "each edge is one side of the box";
    }

    // The box's near face is at x = 3 - 1 = 2. The two rays add two lines after the twelve edges,
    // in the order they were cast, so indexes 12 and 13 are the hit and the miss.
    world.Raycast({0, 0, 0}, {1, 0, 0});
    world.Raycast({0, 0, 0}, {0, 1, 0}, 5.0f);
    lines.clear();
    world.FillDebugLines(lines);
    ASSERT_EQ(lines.size(), 14u);
    const DebugLine& hit = lines[12];
    const DebugLine& miss = lines[13];
    EXPECT_NEAR(hit.to.x, 2.0f, 1e-3f) << "the ray stops at the face it hit";
    EXPECT_NEAR(miss.to.y, 5.0f, 1e-4f) << "a miss is drawn to its full length";
    EXPECT_NE(hit.colour, miss.colour);
}

TEST_F(DebugViewTest, BodiesAreDrawnWhereTheSimulationHasThem) {
    world.SetDebugViewEnabled(true);
    RigidBody& ball = DynamicSphere("Ball", {0, 10, 0}, 0.5f);
    // The ball falls first, so a view still drawing it at its starting height would put the top at
    // 10.5 and fail.
    Frames(20);
    std::vector<DebugLine> lines;
    world.FillDebugLines(lines);
    ASSERT_FALSE(lines.empty());
    float top = -1e9f;
    for (const DebugLine& line : lines) top = std::max(top, std::max(line.from.y, line.to.y));
    EXPECT_NEAR(top, ball.Node().Position().y + 0.5f, 0.02f);
}

}  // namespace
