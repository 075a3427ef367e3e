// Content files: templates parse into node trees, instance each other, resolve references, and
// refuse broken content with the file, node path and field named.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/reflect/Resources.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/AssetChecker.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

using namespace Engine;

namespace {

// The gap between the values is useful: Angry is second in the list of names but has the value 3,
// so a reader that stored the position in the list would fail the test.
enum class Mood { Calm = 0,
                  Angry = 3 };

// Used in two ways below: as a file of its own that assets point to, and as a value written inline
// in a component.
struct Tuning {
    float speed = 1.5f;
    std::vector<int32_t> steps;
    // Ties the key in the file to the member. A key that is not described here is refused as an
    // unknown field, so a new member can't be set from content until it is added.
    static void DescribeFields(TypeBuilder<Tuning>& t) {
        t.Field("speed", &Tuning::speed);
        t.Field("steps", &Tuning::steps);
    }
};
// Files select this type by the registered name in their "type" key, not by the C++ name.
JELLY_CONFIG(Tuning, "TestTuning");

/// A config that names other files by path in plain text fields.
struct Catalogue {
    std::string cover;
    std::vector<std::string> pages;
    static void DescribeFields(TypeBuilder<Catalogue>& t) {
        // The member stays a plain string, but loading now checks that it has the form of a
        // resource path. Whether the file exists is left to the asset checker. On a list the check
        // covers each entry.
        t.Field("cover", &Catalogue::cover).NamesResource<Template>();
        t.Field("pages", &Catalogue::pages).NamesResource<Template>();
    }
};
JELLY_CONFIG(Catalogue, "TestCatalogue");

// Carries one field of every kind the reader has to handle, so a single file can exercise them
// all.
class Probe : public Component {
public:
    int32_t count = 0;
    float weight = 0;
    std::string label;
    Vec3 offset;
    Rgba tint;
    KeyCurve curve;
    Mood mood = Mood::Calm;
    LayerMask mask;
    // The underscore is needed because the bare word is a C++ keyword; in content the key is
    // "inline".
    Tuning inline_;
    Ref<SceneNode> target;
    Ref<Probe> partner;
    std::vector<Ref<SceneNode>> waypoints;
    // Names a config file by path, whereas the inline value above belongs to this component alone.
    Asset<Tuning> tuning;
    // Stays -1 until creation has run, then becomes 1 if the target was already set or 0 if it was
    // not.
    int createdWithTarget = -1;  // whether references were resolved before creation ran

    static void DescribeFields(TypeBuilder<Probe>& t) {
        t.Field("count", &Probe::count);
        t.Field("weight", &Probe::weight);
        t.Field("label", &Probe::label);
        t.Field("offset", &Probe::offset);
        t.Field("tint", &Probe::tint);
        t.Field("curve", &Probe::curve);
        // The names allowed in content are spelt out with their values, and content writes the
        // name.
        t.Enum("mood", &Probe::mood, {{"Calm", 0}, {"Angry", 3}});
        t.Field("mask", &Probe::mask);
        t.Field("inline", &Probe::inline_);
        t.Field("target", &Probe::target);
        t.Field("partner", &Probe::partner);
        t.Field("waypoints", &Probe::waypoints);
        t.Field("tuning", &Probe::tuning);
    }

protected:
    // Only records the state of the reference, so a test can tell afterward in which order
    // resolving and creation took place.
    void OnCreate() override { createdWithTarget = target ? 1 : 0; }
};
// The registered name also serves in references and overrides, as in "A:TestProbe", where the part
// before the colon is the node path.
JELLY_COMPONENT(Probe, "TestProbe");

// Has no fields to describe. Tests use it where only the type of a component matters.
class Marker : public Component {};
JELLY_COMPONENT(Marker, "TestMarker");

/// Notes what it saw when it was told its template was instantiated, and when it was created.
class Preparer : public Component {
public:
    // Static, because components built from a file get no constructor arguments through which a
    // test could hand over its journal. While it is null nothing is noted.
    static inline std::vector<std::string>* journal = nullptr;
    int32_t count = 0;
    Ref<SceneNode> target;

    static void DescribeFields(TypeBuilder<Preparer>& t) {
        t.Field("count", &Preparer::count);
        t.Field("target", &Preparer::target);
    }

protected:
    void OnInstantiated() override {
        // Writes down the values as they are at this moment, so an override or reference applied
        // too late would show in the text.
        Note("instantiated " + Node().Name() + " count " + std::to_string(count) + (target ? " with target" : ""));
    }
    void OnCreate() override { Note("create " + Node().Name()); }

private:
    void Note(const std::string& line) {
        if (journal) journal->push_back(line);
    }
};
JELLY_COMPONENT(Preparer, "TestPreparer");

/// A content folder in a temporary directory, written file by file.
class ContentFolder {
public:
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for several folders within one process.
    ContentFolder() {
        root_ = std::filesystem::temp_directory_path() /
                ("jelly-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(root_);
    }
    ~ContentFolder() { std::filesystem::remove_all(root_); }
    // Takes the path the way loaders do, without the extension, and creates any folders on the
    // way. Writing to the same path again replaces the file, which several tests depend on.
    void Write(const std::string& resourcePath, const std::string& text) {
        const auto file = root_ / (resourcePath + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and a load right after it sees the whole text.
        std::ofstream(file) << text;
    }
    std::string Root() const { return root_.string(); }

private:
    static inline int counter_ = 0;
    std::filesystem::path root_;
};

class TemplateTest : public ::testing::Test {
protected:
    // Declared before the runtime, so the runtime is gone by the time the folder is deleted.
    ContentFolder content;
    std::unique_ptr<Runtime> runtime;

    void SetUp() override {
        // Every test starts with these two valid files. The asset checker test counts them, so
        // adding another here changes its expected number.
        content.Write("Configs/Tuning", R"({"type":"TestTuning","speed":4,"steps":[1,2,3]})");
        content.Write("Props/Star", R"({"version":1,"root":{"name":"Star","scale":2,
            "components":[{"type":"TestMarker"},{"type":"TestProbe","count":1,"target":"Sparkle"}],
            "children":[{"name":"Sparkle","position":[0,1,0]}]}})");
    }
    // Called by the tests that need a scene; the others load through their own Resources. The
    // fixture keeps the runtime, so the returned reference is good until the test ends or this is
    // called again.
    Runtime& MakeRuntime() {
        RuntimeOptions options;
        options.assetsRoot = content.Root();
        runtime = std::make_unique<Runtime>(options);
        return *runtime;
    }
    std::string LoadError(const std::string& path) {
        // A fresh cache on each call, so a file rewritten since the last call is read again and
        // nothing from it lingers for the runtime.
        Resources resources(content.Root());
        std::string error;
        // Loading must fail here. If a file meant to be broken loads after all, the test fails on
        // this line as well as on the missing message.
        EXPECT_FALSE(Template::Load(resources, path, error));
        return error;
    }
};

TEST_F(TemplateTest, FieldsOfEveryKindReadFromTheFile) {
    // Reference paths start at the file's root node: "A/B" is a grandchild, and "A:TestProbe" is
    // the component of that type on A. The layer and the mask are given by name.
    content.Write("Levels/Room", R"({"version":1,"root":{"name":"Room","layer":"Solid",
        "components":[{"type":"TestProbe","count":3,"weight":2,"label":"hi","offset":[1,2,3],"tint":"#FF000080",
          "curve":[[0,0],[1,1]],"mood":"Angry","mask":["Solid","Movable"],"inline":{"speed":9,"steps":[5]},
          "target":"A/B","partner":"A:TestProbe","waypoints":["A","A/B",""],"tuning":"Configs/Tuning"}],
        "children":[{"name":"A","position":[5,0,0],"components":[{"type":"TestProbe"}],
                     "children":[{"name":"B","rotation":[0,0,90]}]}]}})");
    Runtime& rt = MakeRuntime();
    auto source = rt.GetResources().Load<Template>("Levels/Room");
    ASSERT_TRUE(source);
    SceneNode& room = rt.GetScene().Instantiate(*source);
    Probe* probe = room.GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(room.Layer(), Layers::NameToLayer("Solid"));
    EXPECT_EQ(probe->count, 3);
    EXPECT_EQ(probe->weight, 2.0f);
    EXPECT_EQ(probe->label, "hi");
    EXPECT_EQ(probe->offset, (Vec3{1, 2, 3}));
    // The last two hex digits of the colour are its alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(probe->tint.a, 128 / 255.0f, 1e-6);
    // The curve's two keys are (0, 0) and (1, 1), so its middle has to be 0.5.
    EXPECT_NEAR(probe->curve.Evaluate(0.5f), 0.5f, 1e-6);
    EXPECT_EQ(probe->mood, Mood::Angry);
    EXPECT_EQ(probe->mask, Layers::MaskOf({"Solid", "Movable"}));
    EXPECT_EQ(probe->inline_.speed, 9.0f);
    EXPECT_EQ(probe->inline_.steps, std::vector<int32_t>{5});
    EXPECT_EQ(probe->target.Get(), room.Find("A/B"));
    EXPECT_EQ(probe->partner.Get(), room.Find("A")->GetComponent<Probe>());
    // Stops the test here if the list is short, because the next line indexes its third entry.
    ASSERT_EQ(probe->waypoints.size(), 3u);
    EXPECT_EQ(probe->waypoints[2].Get(), &room) << "an empty path is the file's root";
    ASSERT_TRUE(probe->tuning);
    // The speed of 4 comes from the config file and the inline 9 above from the level, so the two
    // values do not mix.
    EXPECT_EQ(probe->tuning->speed, 4.0f);
    EXPECT_EQ(probe->createdWithTarget, 1) << "references resolve before creation callbacks";
}

TEST_F(TemplateTest, InstancedTemplateKeepsItsOwnReferencesAndTakesOverrides) {
    // The same room is tried twice, first with an override that cannot be applied. In Props/Star
    // the probe sits on the root and Sparkle has no components at all.
    content.Write("Levels/Room", R"({"version":1,"root":{"name":"Room","children":[
        {"name":"Star1","template":"Props/Star","position":[10,0,0]},
        {"template":"Props/Star","components":[{"type":"TestProbe","count":7}],
         "overrides":{"Sparkle:TestProbe":{"label":"deep"}},
         "children":[{"name":"Extra","components":[{"type":"TestProbe"}]}]}]}})");
    // The override above names a component the Sparkle node does not have.
    EXPECT_NE(LoadError("Levels/Room").find("no component 'TestProbe' at \"Sparkle\""), std::string::npos);

    // Same path, now without the faulty override. The failed load used a cache of its own, so the
    // runtime below reads this text.
    content.Write("Levels/Room", R"({"version":1,"root":{"name":"Room","children":[
        {"name":"Star1","template":"Props/Star","position":[10,0,0]},
        {"template":"Props/Star","components":[{"type":"TestProbe","count":7}],
         "children":[{"name":"Extra","components":[{"type":"TestProbe"}]}]}]}})");
    Runtime& rt = MakeRuntime();
    auto source = rt.GetResources().Load<Template>("Levels/Room");
    ASSERT_TRUE(source);
    SceneNode& room = rt.GetScene().Instantiate(*source);
    SceneNode* first = room.Find("Star1");
    ASSERT_NE(first, nullptr);
    // Only what the placing node writes replaces the template's values. It gives a position but no
    // scale, so the 2 from the star file remains.
    EXPECT_EQ(first->Position().x, 10.0f);
    EXPECT_EQ(first->LocalScale().x, 2.0f) << "the template's own scale stays";
    Probe* probe = first->GetComponent<Probe>();
    // The target was written as "Sparkle" inside the star file and has to lead to the copy in this
    // instance, not to the one under the second star.
    EXPECT_EQ(probe->target.Get(), first->Find("Sparkle"));

    // The second placing node has no name, so it takes the one from the template's root.
    SceneNode* second = room.Find("Star");
    ASSERT_NE(second, nullptr);
    // Collects all probes instead of asking for the first, so a second probe added beside the
    // template's own would be noticed.
    std::vector<Probe*> probes;
    second->GetComponents(probes);
    ASSERT_EQ(probes.size(), 1u) << "a component of a type the template has changes that one";
    EXPECT_EQ(probes[0]->count, 7);
    // Children written on the placing node join those of the template and do not replace them.
    EXPECT_NE(second->Find("Extra"), nullptr);
    EXPECT_NE(second->Find("Sparkle"), nullptr);
}

// What a component prepares at load must be what the file says: the fields of an instanced template
// as the placing file overrode them, the references resolved, on a node switched off until play too.
TEST_F(TemplateTest, EveryComponentHearsOfItsInstantiationOnceWithItsFieldsAndReferencesSetBeforeAnyCreation) {
    // Bulb is switched off in the file, so it must hear of its instantiation without being created
    // yet.
    content.Write("Props/Lamp", R"({"version":1,"root":{"name":"Lamp",
        "components":[{"type":"TestPreparer","count":1,"target":"Bulb"}],
        "children":[{"name":"Bulb","active":false,"components":[{"type":"TestPreparer","count":2}]}]}})");
    content.Write("Levels/Room", R"({"version":1,"root":{"name":"Room","children":[
        {"name":"Hall","template":"Props/Lamp","overrides":{"Bulb:TestPreparer":{"count":5}}}]}})");
    std::vector<std::string> journal;
    Preparer::journal = &journal;
    Runtime& rt = MakeRuntime();
    auto source = rt.GetResources().Load<Template>("Levels/Room");
    ASSERT_TRUE(source);
    SceneNode& room = rt.GetScene().Instantiate(*source);
    // Both instantiated lines come before the first creation. Hall shows the name given by the
    // placing file and an untouched count of 1, because the override is addressed to Bulb, whose 2
    // has become 5. Bulb gets no create line while it is inactive.
    EXPECT_EQ(journal, (std::vector<std::string>{"instantiated Hall count 1 with target", "instantiated Bulb count 5",
                                                 "create Hall"}));
    journal.clear();
    room.Find("Hall/Bulb")->SetActive(true);
    EXPECT_EQ(journal, std::vector<std::string>{"create Bulb"}) << "switching on creates, it does not prepare again";
    journal.clear();
    rt.GetScene().CreateNode("Added").AddComponent<Preparer>();
    EXPECT_EQ(journal, std::vector<std::string>{"create Added"}) << "a component added in code was never instantiated";
    // The pointer is static but the journal is local to this test, so leaving it set would make
    // later tests write into a destroyed list.
    Preparer::journal = nullptr;
}

TEST_F(TemplateTest, InstantiatingUnderAParentUsesTheLocalPoseOrKeepsTheWorldPose) {
    Runtime& rt = MakeRuntime();
    auto star = rt.GetResources().Load<Template>("Props/Star");
    ASSERT_TRUE(star);
    SceneNode& parent = rt.GetScene().CreateNode("parent");
    parent.SetPosition({100, 0, 0});
    SceneNode& local = rt.GetScene().Instantiate(*star, &parent);
    // The star file gives no position, so its root sits at the parent's origin, at x = 100.
    EXPECT_EQ(local.Position().x, 100.0f);
    // The pose passed here is in world space: the result stays at (3, 4, 0) even though the parent
    // stands at x = 100.
    SceneNode& placed = rt.GetScene().Instantiate(*star, Vec3{3, 4, 0}, Quat::Identity(), &parent);
    EXPECT_EQ(placed.Position(), (Vec3{3, 4, 0}));
    EXPECT_EQ(placed.Parent(), &parent);
}

struct BrokenCase {
    // Becomes part of the generated test name, so it must be unique and made of letters, digits
    // and underscores only.
    const char* name;
    const char* text;
    const char* expected;  // a part of the message
};

// Each case runs with its own fixture and so with its own content folder, which is why all of them
// can write to the same path.
class BrokenTemplateTest : public TemplateTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTemplateTest, IsRefusedWithFileNodeAndField) {
    const BrokenCase& c = GetParam();
    content.Write("Levels/Broken", c.text);
    const std::string error = LoadError("Levels/Broken");
    // Every refusal has to name the file with its extension, whatever else the message says.
    EXPECT_NE(error.find("Levels/Broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
}

// Node paths in messages start with the root's name, as in 'R/A', and list entries count from 0.
// The numeric cases sit just past a limit: 2147483648 is one more than a 32-bit integer holds, and
// 4294967296 one more than a mask of 32 bits. 1e308 fits a double but not a float, so the field
// refuses it, while 1e999 is too large even for a double and already fails in the parser.
INSTANTIATE_TEST_SUITE_P(
    Content, BrokenTemplateTest,
    ::testing::Values(
        BrokenCase{"Truncated", R"({"version":1,"root":{"name":"R","children":[{"na)", "not valid JSON"},
        BrokenCase{"UnknownField", R"({"version":1,"root":{"name":"R","children":[{"name":"A","components":[{"type":"TestProbe","cuont":1}]}]}})",
                   "node 'R/A', component 'TestProbe', field 'cuont': no such field"},
        BrokenCase{"WrongType", R"({"version":1,"root":{"name":"R","components":[{"type":"TestProbe","count":"three"}]}})",
                   "node 'R', component 'TestProbe', field 'count': expected an integer"},
        BrokenCase{"NestedWrongType", R"({"version":1,"root":{"name":"R","components":[{"type":"TestProbe","inline":{"steps":[1,"x"]}}]}})",
                   "field 'inline'.'steps'[1]: expected an integer"},
        BrokenCase{"MissingNode", R"({"version":1,"root":{"name":"R","children":[{"name":"A","components":[{"type":"TestProbe","target":"Nowhere"}]}]}})",
                   "node 'R/A', component 'TestProbe', field 'target': no node at \"Nowhere\""},
        BrokenCase{"WrongComponent", R"({"version":1,"root":{"name":"R","components":[{"type":"TestProbe","partner":"M"}],"children":[{"name":"M","components":[{"type":"TestMarker"}]}]}})",
                   "field 'partner': node \"M\" has no component"},
        BrokenCase{"UnknownType", R"({"version":1,"root":{"name":"R","components":[{"type":"NoSuchThing"}]}})",
                   "node 'R', component 0, field 'type': unknown component type 'NoSuchThing'"},
        BrokenCase{"MissingAsset", R"({"version":1,"root":{"name":"R","components":[{"type":"TestProbe","tuning":"Configs/Gone"}]}})",
                   "field 'tuning': cannot load \"Configs/Gone\""},
        BrokenCase{"MissingTemplate", R"({"version":1,"root":{"name":"R","children":[{"name":"S","template":"Props/Gone"}]}})",
                   "node 'R/S', field 'template': cannot load \"Props/Gone\""},
        BrokenCase{"EscapingPath", R"({"version":1,"root":{"name":"R","children":[{"name":"S","template":"../../etc/passwd"}]}})",
                   "is not a resource path"},
        BrokenCase{"BadLayer", R"({"version":1,"root":{"name":"R","layer":"Lava"}})", "node 'R', field 'layer': unknown layer"},
        BrokenCase{"UnknownNodeField", R"({"version":1,"root":{"name":"R","postion":[0,0,0]}})", "node 'R', field 'postion'"},
        BrokenCase{"WrongVersion", R"({"version":2,"root":{"name":"R"}})", "field 'version'"},
        // 2^32 + 1 must not wrap to version 1, nor 2^32 + 2 to layer 2, nor 2^64 - 1 to -1.
        BrokenCase{"WrappingVersion", R"({"version":4294967297,"root":{"name":"R"}})", "field 'version'"},
        BrokenCase{"WrappingLayer", R"({"version":1,"root":{"name":"R","layer":4294967298}})",
                   "node 'R', field 'layer': unknown layer 4294967298"},
        BrokenCase{"UnsignedInteger", R"({"version":1,"root":{"name":"R","components":[{"type":"TestProbe","count":18446744073709551615}]}})",
                   "field 'count': integer 18446744073709551615 out of range"},
        BrokenCase{"IntegerPastInt32", R"({"version":1,"root":{"name":"R","components":[{"type":"TestProbe","count":2147483648}]}})",
                   "field 'count': integer 2147483648 out of range"},
        BrokenCase{"FloatPastFloat", R"({"version":1,"root":{"name":"R","components":[{"type":"TestProbe","weight":1e308}]}})",
                   "field 'weight': number 1e+308 is out of range"},
        BrokenCase{"VectorPastFloat", R"({"version":1,"root":{"name":"R","position":[0,-1e39,0]}})",
                   "node 'R', field 'position': number -1e+39 is out of range"},
        BrokenCase{"ScalePastFloat", R"({"version":1,"root":{"name":"R","scale":1e300}})",
                   "node 'R', field 'scale': number 1e+300 is out of range"},
        BrokenCase{"InfiniteNumber", R"({"version":1,"root":{"name":"R","components":[{"type":"TestProbe","weight":1e999}]}})",
                   "not valid JSON at line 1, column 80: number overflow parsing '1e999'"},
        BrokenCase{"MaskPastThirtyTwoBits", R"({"version":1,"root":{"name":"R","components":[{"type":"TestProbe","mask":4294967296}]}})",
                   "field 'mask': a layer mask is 0 to 4294967295"},
        BrokenCase{"DuplicateKey", R"({"version":1,"root":{"name":"R","children":[{"name":"A","name":"B"}]}})",
                   "duplicate key \"name\" at root.root.children[0]"},
        BrokenCase{"SyntaxErrorLine", "{\"version\":1,\n\"root\":{\"name\":\"R\",\n  \"layer\": tru}}",
                   "not valid JSON at line 3, column"},
        BrokenCase{"HugeSegments", R"({"version":1,"root":{"name":"R","components":[{"type":"MeshRenderer","mesh":"sphere","shape":{"segments":100000000}}]}})",
                   "component 'MeshRenderer', field 'shape'.'segments': value 100000000 is outside 0 to 256"},
        BrokenCase{"HugeParticleCount", R"({"version":1,"root":{"name":"R","components":[{"type":"ParticleEffect","maxParticles":50000000}]}})",
                   "field 'maxParticles': value 50000000 is outside 0 to 10000"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

/// `count` copies of `item` joined by commas.
std::string Repeated(const std::string& item, size_t count) {
    std::string out;
    out.reserve((item.size() + 1) * count);
    // The comma goes in front of each copy but the first, so nothing trails: three copies of "1"
    // give "1,1,1", and a count of 0 gives an empty string.
    for (size_t i = 0; i < count; ++i) out += (i ? "," : "") + item;
    return out;
}

TEST_F(TemplateTest, DeepOrHugeContentIsRefusedBeforeItCanExhaustStackMemoryOrTime) {
    struct Case {
        const char* what;
        // Owns its text, unlike BrokenCase, because most of these texts are put together at run
        // time.
        std::string text;
        const char* expected;
    };
    std::string chain;  // a node chain of 9,300 levels used to overflow the stack
    // Every turn opens one node and its list of children, which is two levels of JSON nesting.
    // 9,300 turns therefore go far past the limit of 160 levels, and the general nesting check
    // answers before nodes are counted.
    for (int i = 0; i < 9300; ++i) chain += R"({"name":"n","children":[)";
    chain += "{}";
    for (int i = 0; i < 9300; ++i) chain += "]}";
    std::string sixtyFive;
    // 65 turns and the empty node inside make a chain of 66 nodes. With the file's own object that
    // is 1 + 130 + 1 = 132 levels of JSON, still within 160, so here the limit on nodes has to
    // answer.
    for (int i = 0; i < 65; ++i) sixtyFive += R"({"name":"n","children":[)";
    sixtyFive += "{}";
    for (int i = 0; i < 65; ++i) sixtyFive += "]}";
    // 40 brackets are too deep for a field value, where 32 is the limit, but leave the file as a
    // whole well below 160. That way the message comes from the field check.
    const std::string deepValue = std::string(40, '[') + "1" + std::string(40, ']');
    const std::string hugeValue = std::string(100000, '[') + std::string(100000, ']');
    // Each text breaks one bound while staying inside those checked earlier. With 32 colliders per
    // node, every node is within its own limit and the file reaches 4096 components after only 128
    // such nodes, so the total for components answers first. Five parents with 1000 children each
    // stay under 1024 per node but add up to 5006 nodes, past the 4096 allowed in a file.
    const Case cases[] = {
        {"a deep node chain", R"({"version":1,"root":)" + chain + "}", "values nested deeper than 160 levels"},
        {"65 node levels", R"({"version":1,"root":)" + sixtyFive + "}", "nodes nested deeper than 64 levels"},
        {"a deep field value", R"({"version":1,"root":{"name":"R","components":[{"type":"TestProbe","label":)" + deepValue + "}]}}",
         "node 'R', component 0: field values nested deeper than 32 levels"},
        {"a deep override", R"({"version":1,"root":{"name":"R","children":[{"template":"Props/Star","overrides":{"Sparkle:TestProbe":{"label":)" + deepValue + "}}}]}}",
         "field 'overrides': field values nested deeper than 32 levels"},
        {"a deep layer", R"({"version":1,"root":{"name":"R","layer":)" + hugeValue + "}}", "values nested deeper than 160 levels"},
        {"40,000 colliders on a node",
         R"({"version":1,"root":{"name":"R","components":[)" + Repeated(R"({"type":"BoxCollider"})", 40000) + "]}}",
         "node 'R', field 'components': 40000 components, at most 32 on one node"},
        {"a huge list", R"({"version":1,"root":{"name":"R","components":[{"type":"TestProbe","inline":{"steps":[)" + Repeated("1", 5000) + "]}}]}}",
         "'steps': 5000 entries, at most 4096"},
        {"too many children", R"({"version":1,"root":{"name":"R","children":[)" + Repeated("{}", 1025) + "]}}",
         "node 'R', field 'children': 1025 children, at most 1024 under one node"},
        {"444,444 colliders spread over nodes",
         R"({"version":1,"root":{"name":"R","children":[)" +
             Repeated(R"({"children":[)" + Repeated(R"({"name":"c","components":[)" + Repeated(R"({"type":"BoxCollider"})", 32) + "]}", 200) + "]}", 70) +
             "]}}",
         "field 'components': more than 4096 components in one file"},
        {"too many nodes", R"({"version":1,"root":{"name":"R","children":[)" + Repeated(R"({"children":[)" + Repeated("{}", 1000) + "]}", 5) + "]}}",
         "more than 4096 nodes in one file"},
    };
    for (const Case& c : cases) {
        content.Write("Levels/Broken", c.text);
        const std::string error = LoadError("Levels/Broken");
        EXPECT_NE(error.find("Levels/Broken.json"), std::string::npos) << c.what << ": " << error;
        // Prints only the start of the error, so a failure stays readable even if the message
        // quotes a huge file.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error.substr(0, 300);
    }
}

TEST_F(TemplateTest, ContentAtTheBoundsStillLoads) {
    std::string sixtyFour;
    // Starts at 1, so 63 wrapping nodes and the leaf make exactly 64 levels, the deepest chain
    // allowed.
    for (int i = 1; i < 64; ++i) sixtyFour += R"({"name":"n","children":[)";
    sixtyFour += R"({"name":"leaf"})";
    for (int i = 1; i < 64; ++i) sixtyFour += "]}";
    content.Write("Levels/Deep", R"({"version":1,"root":)" + sixtyFour + "}");
    Resources resources(content.Root());
    std::string error;
    EXPECT_TRUE(Template::Load(resources, "Levels/Deep", error)) << error;
    // Each value sits on or just inside its limit: layer 31, the largest 32-bit integer, a weight
    // slightly below the largest float, a mask with all 32 bits set and a list of 4096 entries. A
    // check that is off by one would refuse this file.
    content.Write("Levels/Wide", R"({"version":1,"root":{"name":"R","layer":31,"components":[{"type":"TestProbe","count":2147483647,"weight":3.4e38,"mask":4294967295,"inline":{"steps":[)" +
                                     Repeated("1", 4096) + "]}}]}}");
    EXPECT_TRUE(Template::Load(resources, "Levels/Wide", error)) << error;
}

TEST_F(TemplateTest, OneFileIsOneCacheEntryHoweverItsPathIsSpelt) {
    Resources resources(content.Root());
    std::string error;
    auto plain = resources.Load<Template>("Props/Star", &error);
    ASSERT_TRUE(plain) << error;
    // "." segments are dropped before the cache is asked, so both spellings lead to the same
    // object. A ".." is refused even when it would end up at the same file inside the folder.
    EXPECT_EQ(resources.Load<Template>("./Props/./Star", &error).Get(), plain.Get()) << error;
    EXPECT_FALSE(resources.Load<Template>("Props/../Props/Star", &error));
    EXPECT_NE(error.find("is not a resource path"), std::string::npos) << error;
    // A case-blind disk would find this one; a phone would not.
    EXPECT_FALSE(resources.Load<Template>("props/star", &error));
    // Where the disk ignores case, the lower-case folder appears to exist and only the refusal
    // above is required. The wording is checked where case counts.
    if (!std::filesystem::exists(content.Root() + "/props")) {
        EXPECT_NE(error.find("\"props\" is spelt \"Props\" on disk"), std::string::npos) << error;
    }
}

// The case check lists each folder once: a file written into a folder already listed still loads,
// and one spelt with another case is still refused.
TEST_F(TemplateTest, TheCaseCheckSeesFilesWrittenAfterItsFolderWasListed) {
    Resources resources(content.Root());
    std::string error;
    // The first load makes the case check list the Props folder, before the other two files are
    // written.
    ASSERT_TRUE(resources.Load<Template>("Props/Star", &error)) << error;
    content.Write("Props/Moon", R"({"version":1,"root":{"name":"Moon"}})");
    // A name absent from the earlier listing can't be taken as absent from the disk, or this file
    // would be refused.
    EXPECT_TRUE(resources.Load<Template>("Props/Moon", &error)) << error;
    content.Write("Props/Comet", R"({"version":1,"root":{"name":"Comet"}})");
    EXPECT_FALSE(resources.Load<Template>("Props/comet", &error));
    if (!std::filesystem::exists(content.Root() + "/Props/comet.json")) {
        EXPECT_NE(error.find("\"comet\" is spelt \"Comet\" on disk"), std::string::npos) << error;
    }
}

TEST_F(TemplateTest, TextFieldsNamingFilesAreCheckedLikeAssetReferences) {
    content.Write("Configs/Escaping", R"({"type":"TestCatalogue","pages":["Props/Star","../../../../../../etc/passwd"]})");
    content.Write("Configs/Missing", R"({"type":"TestCatalogue","cover":"Props/Gone"})");
    Resources resources(content.Root());
    std::string error;
    // The form of the path is checked while loading, so the second entry is refused without any
    // attempt to open it.
    EXPECT_FALSE(resources.Load<Catalogue>("Configs/Escaping", &error));
    EXPECT_NE(error.find("field 'pages'[1]: \"../../../../../../etc/passwd\" is not a resource path"), std::string::npos) << error;
    // The game reads the path without opening the file; the asset checker opens it.
    EXPECT_TRUE(resources.Load<Catalogue>("Configs/Missing", &error)) << error;
    AssetChecker checker(content.Root());
    EXPECT_FALSE(checker.CheckAll());
    // The other config is wrong as well, so the expected problem is looked for among all of them
    // and not at a fixed index.
    bool named = false;
    for (const std::string& p : checker.Problems()) {
        named = named || p.find("Configs/Missing.json: config 'TestCatalogue', field 'cover': cannot load \"Props/Gone\"") != std::string::npos;
    }
    EXPECT_TRUE(named);
}

TEST_F(TemplateTest, AssetCheckerRefusesAFileWithoutTheRootComponentItsFolderNeeds) {
    // Set on the class and not on one checker, so it applies to the checker created below.
    AssetChecker::RequireRootComponent("Rooms", "TestMarker");
    // Has no marker of its own; it comes with the star that the root instances. The rule is
    // therefore judged on the root as built and not on what the file itself lists.
    content.Write("Rooms/Good", R"({"version":1,"root":{"name":"G","template":"Props/Star"}})");
    content.Write("Rooms/Bare", R"({"version":1,"root":{"name":"B","components":[{"type":"TestProbe"}]}})");
    AssetChecker checker(content.Root());
    EXPECT_FALSE(checker.CheckAll());
    // Exactly one problem, so the file that gets its marker from the template has passed.
    ASSERT_EQ(checker.Problems().size(), 1u);
    EXPECT_NE(checker.Problems()[0].find("Rooms/Bare.json: node 'B': every file in Rooms/ needs a 'TestMarker' on its root node"),
              std::string::npos)
        << checker.Problems()[0];
}

TEST_F(TemplateTest, ATemplateThatInstancesItselfIsRefused) {
    // Followed literally, this would nest without end, so loading has to notice the loop and stop.
    content.Write("Props/Loop", R"({"version":1,"root":{"name":"L","children":[{"template":"Props/Loop"}]}})");
    EXPECT_NE(LoadError("Props/Loop").find("instances itself"), std::string::npos);
}

TEST_F(TemplateTest, AReloadKeepsWhatTheNextSceneSharesLoadedAndDropsTheRestAfterward) {
    content.Write("Scenes/Main", R"({"version":1,"root":{"name":"Main",
        "components":[{"type":"TestProbe","tuning":"Configs/Tuning"}]}})");
    Runtime& rt = MakeRuntime();
    ASSERT_TRUE(rt.GetScene().Load("Scenes/Main"));
    Probe* probe = rt.GetScene().FindComponentOfType<Probe>();
    ASSERT_TRUE(probe && probe->tuning);
    // A weak pointer watches the config without keeping it loaded, so whether it survives depends
    // on the scene and the cache.
    std::weak_ptr<const Tuning> tuning = probe->tuning.Shared();
    Ref<Probe> old(*probe);
    // Something only the old scene used: loaded by hand and let go.
    std::weak_ptr<const Template> star = rt.GetResources().Load<Template>("Props/Star").Shared();
    ASSERT_FALSE(star.expired());
    // A changed file on disk shows whether the reload read it again.
    content.Write("Configs/Tuning", R"({"type":"TestTuning","speed":99})");

    rt.GetScene().RequestReload();
    // The reload takes place inside this frame.
    rt.Frame(1.0 / 60);
    Probe* reloaded = rt.GetScene().FindComponentOfType<Probe>();
    ASSERT_TRUE(reloaded && reloaded->tuning);
    EXPECT_FALSE(old) << "the scene itself was built again";
    // If the config had been dropped and read anew, lock() would give null and the comparison
    // would fail. The speed of 4 below says the same: the file on disk now holds 99.
    EXPECT_EQ(reloaded->tuning.Shared(), tuning.lock()) << "the shared config stayed loaded through the reload";
    EXPECT_EQ(reloaded->tuning->speed, 4.0f);
    // The star has to go only after the new scene has loaded. Unloading first would also have
    // thrown out the config that both scenes share.
    EXPECT_TRUE(star.expired()) << "what the new scene does not use is unloaded once it has loaded";
}

TEST_F(TemplateTest, AssetCheckerReportsEveryBrokenFileAndPassesGoodOnes) {
    AssetChecker good(content.Root());
    EXPECT_TRUE(good.CheckAll()) << (good.Problems().empty() ? "" : good.Problems()[0]);
    // The two files that SetUp writes.
    EXPECT_EQ(good.FilesChecked(), 2);

    // One fault per file and of a different kind each: broken syntax, an unknown field, a
    // reference to a missing node and a wrong value type in a config.
    content.Write("Levels/Truncated", R"({"version":1,"root":{"na)");
    content.Write("Levels/Unknown", R"({"version":1,"root":{"name":"U","components":[{"type":"TestProbe","nope":1}]}})");
    content.Write("Levels/Dangling", R"({"version":1,"root":{"name":"D","components":[{"type":"TestProbe","target":"Gone"}]}})");
    content.Write("Configs/BadTuning", R"({"type":"TestTuning","speed":"fast"})");
    AssetChecker checker(content.Root());
    EXPECT_FALSE(checker.CheckAll());
    const auto& problems = checker.Problems();
    // One problem for each broken file and none for the two good ones, which also shows that the
    // checker carries on after a failure.
    ASSERT_EQ(problems.size(), 4u);
    // Searches all the problems, so the test does not depend on the order in which the files are
    // visited.
    auto has = [&](const std::string& text) {
        for (const auto& p : problems) {
            if (p.find(text) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(has("Levels/Truncated.json: not valid JSON"));
    EXPECT_TRUE(has("Levels/Unknown.json: node 'U', component 'TestProbe', field 'nope'"));
    EXPECT_TRUE(has("Levels/Dangling.json: node 'D', component 'TestProbe', field 'target': no node at \"Gone\""));
    EXPECT_TRUE(has("Configs/BadTuning.json: config 'TestTuning', field 'speed': expected a number"));
}

}  // namespace
