#pragma once

#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/reflect/Reflect.h"

namespace Engine {

/// Names of the component and config types that content files may use. Filled from static
/// initialisers (JELLY_COMPONENT / JELLY_CONFIG in each type's source file).
class TypeRegistry {
public:
    static const TypeInfo* FindComponent(const std::string& name);
    static const TypeInfo* FindConfig(const std::string& name);
    static const TypeInfo* FindConfig(std::type_index type);
    /// The C++ type registered for a config name (what Resources loads it as).
    static std::optional<std::type_index> FindConfigType(const std::string& name);
    static std::vector<const TypeInfo*> AllComponents();
    static std::vector<const TypeInfo*> AllConfigs();

    template <class T>
    static bool RegisterComponent(const char* name) {
        TypeInfo& info = MutableTypeInfoOf<T>();
        info.name = name;
        AddComponent(info);
        return true;
    }
    template <class T>
    static bool RegisterConfig(const char* name) {
        TypeInfo& info = MutableTypeInfoOf<T>();
        info.name = name;
        AddConfig(info, typeid(T));
        return true;
    }

private:
    static void AddComponent(const TypeInfo& info);
    static void AddConfig(const TypeInfo& info, std::type_index type);
};

}  // namespace Engine

#define JELLY_CONCAT_INNER(a, b) a##b
#define JELLY_CONCAT(a, b) JELLY_CONCAT_INNER(a, b)

/// Makes a component type known to content files under `Name` (a string literal).
#define JELLY_COMPONENT(Type, Name) \
    static const bool JELLY_CONCAT(jellyRegistered_, __LINE__) = ::Engine::TypeRegistry::RegisterComponent<Type>(Name)

/// Makes a record type loadable as a config asset (a file with "type": Name).
#define JELLY_CONFIG(Type, Name) \
    static const bool JELLY_CONCAT(jellyRegistered_, __LINE__) = ::Engine::TypeRegistry::RegisterConfig<Type>(Name)
