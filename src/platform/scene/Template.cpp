/*
 * Turns the JSON text of a template into a checked tree of TemplateNode and registers itself as
 * the loader of templates with Resources. Load guards against endless instancing, then Parse works
 * in two passes: ParseNode builds the tree and loads instanced templates on the way, and
 * CheckComponents tries out the field values and resolves references. The second pass needs the
 * finished tree, because a reference may point at a node written later in the file. The first
 * problem fills the error text and ends the load with null. Each file has its own parser, so the
 * counters start afresh for it.
 */
#include "platform/scene/Template.h"

#include <algorithm>
#include <set>

#include "platform/object/Layers.h"
#include "platform/reflect/ContentJson.h"
#include "platform/reflect/Resources.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/reflect/detail/FieldCodec.h"
#include "platform/scene/Component.h"
#include "platform/scene/detail/TemplateInstantiator.h"
#include "platform/scene/detail/TemplateNode.h"

namespace Engine {

using nlohmann::json;

namespace {

/// Paths of the templates being loaded right now, to refuse a template that instances itself.
std::set<std::string>& TemplatesInProgress() {
    static std::set<std::string> inProgress;
    return inProgress;
}

// Bounds on what one content file may ask for, far above any room we build and low enough that
// a phone neither runs out of stack nor spends seconds in setup.
constexpr int kMaxNodeDepth = 64;   // node levels from the root
constexpr int kMaxFieldDepth = 32;  // nesting inside one component's field values
constexpr size_t kMaxComponentsPerNode = 32;
constexpr size_t kMaxChildrenPerNode = 1024;
constexpr size_t kMaxNodesPerFile = 4096;
constexpr size_t kMaxComponentsPerFile = 4096;  // colliders by the ten thousand take Bullet seconds to pair
constexpr size_t kMaxInstancingDepth = 16;      // a template instancing one that instances another...

std::string NodeWhere(const std::string& file, const std::string& nodePath) {
    return file + ": node '" + nodePath + "'";
}

// Declared ahead because CountBounded expands instanced templates with it.
void EffectiveComponents(const TemplateNode& node, std::vector<const TypeInfo*>& out);

class TemplateParser {
public:
    TemplateParser(Resources& resources, std::string file) : resources_(resources), file_(std::move(file)) {}

    bool ParseNode(const json& j, TemplateNode& out, const std::string& parentPath, int depth, std::string& error);
    bool CheckComponents(const TemplateNode& node, const TemplateNode& fileRoot, const std::string& nodePath,
                         std::string& error);

    // Public so that Parse can move the totals into the finished template, from which files that
    // instance it add them to their own.
    std::vector<std::pair<const TypeInfo*, size_t>> bounded;  // the bounded types counted so far

private:
    bool ParseVec3(const json& j, const char* key, std::optional<Vec3>& out, const std::string& where, std::string& error);
    bool ParseComponent(const json& j, TemplateComponent& out, const std::string& where, std::string& error);
    bool CheckFields(const TypeInfo& type, const json& fields, const TemplateNode& fileRoot, const std::string& where,
                     std::string& error);

    bool CheckFieldDepth(const json& fields, const std::string& where, std::string& error);
    bool CountBounded(const TemplateNode& node, const std::string& where, std::string& error);
    bool AddBounded(const TypeInfo& type, size_t count, const std::string& where, std::string& error);

    Resources& resources_;
    std::string file_;
    // Counts the nodes written in this file. Those of an instanced template are counted by the
    // parser of its own file.
    size_t nodeCount_ = 0;
    size_t componentCount_ = 0;
};

// Adds to the running total of the type over the whole file. With a mostPerFile of 4 and 3 counted
// so far, one more passes and two more fail.
bool TemplateParser::AddBounded(const TypeInfo& type, size_t count, const std::string& where, std::string& error) {
    auto entry = std::find_if(bounded.begin(), bounded.end(), [&type](const auto& e) { return e.first == &type; });
    if (entry == bounded.end()) entry = bounded.insert(bounded.end(), {&type, 0});
    entry->second += count;
    if (entry->second <= type.mostPerFile) return true;
    error = where + ": more than " + std::to_string(type.mostPerFile) + " '" + type.name +
            "' components in one file (those of instanced templates counted)";
    return false;
}

// The node's own components of the bounded types and those its template brings; a component of a type
// the template already has is merged into it, not added.
bool TemplateParser::CountBounded(const TemplateNode& node, const std::string& where, std::string& error) {
    std::vector<const TypeInfo*> instancedTypes;
    if (node.instanced) {
        // These totals already include the templates instanced further down. Placing a template
        // with 3 such components twice counts 6.
        for (const auto& [type, count] : node.instanced->BoundedCounts()) {
            if (!AddBounded(*type, count, where, error)) return false;
        }
        EffectiveComponents(node.instanced->Root(), instancedTypes);
    }
    for (const TemplateComponent& c : node.components) {
        // A mostPerFile of 0 means the type has no bound.
        if (c.type->mostPerFile == 0) continue;
        if (std::find(instancedTypes.begin(), instancedTypes.end(), c.type) != instancedTypes.end()) continue;
        if (!AddBounded(*c.type, 1, where, error)) return false;
    }
    return true;
}

bool TemplateParser::CheckFieldDepth(const json& fields, const std::string& where, std::string& error) {
    // The object holding the fields is one level itself.
    if (ContentJson::Depth(fields) - 1 <= kMaxFieldDepth) return true;
    error = where + ": field values nested deeper than " + std::to_string(kMaxFieldDepth) + " levels";
    return false;
}

bool TemplateParser::ParseVec3(const json& j, const char* key, std::optional<Vec3>& out, const std::string& where,
                               std::string& error) {
    // A missing key succeeds and leaves the optional empty, which keeps "not given" apart from an
    // explicit zero vector.
    auto it = j.find(key);
    if (it == j.end()) return true;
    FieldReadContext context;
    std::string reason;
    // Scale alone may also be a single number, used for all three axes: 2 becomes (2, 2, 2).
    if (std::string(key) == "scale" && it->is_number()) {
        float s = 1.0f;
        if (!ReadFieldValue(FieldTypeOf<float>(), *it, &s, context, reason)) {
            error = where + ", field '" + key + "': " + reason;
            return false;
        }
        out = Vec3{s, s, s};
        return true;
    }
    Vec3 v;
    if (!ReadFieldValue(FieldTypeOf<Vec3>(), *it, &v, context, reason)) {
        error = where + ", field '" + key + "': " + reason;
        return false;
    }
    out = v;
    return true;
}

bool TemplateParser::ParseComponent(const json& j, TemplateComponent& out, const std::string& where, std::string& error) {
    if (!j.is_object()) {
        error = where + ": a component is an object with a \"type\"";
        return false;
    }
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string()) {
        error = where + ", field 'type': every component names its type";
        return false;
    }
    const std::string typeName = typeIt->get<std::string>();
    out.type = TypeRegistry::FindComponent(typeName);
    if (!out.type) {
        error = where + ", field 'type': unknown component type '" + typeName + "'";
        return false;
    }
    // A type without a factory function can be registered and found by name, but no instance can
    // be made of it.
    if (!out.type->createComponent) {
        error = where + ", field 'type': '" + typeName + "' is abstract and cannot be placed";
        return false;
    }
    if (!CheckFieldDepth(j, where, error)) return false;
    out.fields = j;
    // The type is already held in out.type, so what is left is only the fields that
    // ReadRecordFields is to read.
    out.fields.erase("type");
    return true;
}

// Fills one node and then recurses into its children. The name and the template come first,
// because the path quoted in later errors is built from them. On failure out may be half filled,
// and the caller drops the whole tree.
bool TemplateParser::ParseNode(const json& j, TemplateNode& out, const std::string& parentPath, int depth,
                               std::string& error) {
    // The root is level 1, so level 64 is accepted and level 65 refused before anything of it is
    // read.
    if (depth > kMaxNodeDepth) {
        error = file_ + ": node under '" + parentPath + "': nodes nested deeper than " + std::to_string(kMaxNodeDepth) +
                " levels";
        return false;
    }
    if (++nodeCount_ > kMaxNodesPerFile) {
        error = file_ + ": node under '" + parentPath + "': more than " + std::to_string(kMaxNodesPerFile) +
                " nodes in one file";
        return false;
    }
    if (!j.is_object()) {
        error = file_ + ": node under '" + parentPath + "' is not an object";
        return false;
    }
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string()) {
            error = file_ + ": node under '" + parentPath + "', field 'name': expected a text";
            return false;
        }
        out.name = it->get<std::string>();
    }
    if (auto it = j.find("template"); it != j.end()) {
        const std::string where = NodeWhere(file_, parentPath.empty() ? out.name : parentPath + "/" + out.name);
        if (!it->is_string()) {
            error = where + ", field 'template': expected a resource path";
            return false;
        }
        std::string reason;
        // Reaches Template::Load again through the resource cache when that template is not loaded
        // yet, so it has been parsed and checked in full before this node goes on.
        out.instanced = resources_.Load<Template>(it->get<std::string>(), &reason).Shared();
        if (!out.instanced) {
            error = where + ", field 'template': cannot load \"" + PrintablePath(it->get<std::string>()) + "\": " + reason;
            return false;
        }
        // A node that gives no name takes that of the instanced root. This has to happen before
        // the path below is put together.
        if (out.name.empty()) out.name = out.instanced->Root().name;
    }
    const std::string path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
    const std::string where = NodeWhere(file_, path);

    static const std::set<std::string> kKeys = {"name", "active", "layer", "position", "rotation",
                                                "scale", "template", "components", "overrides", "children"};
    // A misspelled key is reported here instead of quietly leaving its field at the default.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!kKeys.count(it.key())) {
            error = where + ", field '" + it.key() + "': unknown node field";
            return false;
        }
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (!it->is_boolean()) {
            error = where + ", field 'active': expected true or false";
            return false;
        }
        out.active = it->get<bool>();
    }
    if (auto it = j.find("layer"); it != j.end()) {
        // Stays -1 for every form that is neither an integer from 0 to 31 nor a text, so the one
        // range test below catches those along with bad numbers.
        int64_t layer = -1;
        if (it->is_number_integer() && !ReadIntegerInRange(*it, 0, 31, layer)) layer = -1;
        else if (it->is_string()) layer = Layers::NameToLayer(it->get<std::string>());
        if (layer < 0 || layer > 31) {
            error = where + ", field 'layer': unknown layer " + DescribeJsonValue(*it);
            return false;
        }
        out.layer = static_cast<int>(layer);
    }
    if (!ParseVec3(j, "position", out.position, where, error) || !ParseVec3(j, "scale", out.scale, where, error)) {
        return false;
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        Quat q;
        FieldReadContext context;
        std::string reason;
        if (!ReadFieldValue(FieldTypeOf<Quat>(), *it, &q, context, reason)) {
            error = where + ", field 'rotation': " + reason;
            return false;
        }
        out.rotation = q;
    }
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) {
            error = where + ", field 'components': expected an array";
            return false;
        }
        if (it->size() > kMaxComponentsPerNode) {
            error = where + ", field 'components': " + std::to_string(it->size()) + " components, at most " +
                    std::to_string(kMaxComponentsPerNode) + " on one node";
            return false;
        }
        // The total grows by the whole array before its entries are parsed, so a file over the
        // limit stops early.
        componentCount_ += it->size();
        if (componentCount_ > kMaxComponentsPerFile) {
            error = where + ", field 'components': more than " + std::to_string(kMaxComponentsPerFile) +
                    " components in one file";
            return false;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            TemplateComponent component;
            // Names the entry by its index, since its type may be the very thing that cannot be
            // read.
            if (!ParseComponent((*it)[i], component, where + ", component " + std::to_string(i), error)) return false;
            out.components.push_back(std::move(component));
        }
    }
    // Must follow both the template and the components above, because the count compares the two.
    if (!CountBounded(out, where, error)) return false;
    if (auto it = j.find("overrides"); it != j.end()) {
        if (!it->is_object() || !out.instanced) {
            error = where + ", field 'overrides': an object, only on a node that instances a template";
            return false;
        }
        for (auto o = it->begin(); o != it->end(); ++o) {
            TemplateOverride override;
            std::string typeName;
            // Splits a key such as "Arm/Tip:Light" into the node path and the component type.
            SplitReferencePath(o.key(), override.nodePath, typeName);
            override.type = TypeRegistry::FindComponent(typeName);
            // Only tests that the type exists. Whether the target node has such a component is
            // checked by CheckComponents once the tree is complete.
            if (!override.type || !o->is_object()) {
                error = where + ", field 'overrides': \"" + o.key() + "\" must be \"Node/Path:ComponentType\" with an object of fields";
                return false;
            }
            if (!CheckFieldDepth(*o, where + ", field 'overrides'", error)) return false;
            override.fields = *o;
            out.overrides.push_back(std::move(override));
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            error = where + ", field 'children': expected an array";
            return false;
        }
        if (it->size() > kMaxChildrenPerNode) {
            error = where + ", field 'children': " + std::to_string(it->size()) + " children, at most " +
                    std::to_string(kMaxChildrenPerNode) + " under one node";
            return false;
        }
        for (const json& child : *it) {
            auto node = std::make_unique<TemplateNode>();
            // Each child gets this node's path and the next level, while the counters in the
            // parser run on across the whole file.
            if (!ParseNode(child, *node, path, depth + 1, error)) return false;
            out.children.push_back(std::move(node));
        }
    }
    return true;
}

// --- checks over the parsed tree (the effective tree, with instanced templates expanded)

void EffectiveChildren(const TemplateNode& node, std::vector<const TemplateNode*>& out) {
    // The template's children come before the node's own, so FindDescendant prefers them when two
    // share a name. The recursion covers a template whose root instances another one.
    if (node.instanced) EffectiveChildren(node.instanced->Root(), out);
    for (const auto& child : node.children) out.push_back(child.get());
}

// Lists each component type once, those of the template first. If the template brings a collider
// and a light and the node lists a light and a sound, the result is collider, light, sound. Types
// already in out count as present, so callers pass an empty list.
void EffectiveComponents(const TemplateNode& node, std::vector<const TypeInfo*>& out) {
    if (node.instanced) EffectiveComponents(node.instanced->Root(), out);
    for (const auto& c : node.components) {
        bool merged = false;
        for (const TypeInfo* t : out) merged = merged || t == c.type;
        if (!merged) out.push_back(c.type);
    }
}

// Walks the effective tree, so a path can lead into an instanced template. An empty path gives the
// starting node, and a name that is not found gives null.
const TemplateNode* FindDescendant(const TemplateNode& from, const std::string& path) {
    const TemplateNode* node = &from;
    size_t start = 0;
    while (node && start < path.size()) {
        size_t slash = path.find('/', start);
        // The last name has no slash after it. Taking the end of the text instead moves start past
        // it and ends the loop: "Arm/Tip" has 7 characters, and start goes 0, 4, 8.
        if (slash == std::string::npos) slash = path.size();
        const std::string name = path.substr(start, slash - start);
        std::vector<const TemplateNode*> children;
        EffectiveChildren(*node, children);
        const TemplateNode* next = nullptr;
        for (const TemplateNode* child : children) {
            if (child->name == name) {
                next = child;
                break;
            }
        }
        node = next;
        start = slash + 1;
    }
    return node;
}

// The path is read from the root of the file, not from the node that holds the reference.
bool ReferenceResolves(const FieldType& type, const std::string& reference, const TemplateNode& fileRoot,
                       std::string& reason) {
    std::string nodePath, typeName;
    SplitReferencePath(reference, nodePath, typeName);
    const TemplateNode* target = FindDescendant(fileRoot, nodePath);
    if (!target) {
        reason = "no node at \"" + nodePath + "\"";
        return false;
    }
    // A node reference needs only the node, so a component name after the path is not looked at.
    if (type.kind == FieldKind::NodeRef) return true;
    std::vector<const TypeInfo*> components;
    EffectiveComponents(*target, components);
    for (const TypeInfo* candidate : components) {
        if (!typeName.empty() && candidate->name != typeName) continue;
        // refAccepts judges an object and not a type, so a throwaway component is built for the
        // question. Without a type name in the reference, the first component that fits is enough.
        auto probe = candidate->createComponent();
        if (type.refAccepts(probe.get())) return true;
    }
    reason = "node \"" + nodePath + "\" has no component " +
             (typeName.empty() ? std::string("of the field's type") : "'" + typeName + "' of the field's type");
    return false;
}

// A component's own entry must set every required reference (an override sets only what it changes).
bool CheckRequired(const TypeInfo& type, const json& fields, const std::string& where, std::string& error) {
    for (const FieldInfo& field : type.fields) {
        if (!field.type.required) continue;
        const auto set = fields.find(field.name);
        // A missing field, a null and an empty text all count as not set.
        if (set == fields.end() || set->is_null() || (set->is_string() && set->get_ref<const std::string&>().empty())) {
            error = where + ", field '" + field.name + "': is required and not set";
            return false;
        }
    }
    return true;
}

// A dry run: the fields are read into a scratch component that is dropped on return, which brings
// bad values to light while the file loads. The template itself keeps the JSON.
bool TemplateParser::CheckFields(const TypeInfo& type, const json& fields, const TemplateNode& fileRoot,
                                 const std::string& where, std::string& error) {
    auto probe = type.createComponent();
    struct Reference {
        const FieldType* type;
        std::string path;
        std::string field;
    };
    std::vector<Reference> references;
    FieldReadContext context;
    context.strict = true;
    context.resources = &resources_;
    // No scene nodes exist at this point, so references are collected here and resolved against
    // the parsed tree after the read.
    context.deferReference = [&](const FieldType& t, void*, const std::string& path, const std::string& field) {
        references.push_back({&t, path, field});
    };
    std::string reason;
    if (!ReadRecordFields(type, fields, probe.get(), context, reason)) {
        // reason begins with the quoted field name
        error = where + ", field " + reason;
        return false;
    }
    // Reached only when all fields could be read, so a bad value is reported before a bad
    // reference.
    for (const Reference& r : references) {
        if (!ReferenceResolves(*r.type, r.path, fileRoot, reason)) {
            error = where + ", field '" + r.field + "': " + reason;
            return false;
        }
    }
    return true;
}

// Checks the components and overrides of this node and then its children, passing the file root
// along unchanged for the references.
bool TemplateParser::CheckComponents(const TemplateNode& node, const TemplateNode& fileRoot, const std::string& nodePath,
                                     std::string& error) {
    const std::string where = NodeWhere(file_, nodePath);
    for (const TemplateComponent& c : node.components) {
        const std::string component = where + ", component '" + c.type->name + "'";
        if (!CheckFields(*c.type, c.fields, fileRoot, component, error)) return false;
        if (!CheckRequired(*c.type, c.fields, component, error)) return false;
    }
    for (const TemplateOverride& o : node.overrides) {
        // An override's path starts at the node that carries it, unlike the references inside its
        // fields, which start at the file root.
        const TemplateNode* target = FindDescendant(node, o.nodePath);
        std::vector<const TypeInfo*> components;
        // With no target the list stays empty, so a wrong path and a missing component end in the
        // same error.
        if (target) EffectiveComponents(*target, components);
        bool found = false;
        for (const TypeInfo* t : components) found = found || t == o.type;
        if (!found) {
            error = where + ", field 'overrides': no component '" + o.type->name + "' at \"" + o.nodePath + "\"";
            return false;
        }
        if (!CheckFields(*o.type, o.fields, fileRoot, where + " (override " + o.nodePath + ":" + o.type->name + ")", error)) {
            return false;
        }
    }
    // Visits only the nodes written in this file, as the inside of an instanced template was
    // checked when its own file loaded.
    for (const auto& child : node.children) {
        if (!CheckComponents(*child, fileRoot, nodePath + "/" + child->name, error)) return false;
    }
    return true;
}

}  // namespace

Template::~Template() = default;

// Includes what the root gets from a template it instances. Names are compared exactly, so the
// name of a base type does not match a derived component.
bool Template::RootHasComponent(const std::string& typeName) const {
    std::vector<const TypeInfo*> components;
    EffectiveComponents(*root_, components);
    for (const TypeInfo* type : components) {
        if (type->name == typeName) return true;
    }
    return false;
}

// Builds the template from text alone, with fileName serving for messages and as a first path. It
// returns null with the error set if any step fails, and the half-built result is freed.
std::shared_ptr<const Template> Template::Parse(Resources& resources, const std::string& fileName,
                                                const std::string& text, std::string& error) {
    json document;
    std::string syntax;
    if (!ContentJson::Parse(text, document, syntax)) {
        error = fileName + ": " + syntax;
        return nullptr;
    }
    if (!document.is_object() || !document.contains("root")) {
        error = fileName + ": a template is an object with \"version\" and \"root\"";
        return nullptr;
    }
    int64_t version = 0;
    // A missing version fails the same way as a wrong one, and the range from 1 to 1 accepts
    // nothing else.
    if (auto v = document.find("version");
        v == document.end() || !ReadIntegerInRange(*v, 1, 1, version)) {
        error = fileName + ", field 'version': this game reads version 1";
        return nullptr;
    }
    std::shared_ptr<Template> result(new Template());
    result->path_ = fileName;
    result->root_ = std::make_unique<TemplateNode>();
    TemplateParser parser(resources, fileName);
    if (!parser.ParseNode(document["root"], *result->root_, "", 1, error)) return nullptr;
    // The root is passed twice: as the node to start from and as the place where reference paths
    // begin.
    if (!parser.CheckComponents(*result->root_, *result->root_, result->root_->name, error)) return nullptr;
    result->boundedCounts_ = std::move(parser.bounded);
    return result;
}

// Reads the file and parses it while its path stands in the set of templates in progress. Nested
// loads run inside Parse, so the set is the chain of templates now open.
std::shared_ptr<const Template> Template::Load(Resources& resources, const std::string& resourcePath,
                                               std::string& error) {
    const std::string file = resources.FilePath(resourcePath, ".json");
    std::string text;
    if (!ReadTextFile(file, text)) {
        error = file + ": no such file";
        return nullptr;
    }
    auto& inProgress = TemplatesInProgress();
    // The size of the set is the present nesting depth: with 16 templates open, a 17th is refused.
    if (inProgress.size() >= kMaxInstancingDepth) {
        error = file + ": templates instanced inside each other more than " + std::to_string(kMaxInstancingDepth) +
                " levels deep";
        return nullptr;
    }
    // The insert fails when the path is already open further up, as when a room instances a door
    // that instances the room.
    if (!inProgress.insert(resourcePath).second) {
        error = file + ": the template instances itself";
        return nullptr;
    }
    auto result = Parse(resources, file, text, error);
    // Runs after success and failure alike. A path left behind would make the next load of it look
    // like a cycle and would count towards the depth.
    inProgress.erase(resourcePath);
    // Parse stored the file name, and the resource path replaces it. The cast is allowed because
    // Parse created the object as non-const.
    if (result) std::const_pointer_cast<Template>(result)->path_ = resourcePath;
    return result;
}

// Templates load through the resource cache like every other asset.
static const bool kTemplateLoaderRegistered = [] {
    // Runs during static initialisation, and the bool exists only to make that happen. The cache
    // stores assets without their type, so the result is passed on as a pointer to void under the
    // typeid of Template, and a failed load stays null.
    Resources::RegisterLoader(typeid(Template), [](Resources& resources, const std::string& path, std::string& error) {
        return std::static_pointer_cast<const void>(Template::Load(resources, path, error));
    });
    return true;
}();

}  // namespace Engine
