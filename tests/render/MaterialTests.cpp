// Materials and textures as content: files load by resource path, every field reads, and broken
// files are refused with the file and the field named. Renderers swap materials at run time.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/reflect/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Primitives.h"
#include "platform/render/Texture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Template.h"
#include "support/CaseNames.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A 1×2 PNG: a red pixel above a blue one.
const uint8_t kRedOverBluePng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x01, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x99, 0x81, 0xb6, 0x27, 0x00, 0x00, 0x00, 0x11, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x44, 0x0c, 0xff, 0xff, 0x03, 0x00, 0x11, 0xf8, 0x03,
    0xfd, 0x75, 0x02, 0x2e, 0x48, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Gives each test a content root of its own on disk, holding Textures/Stripe.png and an empty
// Materials folder, with a loader pointed at it. Files added with Write are found by later loads
// under the same path. ParseText takes the material's text straight from memory, but textures it
// names still resolve through the same loader. Reasons for a refusal end up in error.
class ContentFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "jelly-materials-XXXXXX").string();
        // mkdtemp replaces the six X characters in place and creates the directory, so it needs a
        // writable buffer, and pattern holds the real path only after the call. That is why root
        // is assigned below it.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "Materials");
        fs::create_directories(root / "Textures");
        // Binary mode keeps the newline bytes inside the PNG as they are. The stream closes when
        // SetUp returns, so the whole file is on disk before a test body loads it.
        std::ofstream png(root / "Textures" / "Stripe.png", std::ios::binary);
        png.write(reinterpret_cast<const char*>(kRedOverBluePng), sizeof kRedOverBluePng);
        resources.SetRoot(root.string());
    }
    void TearDown() override { fs::remove_all(root); }

    // Takes the path without its extension, the same string that Load is given later, and adds
    // ".json" here. The folder must already exist, because ofstream creates files but not
    // directories.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream out(root / (path + ".json"));
        out << text;
    }
    // The file name only labels messages; nothing is written under it. Clearing error first makes
    // sure that text found there afterwards belongs to this parse. A null result means the
    // material was refused.
    std::shared_ptr<Material> ParseText(const std::string& text) {
        error.clear();
        return Material::Parse(resources, "Materials/Test.json", text, error);
    }

    fs::path root;
    Resources resources;
    std::string error;
};

TEST_F(ContentFolder, AMaterialFileLoadsEveryField) {
    Write("Materials/Felt", R"({ "version": 1, "color": "#336699", "texture": "Textures/Stripe",
        "textureScale": [2, 3], "lit": false, "emissive": [0.5, 0.25, 0], "rim": 0.8, "rimColor": "#FF0000",
        "wrap": 0.2, "gloss": 0.4, "blend": "additive", "doubleSided": true })");
    Asset<Material> m = resources.Load<Material>("Materials/Felt", &error);
    ASSERT_TRUE(m) << error;
    // A pair of hex digits is divided by 255: 0x33 is 51, which gives 0.2, and 0x99 is 153, which
    // gives 0.6.
    EXPECT_NEAR(m->color.r, 0x33 / 255.0f, 1e-6f);
    EXPECT_NEAR(m->color.b, 0x99 / 255.0f, 1e-6f);
    ASSERT_TRUE(m->texture);
    EXPECT_EQ(m->texture->Width(), 1);
    EXPECT_EQ(m->texture->Height(), 2);
    EXPECT_EQ(m->textureScale, (Vec2{2, 3}));
    EXPECT_FALSE(m->lit);
    EXPECT_FLOAT_EQ(m->emissive.g, 0.25f);
    // The file lists three numbers for emissive, so the alpha of 1 is filled in by the parser.
    EXPECT_FLOAT_EQ(m->emissive.a, 1.0f);
    EXPECT_FLOAT_EQ(m->rim, 0.8f);
    EXPECT_EQ(m->rimColor, Rgba::Red());
    EXPECT_FLOAT_EQ(m->wrap, 0.2f);
    EXPECT_FLOAT_EQ(m->gloss, 0.4f);
    EXPECT_EQ(m->blend, BlendMode::Additive);
    // Nothing in the file says "transparent"; the answer follows from the additive blend, just as
    // the opaque default below gives false.
    EXPECT_TRUE(m->IsTransparent());
    EXPECT_TRUE(m->doubleSided);
    // Loaded once, then shared.
    EXPECT_EQ(resources.Load<Material>("Materials/Felt").Get(), m.Get());
}

// The version is the one field a material cannot leave out, as the NoVersion case below shows, so
// this is the smallest file that parses.
TEST_F(ContentFolder, OmittedFieldsKeepTheSoftDefaults) {
    auto m = ParseText(R"({ "version": 1 })");
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->color, Rgba::White());
    EXPECT_TRUE(m->lit);
    EXPECT_FALSE(m->texture);
    EXPECT_EQ(m->blend, BlendMode::Opaque);
    EXPECT_FALSE(m->IsTransparent());
}

// The text goes through ParseText, and mentions is a piece that the error must contain. It is
// matched as a substring, so the wording around it can change without breaking the case.
struct BrokenCase {
    const char* name;
    const char* text;
    const char* mentions;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one ContentFolder already has.
class BrokenMaterial : public ContentFolder, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenMaterial, IsRefusedNamingTheFileAndTheField) {
    auto m = ParseText(GetParam().text);
    EXPECT_FALSE(m);
    // A null result alone would not tell a content author what to mend, so the message must carry
    // both the file and the offending part.
    EXPECT_NE(error.find("Materials/Test.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

// A repeated key is refused even when both values agree. A missing texture is reported by its own
// path, not by the field name. The CutShort text is 16 characters long, so column 17 is the place
// just past its end, where the parser ran out of input.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenMaterial,
    ::testing::Values(BrokenCase{"UnknownField", R"({ "version": 1, "colour": "#FFFFFF" })", "\"colour\": unknown field"},
                      BrokenCase{"ColourNotAList", R"({ "version": 1, "color": "red" })", "\"color\""},
                      BrokenCase{"ColourTooShort", R"({ "version": 1, "color": [1, 0] })", "\"color\""},
                      BrokenCase{"RimNotANumber", R"({ "version": 1, "rim": "lots" })", "\"rim\""},
                      BrokenCase{"UnknownBlend", R"({ "version": 1, "blend": "multiply" })", "\"blend\""},
                      BrokenCase{"MissingTexture", R"({ "version": 1, "texture": "Textures/Missing" })", "Textures/Missing"},
                      BrokenCase{"Version2", R"({ "version": 2 })", "version"},
                      BrokenCase{"VersionWrappingTo1", R"({ "version": 4294967297 })", "version"},  // not 1 once wrapped to 32 bits
                      BrokenCase{"RimPastAFloat", R"({ "version": 1, "rim": 1e39 })", "\"rim\""},   // infinity as a float
                      BrokenCase{"DuplicateKey", R"({ "version": 1, "version": 1 })", "duplicate key \"version\""},
                      BrokenCase{"NoVersion", R"({ "color": "#FFFFFF" })", "\"version\" is missing"},
                      BrokenCase{"NotAnObject", R"([1, 2, 3])", "not a JSON object"},
                      BrokenCase{"CutShort", R"({ "version": 1, )", "not valid JSON at line 1, column 17"}),
    TestSupport::ByName());

// A file that cannot be found gives an empty asset and a message with the resource path, so
// callers have to test the asset before using it.
TEST_F(ContentFolder, AMissingMaterialFileLoadsAsEmpty) {
    Asset<Material> m = resources.Load<Material>("Materials/Nowhere", &error);
    EXPECT_FALSE(m);
    EXPECT_NE(error.find("Materials/Nowhere"), std::string::npos) << error;
}

// PNG stores its rows from the top down, while GL counts texture rows from the bottom up, so
// decoding has to reverse them. Two rows of different colours are enough to show whether that
// happened.
TEST(TextureDecode, KeepsTheBottomRowFirstAsGlSamplesIt) {
    std::string error;
    auto texture = Texture::Decode(kRedOverBluePng, sizeof kRedOverBluePng, error);
    ASSERT_TRUE(texture) << error;
    const auto& px = texture->Pixels();
    // One pixel wide, two high and four bytes each make 8 bytes: 0 to 3 are the bottom row and 4
    // to 7 the top. Asserting the size first keeps the indexing below in range.
    ASSERT_EQ(px.size(), 8u);
    EXPECT_EQ(px[0], 0);  // bottom row: blue
    EXPECT_EQ(px[2], 255);
    EXPECT_EQ(px[4], 255);  // top row: red
    EXPECT_EQ(px[6], 0);
}

TEST(TextureDecode, RefusesBytesThatAreNoImage) {
    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::string error;
    EXPECT_FALSE(Texture::Decode(junk, sizeof junk, error));
    EXPECT_FALSE(error.empty());
}

// Members are initialised in the order they are declared, so runtime has to come first: node lives
// in its scene, and renderer lives on node. Both are references and stay usable only as long as
// runtime does.
class RendererMaterials : public ::testing::Test {
protected:
    Runtime runtime;
    SceneNode& node = runtime.GetScene().CreateNode("Body");
    MeshRenderer& renderer = node.AddComponent<MeshRenderer>();
    Asset<Material> red{Material::Colored(Rgba::Red()), ""};
    Asset<Material> ice{Material::Colored(Rgba::Cyan()), ""};
};

TEST_F(RendererMaterials, SwappingEverySlotAndBackRestoresTheOriginals) {
    renderer.SetMaterials({red, red});
    // This is a separate copy of the list, so the originals survive while every slot is replaced
    // with ice.
    std::vector<Asset<Material>> saved = renderer.Materials();
    renderer.SetMaterials(std::vector<Asset<Material>>(saved.size(), ice));
    EXPECT_EQ(renderer.Materials()[1].Get(), ice.Get());
    renderer.SetMaterials(saved);
    EXPECT_EQ(renderer.Materials()[0].Get(), red.Get());
    EXPECT_EQ(renderer.Materials()[1].Get(), red.Get());
}

// Slot 2 needs a list of three, and the slots before it are filled with empty assets.
// FirstMaterial then returns null, because it does not skip ahead to the ice in slot 2.
TEST_F(RendererMaterials, SettingASlotPastTheEndGrowsTheList) {
    renderer.SetMaterial(2, ice);
    ASSERT_EQ(renderer.Materials().size(), 3u);
    EXPECT_FALSE(renderer.Materials()[0]);
    EXPECT_EQ(renderer.Materials()[2].Get(), ice.Get());
    EXPECT_EQ(renderer.FirstMaterial(), nullptr);
}

// A renderer has one source for its mesh at a time. Setting a mesh from code resets the primitive
// kind to None, and setting a kind drops the code mesh.
TEST_F(RendererMaterials, ACodeMeshReplacesTheShapeAndAShapeReplacesTheCodeMesh) {
    renderer.SetPrimitive(PrimitiveKind::Cone);
    ASSERT_TRUE(renderer.GetMesh());
    auto own = std::make_shared<Mesh>();
    renderer.SetMesh(own);
    EXPECT_EQ(renderer.GetMesh().get(), own.get());
    EXPECT_EQ(renderer.Primitive(), PrimitiveKind::None);
    renderer.SetPrimitive(PrimitiveKind::Box);
    EXPECT_NE(renderer.GetMesh().get(), own.get());
    // A box has 6 faces with 4 vertices each, since corners are not shared between faces with
    // different normals: 24 in all.
    EXPECT_EQ(renderer.GetMesh()->VertexCount(), 24);
}

TEST_F(ContentFolder, ATemplatePlacesARendererWithItsShapeMaterialsAndShadowFlags) {
    Write("Materials/Grass", R"({ "version": 1, "color": "#00FF00" })");
    RuntimeOptions options;
    // The runtime has a loader of its own, so it needs the same root as the fixture's. The
    // template is parsed with that loader, which is how it finds Materials/Grass.
    options.assetsRoot = root.string();
    Runtime runtime(options);
    std::shared_ptr<const Template> t = Template::Parse(runtime.GetResources(), "Props/Hill.json", R"({ "version": 1,
        "root": { "name": "Hill", "components": [ { "type": "MeshRenderer", "mesh": "roundedBox",
          "shape": { "size": [4, 1, 2], "cornerRadius": 0.25 }, "materials": ["Materials/Grass"],
          "castShadows": false, "receiveShadows": false } ] } })",
                                                        error);
    ASSERT_TRUE(t) << error;
    SceneNode& hill = runtime.GetScene().Instantiate(*t);
    MeshRenderer* r = hill.GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Primitive(), PrimitiveKind::RoundedBox);
    ASSERT_TRUE(r->GetMesh());
    // Extents are half sizes, so a width of 4 gives 2. The corner radius rounds the box within its
    // size and does not widen it.
    EXPECT_NEAR(r->GetMesh()->Bounds().extents.x, 2.0f, 1e-4f);
    ASSERT_EQ(r->Materials().size(), 1u);
    EXPECT_EQ(r->Materials()[0]->color, Rgba::Green());
    EXPECT_FALSE(r->CastShadows());
    EXPECT_FALSE(r->ReceiveShadows());
}

// A mine's fuse or a gate's lamp waits switched off until play; what it shows then is prepared at
// load, and must be what the file says (an override from the placing file included), not the defaults.
TEST_F(ContentFolder, AShapeAndAnEffectSwitchedOffUntilPlayArePreparedAsTheirFileSays) {
    // SetUp makes only Materials and Textures, and Write needs its folders to exist.
    fs::create_directories(root / "Props");
    fs::create_directories(root / "Levels");
    Write("Props/Fuse", R"({ "version": 1, "root": { "name": "Fuse", "children": [ { "name": "Spark", "active": false,
        "components": [ { "type": "MeshRenderer", "mesh": "sphere", "shape": { "radius": 1 } },
                        { "type": "ParticleEffect", "playOnStart": false, "maxParticles": 40 } ] } ] } })");
    // The override key names a node inside the placed template and a component on it. Here it
    // raises the sphere's radius from the 1 in Props/Fuse to 3.
    Write("Levels/Room", R"({ "version": 1, "root": { "name": "Room", "children": [ { "name": "Lit",
        "template": "Props/Fuse", "overrides": { "Spark:MeshRenderer": { "shape": { "radius": 3 } } } } ] } })");
    RuntimeOptions options;
    options.assetsRoot = root.string();
    Runtime runtime(options);
    Asset<Template> room = runtime.GetResources().Load<Template>("Levels/Room");
    ASSERT_TRUE(room);
    SceneNode& placed = runtime.GetScene().Instantiate(*room);
    SceneNode* spark = placed.Find("Lit/Spark");
    ASSERT_NE(spark, nullptr);
    const ParticleEffect* effect = spark->GetComponent<ParticleEffect>();
    ASSERT_NE(effect, nullptr);
    // Spark has not been active yet, so room for its 40 particles must have been reserved while it
    // was still switched off.
    EXPECT_GE(effect->Particles().capacity(), 40u) << "a burst in play fits without growing";
    MeshRenderer* look = spark->GetComponent<MeshRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(runtime.GetScene().Listed<MeshRenderer>().empty()) << "nothing is drawn while switched off";
    PrimitiveShape overridden;
    overridden.radius = 3;
    // Shared returns the same pointer for the same kind and parameters, so this equality holds
    // only if the renderer used the overridden radius. A sphere of radius 1 would be a different
    // mesh.
    EXPECT_EQ(look->GetMesh(), Primitives::Shared(PrimitiveKind::Sphere, overridden)) << "the sphere built on demand";
    EXPECT_NEAR(look->GetMesh()->Bounds().extents.x, 3.0f, 1e-4f);
    spark->SetActive(true);
    ASSERT_EQ(runtime.GetScene().Listed<MeshRenderer>().size(), 1u);
    EXPECT_EQ(runtime.GetScene().Listed<MeshRenderer>()[0], look);
    // Checked again after waking, since activation must not put the radius back to the file's 1 or
    // to a default.
    EXPECT_NEAR(look->GetMesh()->Bounds().extents.x, 3.0f, 1e-4f);
}

// One unknown shape name refuses the whole template, and the message has to name the field that
// held it.
TEST_F(ContentFolder, ATemplateNamingAnUnknownShapeIsRefused) {
    std::shared_ptr<const Template> t = Template::Parse(resources, "Props/Odd.json", R"({ "version": 1,
        "root": { "name": "Odd", "components": [ { "type": "MeshRenderer", "mesh": "teapot" } ] } })",
                                                        error);
    EXPECT_FALSE(t);
    EXPECT_NE(error.find("mesh"), std::string::npos) << error;
}

}  // namespace
