#pragma once

#include <string>
#include <vector>

#include "platform/reflect/TypeInfo.h"

namespace Engine {

class Scene;
class SceneNode;
class Template;
struct TemplateNode;
struct TemplateComponent;

/// Builds the nodes and components of a template under a parent, then resolves the references
/// between them. Content was checked when the template loaded, so this cannot fail.
class TemplateInstantiator {
public:
    explicit TemplateInstantiator(Scene& scene) : scene_(scene) {}

    /// The new tree, not yet activated: the scene activates it once references are resolved.
    SceneNode& Build(const Template& source, SceneNode* parent);
    void ResolveReferences();

private:
    struct PendingReference {
        const FieldType* type;
        void* field;
        std::string path;
        SceneNode* fileRoot;  // paths are relative to the root of the file that wrote them
    };

    void BuildNode(const TemplateNode& desc, SceneNode& node, SceneNode& fileRoot, bool isInstancedRoot);
    void ApplyComponent(const TemplateComponent& desc, SceneNode& node, SceneNode& fileRoot, bool mergeWithExisting);
    void ApplyFields(const TypeInfo& type, const void* fieldsJson, Component& component, SceneNode& fileRoot);

    Scene& scene_;
    std::vector<PendingReference> pending_;
};

/// Splits "Node/Path:Type" into the node path and the optional type name.
void SplitReferencePath(const std::string& reference, std::string& nodePath, std::string& typeName);

}  // namespace Engine
