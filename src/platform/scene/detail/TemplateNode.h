#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/reflect/TypeInfo.h"

namespace Engine {

class Template;

/// One component of a template node: its type and the field values as written.
struct TemplateComponent {
    const TypeInfo* type = nullptr;
    nlohmann::json fields;  // the object without "type"
};

/// Field values for a component deeper inside an instanced template.
struct TemplateOverride {
    std::string nodePath;  // relative to the node that instances the template
    const TypeInfo* type = nullptr;
    nlohmann::json fields;
};

/// One node of a parsed template file.
struct TemplateNode {
    std::string name;
    std::optional<bool> active;
    std::optional<int> layer;
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
    std::optional<Vec3> scale;
    /// The template this node instances ("template": "Props/Star"), or null.
    std::shared_ptr<const Template> instanced;
    std::vector<TemplateComponent> components;
    std::vector<TemplateOverride> overrides;
    std::vector<std::unique_ptr<TemplateNode>> children;
};

}  // namespace Engine
