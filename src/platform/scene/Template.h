#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

class Resources;
class TypeInfo;
struct TemplateNode;

/// A node tree read from a content file: the nodes, their components and field values, and the
/// templates it instances. Loading validates every field and reference, so instantiating a
/// loaded template cannot fail on content.
///
/// File form:
///   { "version": 1, "root": NODE }
///   NODE = { "name", "active", "layer", "position" [x,y,z], "rotation" [euler x,y,z],
///            "scale" [x,y,z] or number, "template": "Props/Star", "components": [ { "type", fields... } ],
///            "overrides": { "Child/Path:Type": { fields... } }, "children": [ NODE... ] }
class Template {
public:
    ~Template();

    /// Parses and checks the file behind `resourcePath`; null with a message naming the file,
    /// the node path and the field when anything is wrong.
    static std::shared_ptr<const Template> Load(Resources& resources, const std::string& resourcePath,
                                                std::string& error);
    /// Same, from text already in memory (tests); `fileName` is used in messages.
    static std::shared_ptr<const Template> Parse(Resources& resources, const std::string& fileName,
                                                 const std::string& text, std::string& error);

    const std::string& Path() const { return path_; }
    const TemplateNode& Root() const { return *root_; }
    /// Whether the root node carries a component of the named type (its own or its template's).
    bool RootHasComponent(const std::string& typeName) const;
    /// How many components of each bounded type (TypeBuilder::MostPerFile) the file holds, instanced
    /// templates counted.
    const std::vector<std::pair<const TypeInfo*, size_t>>& BoundedCounts() const { return boundedCounts_; }

private:
    Template() = default;
    std::string path_;
    std::unique_ptr<TemplateNode> root_;
    std::vector<std::pair<const TypeInfo*, size_t>> boundedCounts_;
};

}  // namespace Engine
