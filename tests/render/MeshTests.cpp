// Meshes: the procedural shapes are closed, outward-facing and consistently wound with matching
// normal and uv arrays; dynamic rewrites keep their storage; bad meshes are reported.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"
#include "support/CaseNames.h"

using namespace Engine;

namespace {

// One row of the table that drives the three PrimitiveShapes tests. Each of them builds a mesh
// from kind and shape, then checks its arrays, its bounds against expectedSize, or its normals and
// winding. A new row is covered by all three, provided its shape is convex and centred on the
// origin.
struct ShapeCase {
    const char* name;
    PrimitiveKind kind;
    PrimitiveShape shape;
    Vec3 expectedSize;  // of the bounding box
};

// Starts from a default PrimitiveShape and lets the caller edit it, so a row in the table names
// only the fields its shape depends on.
PrimitiveShape Shape(std::function<void(PrimitiveShape&)> edit) {
    PrimitiveShape s;
    edit(s);
    return s;
}

// Round shapes are twice their radius across: a sphere of radius 1.5 measures 3. The capsule's
// height of 3 includes its caps, so it is not 3 plus two radii, and the rounded box keeps its full
// size whatever its corner radius.
const ShapeCase kShapes[] = {
    {"box", PrimitiveKind::Box, Shape([](PrimitiveShape& s) { s.size = {2, 3, 4}; }), {2, 3, 4}},
    {"sphere", PrimitiveKind::Sphere, Shape([](PrimitiveShape& s) { s.radius = 1.5f; }), {3, 3, 3}},
    {"capsule", PrimitiveKind::Capsule, Shape([](PrimitiveShape& s) { s.radius = 0.5f; s.height = 3; }), {1, 3, 1}},
    {"cylinder", PrimitiveKind::Cylinder, Shape([](PrimitiveShape& s) { s.radius = 1; s.height = 2; }), {2, 2, 2}},
    {"cone", PrimitiveKind::Cone, Shape([](PrimitiveShape& s) { s.radius = 1; s.height = 3; }), {2, 3, 2}},
    {"quad", PrimitiveKind::Quad, Shape([](PrimitiveShape& s) { s.size = {2, 5, 0}; }), {2, 5, 0}},
    {"roundedBox", PrimitiveKind::RoundedBox, Shape([](PrimitiveShape& s) { s.size = {2, 1, 3}; s.cornerRadius = 0.3f; }), {2, 1, 3}},
};

class PrimitiveShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapes, HaveMatchingArraysAndUnitNormalsAndUvsInsideTheUnitSquare) {
    const ShapeCase& c = GetParam();
    auto mesh = Primitives::Build(c.kind, c.shape);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->Validate(), "");
    // Without a triangle to look at, the loop below could pass on an empty mesh, so this stops the
    // test first.
    ASSERT_GT(mesh->TriangleCount(), 0);
    EXPECT_EQ(mesh->Normals().size(), mesh->Positions().size());
    EXPECT_EQ(mesh->Uvs().size(), mesh->Positions().size());
    for (size_t i = 0; i < mesh->Normals().size(); ++i) {
        EXPECT_NEAR(mesh->Normals()[i].Magnitude(), 1.0f, 1e-4f) << "vertex " << i;
        // The small slack on both sides of 0 and 1 allows for float rounding in computed
        // coordinates.
        EXPECT_GE(mesh->Uvs()[i].x, -1e-5f);
        EXPECT_LE(mesh->Uvs()[i].x, 1 + 1e-5f);
        EXPECT_GE(mesh->Uvs()[i].y, -1e-5f);
        EXPECT_LE(mesh->Uvs()[i].y, 1 + 1e-5f);
    }
}

TEST_P(PrimitiveShapes, FillTheirParametersAroundTheOrigin) {
    const ShapeCase& c = GetParam();
    auto mesh = Primitives::Build(c.kind, c.shape);
    const MeshBounds& b = mesh->Bounds();
    EXPECT_TRUE(Vec3::Approximately(b.center, Vec3::Zero(), 1e-4f));
    // Bounds reports half sizes, so they are doubled before being compared with the full size in
    // the table.
    EXPECT_TRUE(Vec3::Approximately(b.extents * 2.0f, c.expectedSize, 1e-3f))
        << b.extents.x * 2 << " " << b.extents.y * 2 << " " << b.extents.z * 2;
}

// Every shape is convex, so an outward normal points away from the centre, and a clockwise front
// face (seen from outside) has its cross product along that normal.
TEST_P(PrimitiveShapes, NormalsPointOutwardAndTrianglesWindWithThem) {
    const ShapeCase& c = GetParam();
    auto mesh = Primitives::Build(c.kind, c.shape);
    const auto& p = mesh->Positions();
    const auto& n = mesh->Normals();
    const auto& idx = mesh->Indices();
    for (size_t i = 0; i < p.size(); ++i) {
        // A quad lies flat through the origin, so its positions are at right angles to its normal
        // and the outward check would say nothing about it. The winding loop below still covers
        // it.
        if (c.kind == PrimitiveKind::Quad) break;
        EXPECT_GE(Vec3::Dot(n[i], p[i]), -1e-4f) << "vertex " << i;
    }
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        Vec3 a = p[idx[t]], b = p[idx[t + 1]], d = p[idx[t + 2]];
        Vec3 faceNormal = Vec3::Cross(b - a, d - a);
        Vec3 vertexNormals = n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]];
        // The comparison is strict, so a triangle without area fails too: its cross product is
        // zero. Summing the three vertex normals gives one direction to compare with, even where
        // they differ across a curved surface.
        ASSERT_GT(Vec3::Dot(faceNormal, vertexNormals), 0.0f) << c.name << " triangle " << t / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, PrimitiveShapes, ::testing::ValuesIn(kShapes),
                         TestSupport::ByName());

TEST(Primitives, QuadFacesMinusZWithUAlongXAndVAlongY) {
    auto quad = Primitives::Quad({1, 1});
    ASSERT_EQ(quad->VertexCount(), 4);
    ASSERT_EQ(quad->TriangleCount(), 2);
    for (int i = 0; i < 4; ++i) {
        const Vec3& p = quad->Positions()[static_cast<size_t>(i)];
        const Vec2& uv = quad->Uvs()[static_cast<size_t>(i)];
        EXPECT_EQ(quad->Normals()[static_cast<size_t>(i)], Vec3::Back());
        // The 1×1 quad runs from -0.5 to 0.5, so adding 0.5 maps it onto the unit square: the
        // corner at (-0.5, -0.5) gets uv (0, 0).
        EXPECT_FLOAT_EQ(uv.x, p.x + 0.5f);
        EXPECT_FLOAT_EQ(uv.y, p.y + 0.5f);
    }
}

// Only the vertices are held to the radius; the flat triangles between them cut slightly inside
// the sphere.
TEST(Primitives, SphereVerticesLieOnTheRadius) {
    auto sphere = Primitives::Sphere(2.0f, 16, 8);
    for (const Vec3& p : sphere->Positions()) EXPECT_NEAR(p.Magnitude(), 2.0f, 1e-4f);
}

TEST(Primitives, RoundedBoxCornersAreRoundAndFacesFlat) {
    auto box = Primitives::RoundedBox({2, 2, 2}, 0.5f, 4);
    float farthest = 0.0f;
    for (const Vec3& p : box->Positions()) farthest = std::fmax(farthest, p.Magnitude());
    // A sharp corner would sit at √3 ≈ 1.73; the rounded one at 0.5·√3 + 0.5 ≈ 1.37.
    EXPECT_NEAR(farthest, 0.5f * std::sqrt(3.0f) + 0.5f, 1e-3f);
    int flatTop = 0;
    for (size_t i = 0; i < box->Positions().size(); ++i) {
        // The box is 2 high, so its top face lies at y = 1. Vertices on the edge of that face,
        // where the rounding begins, must point straight up as well, or the flat part would be
        // shaded as if it curved.
        if (std::fabs(box->Positions()[i].y - 1.0f) < 1e-5f) {
            ++flatTop;
            EXPECT_TRUE(Vec3::Approximately(box->Normals()[i], Vec3::Up(), 1e-4f));
        }
    }
    // Guards the loop above, which would pass without checking a normal if no vertex lay on the
    // top face.
    EXPECT_GT(flatTop, 0);
}

// The midpoint of every triangle edge of a rounded box lies on its surface or, across a facet of the
// rounding, at most kRoundedCornerSag inside it; a small rounding spends fewer triangles than a large one.
TEST(Primitives, RoundedCornersTakeTheStepsTheirRadiusNeeds) {
    int previousTriangles = 0;
    // The radii must rise, because each triangle count is compared with the one before it.
    for (float radius : {0.04f, 0.2f, 0.8f, 2.5f, 9.0f}) {
        SCOPED_TRACE(radius);
        const Vec3 half = {10, 10, 10};
        auto box = Primitives::RoundedBox(half * 2.0f, radius, 8);
        // The rounded box is this smaller box grown by radius in every direction. With a half size
        // of 10 and a radius of 0.2, the inner box reaches 9.8.
        const Vec3 inner = half - Vec3::One() * radius;
        const auto& p = box->Positions();
        const auto& indices = box->Indices();
        float deepest = 0.0f;
        for (size_t t = 0; t < indices.size(); t += 3) {
            for (int k = 0; k < 3; ++k) {
                // The modulo closes the triangle: for k = 2 it pairs the third corner with the
                // first.
                const Vec3 mid = (p[indices[t + k]] + p[indices[t + (k + 1) % 3]]) * 0.5f;
                // Clamping to the inner box finds its nearest point to mid. A surface point lies
                // exactly radius away from it: (10, 0, 0) clamps to (9.8, 0, 0), a distance of
                // 0.2, so its depth is 0. Any shortfall is how far a facet cuts inside the
                // rounding.
                const Vec3 core = Vec3::Max(Vec3::Min(mid, inner), -inner);
                deepest = std::fmax(deepest, radius - (mid - core).Magnitude());
            }
        }
        EXPECT_LE(deepest, kRoundedCornerSag + 1e-4f);
        const int triangles = static_cast<int>(indices.size() / 3);
        // Neighbouring radii may end up with equal counts, so this allows equality. The strict
        // comparison after the loop shows that the radius does make a difference.
        EXPECT_GE(triangles, previousTriangles);
        previousTriangles = triangles;
    }
    EXPECT_LT(Primitives::RoundedBox({20, 20, 20}, 0.2f, 8)->Indices().size(),
              Primitives::RoundedBox({20, 20, 20}, 9.0f, 8)->Indices().size());
}

TEST(Primitives, AZeroCornerRadiusGivesAPlainBox) {
    EXPECT_EQ(Primitives::RoundedBox({1, 1, 1}, 0.0f, 4)->VertexCount(), 24);
}

// Kind and shape together form the key, and a change in either gives another mesh. All four
// pointers are held until they are compared, so no address can be reused in between. Since callers
// receive the same object, an edit through one pointer would show in every user of that shape.
TEST(Primitives, SharedMeshesAreBuiltOncePerParameterSet) {
    PrimitiveShape small;
    PrimitiveShape large;
    large.radius = 3.0f;
    auto a = Primitives::Shared(PrimitiveKind::Sphere, small);
    auto b = Primitives::Shared(PrimitiveKind::Sphere, small);
    auto c = Primitives::Shared(PrimitiveKind::Sphere, large);
    auto d = Primitives::Shared(PrimitiveKind::Box, small);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), c.get());
    EXPECT_NE(a.get(), d.get());
    EXPECT_EQ(Primitives::Shared(PrimitiveKind::None, small), nullptr);
}

// The cylinder is 2 high and centred on the origin, so its extents.y starts at 1 and its centre at
// 0. The bounds expected below are worked out from that.
class DynamicMesh : public ::testing::Test {
protected:
    void SetUp() override { mesh = Primitives::Cylinder(1.0f, 2.0f, 12); }
    std::shared_ptr<Mesh> mesh;
};

TEST_F(DynamicMesh, RewritingVerticesKeepsTheStorageAndTheTopology) {
    // Raw addresses are kept because equal contents would not reveal a reallocation; an unchanged
    // data pointer and capacity do.
    const Vec3* positionsBefore = mesh->Positions().data();
    const Vec3* normalsBefore = mesh->Normals().data();
    size_t capacity = mesh->Positions().capacity();
    uint32_t topology = mesh->TopologyVersion();
    uint32_t vertices = mesh->VertexVersion();

    std::vector<Vec3> moved = mesh->Positions();
    for (Vec3& p : moved) p *= 2.0f;
    std::vector<Vec3> normals = mesh->Normals();
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(mesh->UpdateVertices(moved.data(), normals.data(), mesh->VertexCount()));
    }
    EXPECT_EQ(mesh->Positions().data(), positionsBefore);
    EXPECT_EQ(mesh->Normals().data(), normalsBefore);
    EXPECT_EQ(mesh->Positions().capacity(), capacity);
    EXPECT_EQ(mesh->TopologyVersion(), topology);
    // Each successful call counts once, so three frames add 3, while the topology version stays
    // put because the indices were not touched.
    EXPECT_EQ(mesh->VertexVersion(), vertices + 3);
    // The positions were doubled once, before the loop, so repeating the update leaves the half
    // height at 1 × 2 = 2. The bounds follow the new vertices without a separate call.
    EXPECT_NEAR(mesh->Bounds().extents.y, 2.0f, 1e-5f);
}

TEST_F(DynamicMesh, InPlaceEditsMarkTheVerticesChanged) {
    uint32_t vertices = mesh->VertexVersion();
    for (Vec3& p : mesh->MutablePositions()) p.y += 5.0f;
    // Must come after the edits: it closes them as a single change, however many vertices moved,
    // and brings the bounds up to date, here moving the centre from 0 to 5.
    mesh->MarkVerticesChanged();
    EXPECT_EQ(mesh->VertexVersion(), vertices + 1);
    EXPECT_NEAR(mesh->Bounds().center.y, 5.0f, 1e-5f);
}

// The count has to match the mesh's own vertex count. A false result means that neither the
// positions nor the version moved, so the caller can carry on with the old shape.
TEST_F(DynamicMesh, ARewriteOfTheWrongSizeIsRefusedAndChangesNothing) {
    std::vector<Vec3> few(3, Vec3::One());
    Vec3 first = mesh->Positions()[0];
    uint32_t vertices = mesh->VertexVersion();
    EXPECT_FALSE(mesh->UpdateVertices(few.data(), few.data(), 3));
    EXPECT_EQ(mesh->Positions()[0], first);
    EXPECT_EQ(mesh->VertexVersion(), vertices);
}

TEST_F(DynamicMesh, ReplacingTheGeometryChangesTheTopology) {
    uint32_t topology = mesh->TopologyVersion();
    // Normals and uvs are passed empty, yet both arrays come out with one entry per vertex, and a
    // single sub-mesh covers all three indices.
    mesh->Set({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {}, {}, {0, 1, 2});
    EXPECT_GT(mesh->TopologyVersion(), topology);
    EXPECT_EQ(mesh->Normals().size(), 3u);
    EXPECT_EQ(mesh->Uvs().size(), 3u);
    ASSERT_EQ(mesh->SubMeshes().size(), 1u);
    EXPECT_EQ(mesh->SubMeshes()[0].indexCount, 3u);
}

TEST(MeshNormals, RecalculatedNormalsFollowTheWinding) {
    Mesh mesh;
    // Clockwise seen from −Z: the face looks toward −Z.
    mesh.Set({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {}, {}, {0, 1, 2});
    // The edges from the first vertex are (0, 1, 0) and (1, 0, 0), and their cross product is (0,
    // 0, -1), which is Back.
    mesh.RecalculateNormals();
    for (const Vec3& n : mesh.Normals()) EXPECT_TRUE(Vec3::Approximately(n, Vec3::Back(), 1e-5f));
}

TEST(MeshValidation, ReportsIndicesPastTheVerticesAndSubMeshesPastTheIndices) {
    Mesh mesh;
    // Three vertices allow indices 0 to 2. The message gives the position in the index list first
    // and then the value found there: entry 2 holds 3.
    mesh.Set({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {}, {}, {0, 1, 3});
    EXPECT_NE(mesh.Validate().find("index 2 is 3"), std::string::npos) << mesh.Validate();

    mesh.Set({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {}, {}, {0, 1, 2});
    // The mesh has three indices and the first sub-mesh uses them all, so the second one starts
    // where the list ends.
    mesh.SetSubMeshes({{0, 3}, {3, 3}});
    EXPECT_NE(mesh.Validate().find("sub-mesh 1"), std::string::npos) << mesh.Validate();

    mesh.Set({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {}, {}, {0, 1});
    EXPECT_NE(mesh.Validate().find("whole number of triangles"), std::string::npos) << mesh.Validate();
}

}  // namespace
