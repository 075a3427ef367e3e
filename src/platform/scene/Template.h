#pragma once

#include <memory>
#include <string>

namespace Engine {

class Resources;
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

private:
    Template() = default;
    std::string path_;
    std::unique_ptr<TemplateNode> root_;
};

}  // namespace Engine
