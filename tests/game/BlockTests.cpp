// Room blocks: the one size of a Props/Block instance is the size of both its collider (what an
// arm holds) and its mesh (what a player sees), and the content check refuses a size no block can
// have, naming the file, the node and the field.

#include <gtest/gtest.h>

#include <cstring>

#include <string>

#include "gameplay/Block.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Template.h"
#include "support/CaseNames.h"

using namespace Engine;

namespace {

/// A room holding one block node whose Block component carries `blockFields`.
std::string RoomWithBeam(const std::string& blockFields) {
    return R"({"version":1,"root":{"name":"Room","children":[
        {"name":"Beam","template":"Props/Block","layer":"Solid","position":[0,40,0],
         "components":[{"type":"Block",)" +
           blockFields + R"(},
            {"type":"MeshRenderer","shape":{"cornerRadius":1.2},"materials":["Materials/Rooms/Wood"]}]}]}})";
}

class BlockTest : public ::testing::Test {
protected:
    static RuntimeOptions Options() {
        RuntimeOptions options;
        options.headless = true;
        options.assetsRoot = JELLY_ASSETS_DIR;
        return options;
    }
    std::shared_ptr<const Template> Parse(const std::string& text, std::string& error) {
        return Template::Parse(runtime.GetResources(), "Levels/Beam.json", text, error);
    }
    Runtime runtime{Options()};
};

TEST_F(BlockTest, OneSizeIsTheColliderTheArmHoldsAndTheMeshThePlayerSees) {
    std::string error;
    auto room = Parse(RoomWithBeam(R"("size":[34,6,30])"), error);
    ASSERT_TRUE(room) << error;
    SceneNode& root = runtime.GetScene().Instantiate(*room);
    SceneNode* beam = root.Find("Beam");
    ASSERT_NE(beam, nullptr);

    auto* collider = beam->GetComponent<BoxCollider>();
    auto* renderer = beam->GetComponent<MeshRenderer>();
    ASSERT_TRUE(collider && renderer);
    EXPECT_EQ(collider->Size(), (Vec3{34, 6, 30}));
    EXPECT_EQ(renderer->Shape().size, (Vec3{34, 6, 30}));
    EXPECT_EQ(renderer->Primitive(), PrimitiveKind::RoundedBox) << "the template's mesh";
    EXPECT_FLOAT_EQ(renderer->Shape().cornerRadius, 1.2f) << "the room's own corner radius stays";
    ASSERT_TRUE(renderer->GetMesh());
    const Vec3 extents = renderer->GetMesh()->Bounds().extents;  // the mesh drawn is the block's size
    EXPECT_NEAR(extents.x, 17, 1e-4);
    EXPECT_NEAR(extents.y, 3, 1e-4);
    EXPECT_NEAR(extents.z, 15, 1e-4);

    // The world holds the block at its size: a ray along the beam's top meets its end face.
    RayHit hit;
    ASSERT_TRUE(runtime.Physics().Raycast({100, 42, 0}, {-1, 0, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), collider);
    EXPECT_NEAR(hit.point.x, 17.0f, 1e-3f);
    EXPECT_FALSE(runtime.Physics().Raycast({100, 43.5f, 0}, {-1, 0, 0})) << "nothing above the beam's top";
}

struct BadSize {
    const char* fields;
    const char* reason;
};

class BlockSizeRefused : public BlockTest, public ::testing::WithParamInterface<BadSize> {};

TEST_P(BlockSizeRefused, NamingTheFileTheNodeAndTheField) {
    std::string error;
    EXPECT_FALSE(Parse(RoomWithBeam(GetParam().fields), error));
    EXPECT_NE(error.find("Levels/Beam.json: node 'Room/Beam', component 'Block', field 'size'"), std::string::npos)
        << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BlockSizeRefused,
    ::testing::Values(BadSize{R"("size":[-34,6,30])", "[0]: value -34 is outside 0.1 to 10000"},
                      BadSize{R"("size":[34,0,30])", "[1]: value 0 is outside 0.1 to 10000"},
                      BadSize{R"("size":[34,6,0.05])", "[2]: value 0.05 is outside 0.1 to 10000"},
                      BadSize{R"("size":[34,20000,30])", "[1]: value 20000 is outside 0.1 to 10000"},
                      BadSize{R"("size":[34,6,1e39])", "out of range"},  // past a float: it would be infinite
                      BadSize{R"("size":[34,6])", "expected an array of 3 numbers"},
                      BadSize{R"("size":[34,6,30,30])", "expected an array of 3 numbers"},
                      BadSize{R"("size":34)", "expected an array of 3 numbers"},
                      BadSize{R"("size":[34,"6",30])", "expected an array of 3 numbers"}),
    [](const auto& info) { return "Size" + TestSupport::CaseName(info.param.fields + std::strlen(R"("size":)")); });

}  // namespace
