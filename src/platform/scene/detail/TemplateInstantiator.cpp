/*
 * Turns a loaded template into live scene nodes in two steps. Building walks the template tree,
 * creates nodes and components and writes their field values, but only queues the references
 * between them. Resolving then fills those references in, which works only once the whole tree
 * exists. The queue holds raw addresses of fields and nodes, so nothing built may be destroyed
 * between the two steps.
 */
#include "platform/scene/detail/TemplateInstantiator.h"

#include "platform/device/Log.h"
#include "platform/reflect/detail/FieldCodec.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/scene/detail/TemplateNode.h"

namespace Engine {

void SplitReferencePath(const std::string& reference, std::string& nodePath, std::string& typeName) {
    // The last colon splits, so a node name may contain one: "A:B:Light" gives "A:B" and "Light".
    // Without a colon the type name is empty.
    const size_t colon = reference.rfind(':');
    if (colon == std::string::npos) {
        nodePath = reference;
        typeName.clear();
    } else {
        nodePath = reference.substr(0, colon);
        typeName = reference.substr(colon + 1);
    }
}

SceneNode& TemplateInstantiator::Build(const Template& source, SceneNode* parent) {
    SceneNode& root = scene_.NewNode(source.Root().name, parent);
    BuildNode(source.Root(), root, root, false);
    return root;
}

// Values are laid down from the inside out: the instanced template first, then what this node
// writes over it. Unwritten values stay as the template left them, so a node that sets only a
// position keeps a template scale of 2.
void TemplateInstantiator::BuildNode(const TemplateNode& desc, SceneNode& node, SceneNode& fileRoot, bool) {
    if (desc.instanced) {
        // The instanced template's root becomes this node; its references are relative to it.
        BuildNode(desc.instanced->Root(), node, node, true);
    }
    if (!desc.name.empty()) node.SetName(desc.name);
    if (desc.active) node.activeSelf_ = *desc.active;
    if (desc.layer) node.SetLayer(*desc.layer);
    if (desc.position) node.SetLocalPosition(*desc.position);
    if (desc.rotation) node.SetLocalRotation(*desc.rotation);
    if (desc.scale) node.SetLocalScale(*desc.scale);

    for (const TemplateComponent& component : desc.components) {
        ApplyComponent(component, node, fileRoot, desc.instanced != nullptr);
    }
    // Applied after the template has been built into this node, so the override's values replace
    // the template's. The first component of exactly that type receives them.
    for (const TemplateOverride& override : desc.overrides) {
        SceneNode* target = node.Find(override.nodePath);
        Component* existing = nullptr;
        if (target) {
            for (auto& c : target->Components()) {
                if (c->Type() == override.type) {
                    existing = c.get();
                    break;
                }
            }
        }
        if (existing) ApplyFields(*override.type, &override.fields, *existing, fileRoot);
    }
    for (const auto& child : desc.children) {
        SceneNode& childNode = scene_.NewNode(child->name, &node);
        // Children keep the same fileRoot, because they were written in the same file.
        BuildNode(*child, childNode, fileRoot, false);
    }
}

void TemplateInstantiator::ApplyComponent(const TemplateComponent& desc, SceneNode& node, SceneNode& fileRoot,
                                          bool mergeWithExisting) {
    if (mergeWithExisting) {
        // On a node that instances a template, a component of a type it already has changes that one.
        for (auto& c : node.Components()) {
            // Only the fields written on the instancing node change; the rest keep the template's
            // values.
            if (c->Type() == desc.type) {
                ApplyFields(*desc.type, &desc.fields, *c, fileRoot);
                return;
            }
        }
    }
    std::unique_ptr<Component> component = desc.type->createComponent();
    // Taken before the move below empties the pointer; the component itself stays at the same
    // address.
    Component& placed = *component;
    // Attached while the new tree is still inactive: no callback runs before references resolve.
    node.Attach(std::move(component), desc.type);
    // Comes after Attach because the error message in ApplyFields asks the component for its node.
    ApplyFields(*desc.type, &desc.fields, placed, fileRoot);
}

// fieldsJson must point to an nlohmann::json object.
void TemplateInstantiator::ApplyFields(const TypeInfo& type, const void* fieldsJson, Component& component,
                                       SceneNode& fileRoot) {
    FieldReadContext context;
    context.strict = true;
    context.resources = scene_.Services().resources;
    context.deferReference = [this, &fileRoot](const FieldType& t, void* field, const std::string& path, const std::string&) {
        // If a template and the node instancing it both set the same reference, both are queued.
        // The outer one is queued later, so it is resolved last and wins.
        pending_.push_back({&t, field, path, &fileRoot});
    };
    std::string error;
    if (!ReadRecordFields(type, *static_cast<const nlohmann::json*>(fieldsJson), &component, context, error)) {
        // The template was checked when it loaded; this only happens if an asset vanished since.
        Log::Error("node '" + component.Node().Path() + "', component '" + type.name + "', field " + error);
    }
}

void TemplateInstantiator::ResolveReferences() {
    for (const PendingReference& r : pending_) {
        std::string nodePath, typeName;
        SplitReferencePath(r.path, nodePath, typeName);
        SceneNode* target = r.fileRoot->Find(nodePath);
        if (r.type->kind == FieldKind::NodeRef) {
            r.type->refSet(r.field, target);
            continue;
        }
        Component* found = nullptr;
        if (target) {
            for (auto& c : target->Components()) {
                // Same rules as the load-time check: an exact type name if one was written, then
                // the first component the field accepts.
                if (!typeName.empty() && (!c->Type() || c->Type()->name != typeName)) continue;
                if (r.type->refAccepts(c.get())) {
                    found = c.get();
                    break;
                }
            }
        }
        r.type->refSet(r.field, found);
    }
    // Emptied so that a later Build with this instantiator does not write through old addresses.
    pending_.clear();
}

}  // namespace Engine
