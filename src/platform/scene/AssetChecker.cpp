/*
 * Walks a content folder and tries to load its JSON files the way their place or contents call
 * for, collecting messages instead of stopping at the first bad file. CheckAll gathers and sorts
 * the paths, and CheckJsonFile picks one route per file: a type fixed by the folder, a template, a
 * config, or a recorded input script. Root component rules are shared by all checkers and have to
 * be registered before CheckAll to take effect.
 */
#include "platform/scene/AssetChecker.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/reflect/ContentJson.h"
#include "platform/reflect/Resources.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Template.h"
#include "platform/scene/detail/TemplateNode.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string>& RootRules() {
    // Being local to the function, the map is built on first use, so rules can be registered even
    // during static initialisation.
    static std::map<std::string, std::string> rules;  // folder -> component type its templates need
    return rules;
}

}  // namespace

void AssetChecker::RequireRootComponent(const std::string& folder, const std::string& componentType) {
    // Registering a folder again replaces its earlier rule.
    RootRules()[folder] = componentType;
}

bool AssetChecker::CheckAll() {
    // Results start afresh, so one checker can run repeatedly.
    problems_.clear();
    filesChecked_ = 0;
    std::error_code ec;
    if (!fs::is_directory(root_, ec)) {
        problems_.push_back(root_ + ": no such content folder");
        return false;
    }
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json") {
            // The generic form uses forward slashes on every platform, which the folder lookup in
            // CheckJsonFile depends on.
            files.push_back(fs::relative(it->path(), root_).generic_string());
        }
    }
    // Directory order is unspecified; sorting keeps the messages in the same order from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) CheckJsonFile(file);
    return problems_.empty();
}

void AssetChecker::CheckJsonFile(const std::string& relativePath) {
    ++filesChecked_;
    // Relies on CheckAll passing only names that end in ".json": "Levels/Room.json" becomes
    // "Levels/Room".
    const std::string resourcePath = relativePath.substr(0, relativePath.size() - 5);  // drop ".json"
    const std::string file = root_ + "/" + relativePath;
    std::string text;
    if (!ReadTextFile(file, text)) {
        problems_.push_back(file + ": cannot be read");
        return;
    }
    nlohmann::json document;
    std::string syntax;
    if (!ContentJson::Parse(text, document, syntax)) {
        problems_.push_back(file + ": " + syntax);
        return;
    }
    if (!document.is_object()) {
        problems_.push_back(file + ": not a JSON object");
        return;
    }
    // A fresh cache per file, so each file's own problems are reported against it.
    Resources resources(root_);
    resources.SetLoadsNamedResources(true);
    std::string error;
    // The folder's type is asked first, so in such a folder the "root" and "type" fields do not
    // influence the choice of loader.
    if (const auto folderType = Resources::ContentFolderType(resourcePath)) {
        if (!resources.LoadErased(*folderType, resourcePath, error)) problems_.push_back(error);
        return;
    }
    if (document.contains("root")) {
        const auto loaded = Template::Load(resources, resourcePath, error);
        if (!loaded) {
            problems_.push_back(error);
            return;
        }
        // Only the first folder counts: "Levels/Cave/Room" looks up "Levels". A file directly
        // under the content root has no slash, so its whole name is looked up.
        const auto rule = RootRules().find(resourcePath.substr(0, resourcePath.find('/')));
        if (rule != RootRules().end() && !loaded->RootHasComponent(rule->second)) {
            problems_.push_back(file + ": node '" + loaded->Root().name + "': every file in " + rule->first +
                                "/ needs a '" + rule->second + "' on its root node");
        }
        return;
    }
    // A "type" that is not a string does not count as a config and falls through to the checks
    // below.
    if (auto type = document.find("type"); type != document.end() && type->is_string()) {
        const auto configType = TypeRegistry::FindConfigType(type->get<std::string>());
        if (!configType) {
            problems_.push_back(file + ", field 'type': unknown config type '" + type->get<std::string>() + "'");
            return;
        }
        if (!resources.LoadErased(*configType, resourcePath, error)) problems_.push_back(error);
        return;
    }
    if (document.contains("events")) return;  // recorded input scripts are checked by their reader
    problems_.push_back(file + ": unknown kind of content file (neither a template with \"root\" nor a config with \"type\")");
}

}  // namespace Engine
