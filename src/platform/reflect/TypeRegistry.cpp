/*
 * Keeps the process-wide tables that lead from names and C++ types to field tables, and loads
 * config files through them. Adding a config also registers a loader with Resources, so a later
 * load of that type arrives in LoadConfig, which fills a new record from JSON. The tables store
 * plain pointers, so each registered TypeInfo must stay alive and in place, with its name set
 * before it is added.
 */
#include "platform/reflect/TypeRegistry.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/reflect/ContentJson.h"
#include "platform/reflect/Resources.h"
#include "platform/reflect/detail/FieldCodec.h"

namespace Engine {

namespace {

// AddConfig fills the three config maps together. The name to type_index map is separate because a
// TypeInfo does not carry its own type_index.
struct Registry {
    std::map<std::string, const TypeInfo*> components;
    std::map<std::string, const TypeInfo*> configs;
    std::map<std::type_index, const TypeInfo*> configsByType;
    std::map<std::string, std::type_index> configTypes;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

/// A config asset: a JSON object naming its type, with the record's fields.
std::shared_ptr<const void> LoadConfig(const TypeInfo& type, Resources& resources, const std::string& path,
                                       std::string& error) {
    const std::string file = resources.FilePath(path, ".json");
    std::string text;
    if (!ReadTextFile(file, text)) {
        error = file + ": no such file";
        return nullptr;
    }
    nlohmann::json document;
    std::string syntax;
    if (!ContentJson::Parse(text, document, syntax)) {
        error = file + ": " + syntax;
        return nullptr;
    }
    // Parse also accepts arrays and scalars at the top level, and erasing by key below would throw
    // on those.
    if (!document.is_object()) {
        error = file + ": a config is a JSON object";
        return nullptr;
    }
    auto typeIt = document.find("type");
    // The order matters: get would throw on a value that is not a string, so is_string is asked
    // first.
    if (typeIt == document.end() || !typeIt->is_string() || typeIt->get<std::string>() != type.name) {
        error = file + ", field 'type': expected \"" + type.name + "\"";
        return nullptr;
    }
    // The tag is not a field of the record, so it is taken out before the strict read of the
    // fields.
    document.erase("type");
    // Needs createRecord to be set, which the reflection table does only for default-constructible
    // types that are not components. Calling an empty std::function throws.
    std::shared_ptr<void> record = type.createRecord();
    FieldReadContext context;
    context.strict = true;
    context.resources = &resources;
    std::string reason;
    if (!ReadRecordFields(type, document, record.get(), context, reason)) {
        // The half-filled record is released on return, so a caller gets either a complete config
        // or null.
        error = file + ": config '" + type.name + "', field " + reason;
        return nullptr;
    }
    return record;
}

}  // namespace

const TypeInfo* TypeRegistry::FindComponent(const std::string& name) {
    auto& map = TheRegistry().components;
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindConfig(const std::string& name) {
    auto& map = TheRegistry().configs;
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::FindConfig(std::type_index type) {
    auto& map = TheRegistry().configsByType;
    auto it = map.find(type);
    return it == map.end() ? nullptr : it->second;
}

// Optional because a type_index has no empty value that could stand for an unknown name.
std::optional<std::type_index> TypeRegistry::FindConfigType(const std::string& name) {
    auto& map = TheRegistry().configTypes;
    auto it = map.find(name);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

// The map is sorted, so the list comes out in name order and does not depend on the order of
// registration.
std::vector<const TypeInfo*> TypeRegistry::AllComponents() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : TheRegistry().components) out.push_back(info);
    return out;
}

std::vector<const TypeInfo*> TypeRegistry::AllConfigs() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : TheRegistry().configs) out.push_back(info);
    return out;
}

// A second type added under the same name replaces the first without notice.
void TypeRegistry::AddComponent(const TypeInfo& info) { TheRegistry().components[info.name] = &info; }

void TypeRegistry::AddConfig(const TypeInfo& info, std::type_index type) {
    TheRegistry().configs[info.name] = &info;
    TheRegistry().configsByType[type] = &info;
    TheRegistry().configTypes.insert_or_assign(info.name, type);
    const TypeInfo* registered = &info;
    // The loader stays in the process-wide table and keeps only the pointer, so it reads the
    // TypeInfo as it is at load time, including fields changed after registration.
    Resources::RegisterLoader(type, [registered](Resources& resources, const std::string& path, std::string& error) {
        return LoadConfig(*registered, resources, path, error);
    });
}

}  // namespace Engine
