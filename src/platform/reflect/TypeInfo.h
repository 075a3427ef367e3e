#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace Engine {

class Component;
class TypeInfo;

/// What kind of value a reflected field holds. Content files and saved records are read and
/// written through this one table.
enum class FieldKind {
    Bool,
    Int,
    Int64,
    Float,
    Double,
    String,
    Vec2,
    Vec3,
    Quat,
    Rgba,
    Curve,
    LayerMask,
    Enum,
    List,
    Record,
    NodeRef,       // Ref<SceneNode>: a node of the same file, by path
    ComponentRef,  // Ref<T>: a component of the same file, by "node/path" or "node/path:Type"
    Asset          // Asset<T>: another file, by resource path
};

struct EnumName {
    std::string name;
    int value;
};

/// A value type with the operations the loader needs, erased to plain function pointers.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    const TypeInfo* record = nullptr;          // Record: its type; ComponentRef: the target type
    std::shared_ptr<const FieldType> element;  // List: the element type
    std::vector<EnumName> enumNames;           // Enum: optional names for content files
    // Int, Int64, Float, Double: the values the field accepts (counts get bounds a phone can draw)
    double minimum = -1.0e300;
    double maximum = 1.0e300;
    // String: the type of resource the text names by path, checked like an asset reference
    std::type_index namesResource = typeid(void);
    // ComponentRef, NodeRef and Asset: a content file must set it (the component cannot work without)
    bool required = false;

    // Enum
    int (*enumGet)(const void*) = nullptr;
    void (*enumSet)(void*, int) = nullptr;
    // List
    size_t (*listSize)(const void*) = nullptr;
    void (*listResize)(void*, size_t) = nullptr;
    void* (*listAt)(void*, size_t) = nullptr;
    // ComponentRef and NodeRef: set from an object (null clears); the type test for components
    void (*refSet)(void*, void* object) = nullptr;
    bool (*refAccepts)(Component*) = nullptr;
    // Asset: the loaded object's type and the setter
    std::type_index assetType = typeid(void);
    void (*assetSet)(void*, std::shared_ptr<const void>, const std::string& path) = nullptr;
    const std::string& (*assetPath)(const void*) = nullptr;
};

/// One named field: its type and how to reach it inside an object of the owning type.
struct FieldInfo {
    std::string name;
    FieldType type;
    std::function<void*(void*)> access;  // object of the owning type -> the field
};

/// A reflected type: a record (plain struct of fields) or a component type.
class TypeInfo {
public:
    std::string name;
    std::vector<FieldInfo> fields;
    /// Components: makes a fresh instance with the field defaults; null for records.
    std::function<std::unique_ptr<Component>()> createComponent;
    /// Records registered as config assets: makes a default instance, type-erased.
    std::function<std::shared_ptr<void>()> createRecord;
    /// Components: does this component belong to this type (or a derived one)?
    bool (*isInstance)(const Component*) = nullptr;
    /// Components whose cost grows with their number: the most one content file may hold, those of the
    /// templates it instances counted (0: no such bound).
    size_t mostPerFile = 0;

    const FieldInfo* FindField(const std::string& fieldName) const {
        for (const FieldInfo& f : fields) {
            if (f.name == fieldName) return &f;
        }
        return nullptr;
    }
};

}  // namespace Engine
