#pragma once

// Field reflection: each component or record type lists its fields once, in declaration order,
// in a static `DescribeFields(Engine::TypeBuilder<T>&)`. Content files, saved records and the
// asset checker all read and write through that table.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/curves/KeyCurve.h"
#include "platform/math/Quat.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/object/Layers.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Asset.h"
#include "platform/reflect/TypeInfo.h"

namespace Engine {

// Reflection sits under the scene: it names components and nodes but never needs their insides
// until a type that has them is described, and that type's header has included them by then.
class Component;
class SceneNode;

template <class T>
class TypeBuilder;

template <class T>
concept DescribesFields = requires(TypeBuilder<T>& builder) { T::DescribeFields(builder); };

template <class T>
const TypeInfo& TypeInfoOf();
template <class T>
TypeInfo& MutableTypeInfoOf();

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsAsset : std::false_type {};
template <class T>
struct IsAsset<Asset<T>> : std::true_type {
    using Target = T;
};
}  // namespace detail

/// The reflected description of a C++ value type.
template <class T>
FieldType FieldTypeOf() {
    FieldType type;
    if constexpr (std::is_same_v<T, bool>) {
        type.kind = FieldKind::Bool;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        type.kind = FieldKind::Int;
    } else if constexpr (std::is_same_v<T, int64_t>) {
        type.kind = FieldKind::Int64;
    } else if constexpr (std::is_same_v<T, float>) {
        type.kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<T, double>) {
        type.kind = FieldKind::Double;
    } else if constexpr (std::is_same_v<T, std::string>) {
        type.kind = FieldKind::String;
    } else if constexpr (std::is_same_v<T, Vec2>) {
        type.kind = FieldKind::Vec2;
    } else if constexpr (std::is_same_v<T, Vec3>) {
        type.kind = FieldKind::Vec3;
    } else if constexpr (std::is_same_v<T, Quat>) {
        type.kind = FieldKind::Quat;
    } else if constexpr (std::is_same_v<T, Rgba>) {
        type.kind = FieldKind::Rgba;
    } else if constexpr (std::is_same_v<T, KeyCurve>) {
        type.kind = FieldKind::Curve;
    } else if constexpr (std::is_same_v<T, LayerMask>) {
        type.kind = FieldKind::LayerMask;
    } else if constexpr (std::is_enum_v<T>) {
        type.kind = FieldKind::Enum;
        type.enumGet = [](const void* p) { return static_cast<int>(*static_cast<const T*>(p)); };
        type.enumSet = [](void* p, int v) { *static_cast<T*>(p) = static_cast<T>(v); };
    } else if constexpr (detail::IsVector<T>::value) {
        using E = typename detail::IsVector<T>::Element;
        type.kind = FieldKind::List;
        type.element = std::make_shared<const FieldType>(FieldTypeOf<E>());
        type.listSize = [](const void* p) { return static_cast<const T*>(p)->size(); };
        type.listResize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
        type.listAt = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
    } else if constexpr (detail::IsRef<T>::value) {
        using Target = typename detail::IsRef<T>::Target;
        type.refSet = [](void* p, void* object) { *static_cast<T*>(p) = T(static_cast<Target*>(object)); };
        if constexpr (std::is_same_v<Target, SceneNode>) {
            type.kind = FieldKind::NodeRef;
        } else {
            static_assert(std::is_base_of_v<Component, Target>, "Ref fields point at nodes or components");
            type.kind = FieldKind::ComponentRef;
            type.refAccepts = [](Component* c) { return dynamic_cast<Target*>(c) != nullptr; };
            // The target may be a component written in the same file: refSet receives a Component*.
            type.refSet = [](void* p, void* object) {
                *static_cast<T*>(p) = T(dynamic_cast<Target*>(static_cast<Component*>(object)));
            };
        }
    } else if constexpr (detail::IsAsset<T>::value) {
        using Target = typename detail::IsAsset<T>::Target;
        type.kind = FieldKind::Asset;
        type.assetType = typeid(Target);
        type.assetSet = [](void* p, std::shared_ptr<const void> object, const std::string& path) {
            *static_cast<T*>(p) = T(std::static_pointer_cast<const Target>(object), path);
        };
        type.assetPath = [](const void* p) -> const std::string& { return static_cast<const T*>(p)->Path(); };
    } else if constexpr (DescribesFields<T>) {
        type.kind = FieldKind::Record;
        type.record = &TypeInfoOf<T>();
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be reflected");
    }
    return type;
}

/// Lists the fields of T. Used inside T::DescribeFields.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// A field of T (or of a base of T), by member pointer, in declaration order.
    template <class C, class M>
    TypeBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member belongs to another type");
        info_.fields.push_back(FieldInfo{name, FieldTypeOf<M>(), [member](void* object) -> void* {
                                             return &(static_cast<C*>(static_cast<T*>(object))->*member);
                                         }});
        return *this;
    }
    /// An enum field with the names content files may use instead of numbers.
    template <class C, class E>
    TypeBuilder& Enum(const char* name, E C::*member, std::initializer_list<EnumName> names) {
        Field(name, member);
        info_.fields.back().type.enumNames.assign(names.begin(), names.end());
        return *this;
    }
    /// Bounds the numeric field declared last (each number of a Vec2 or Vec3 field): values
    /// outside [minimum, maximum] are refused with the field named, before anything sized by
    /// them is built.
    TypeBuilder& Range(double minimum, double maximum) {
        info_.fields.back().type.minimum = minimum;
        info_.fields.back().type.maximum = maximum;
        return *this;
    }
    /// Bounds how many components of T one content file may hold, those of instanced templates
    /// counted: for the kinds whose load or step grows with their number.
    TypeBuilder& MostPerFile(size_t count) {
        info_.mostPerFile = count;
        return *this;
    }
    /// Declares that the text field declared last (or each text of a list) names a resource of type
    /// R by path: the path's form is checked on every read and the asset checker loads it.
    template <class R>
    TypeBuilder& NamesResource() {
        FieldType& type = info_.fields.back().type;
        if (type.kind == FieldKind::List) {
            auto element = std::make_shared<FieldType>(*type.element);
            element->namesResource = typeid(R);
            type.element = std::move(element);
        } else {
            type.namesResource = typeid(R);
        }
        return *this;
    }
    /// Declares that the reference field declared last must be set by every content file that has the
    /// component: the content check refuses a file without it, naming the file, the node and the field,
    /// and the component's code may then take the reference for granted (JELLY_ASSERT).
    TypeBuilder& Required() {
        info_.fields.back().type.required = true;
        return *this;
    }
    /// The fields of a reflected base class come first, as in the base's own table.
    template <class Base>
    TypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        for (const FieldInfo& f : TypeInfoOf<Base>().fields) {
            auto baseAccess = f.access;
            info_.fields.push_back(FieldInfo{f.name, f.type, [baseAccess](void* object) -> void* {
                                                 return baseAccess(static_cast<Base*>(static_cast<T*>(object)));
                                             }});
        }
        return *this;
    }

private:
    TypeInfo& info_;
};

/// The field table of T, built once on first use (safe from static initialisers).
template <class T>
TypeInfo& MutableTypeInfoOf() {
    static TypeInfo info = [] {
        TypeInfo built;
        if constexpr (DescribesFields<T>) {
            TypeBuilder<T> builder(built);
            T::DescribeFields(builder);
        }
        if constexpr (std::is_base_of_v<Component, T>) {
            built.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
                built.createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
            }
        } else if constexpr (std::is_default_constructible_v<T>) {
            built.createRecord = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
        }
        return built;
    }();
    return info;
}

template <class T>
const TypeInfo& TypeInfoOf() {
    return MutableTypeInfoOf<T>();
}

}  // namespace Engine
