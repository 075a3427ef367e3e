/*
 * Builds an AnimatorController from its JSON file and turns the names in it into indexes.
 * LoadController reads the text, and Parse checks the root fields and version, then reads states,
 * transitions and the default state in that order. States come first because the other two store
 * positions in the state list, so reordering that list later would break them. Triggers have no
 * section of their own; they are gathered from the transitions. Any failure gives null and a
 * message.
 */
#include "platform/render/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <typeinfo>
#include "platform/reflect/ContentJson.h"
#include "platform/reflect/detail/FieldCodec.h"

#include "platform/reflect/Resources.h"

namespace Engine {

// Exact match, first one wins. Parse also uses it to refuse duplicates, so in a parsed controller
// a name leads to one state.
int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindTrigger(const std::string& name) const {
    for (size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i] == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::AddTrigger(const std::string& name) {
    int found = FindTrigger(name);
    // Reusing the index lets several transitions that name "happy" share one trigger.
    if (found >= 0) return found;
    triggers.push_back(name);
    return static_cast<int>(triggers.size() - 1);
}

namespace {

using Json = nlohmann::json;

// Loads the clip while reading the state, so one clip that fails to load fails the whole
// controller. A state may also have no clip at all.
bool ReadState(Resources& resources, const Json& s, AnimatorState& state, std::string& why) {
    if (!s.is_object()) {
        why = "not an object";
        return false;
    }
    // Needed because a loop value of false could be either the default or the file's explicit
    // choice, and only an explicit one may override the clip.
    bool loopGiven = false;
    for (auto it = s.begin(); it != s.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "name" && v.is_string()) {
            state.name = v.get<std::string>();
        } else if (key == "clip" && v.is_string()) {
            std::string reason;
            state.clip = resources.Load<AnimationClip>(v.get<std::string>(), &reason);
            if (!state.clip) {
                why = "\"clip\": " + v.get<std::string>() + " cannot be loaded: " + reason;
                return false;
            }
        } else if (key == "loop" && v.is_boolean()) {
            state.loop = v.get<bool>();
            loopGiven = true;
        } else if (key == "speed" && ReadFiniteFloat(v, state.speed)) {
        } else {
            // Each condition above tests the type along with the name, so a known field with a
            // wrong value also lands here. The speed is stored by its own condition, hence its
            // empty branch.
            why = "\"" + key + "\": unknown field or wrong type of value";
            return false;
        }
    }
    if (state.name.empty()) {
        why = "\"name\" is missing";
        return false;
    }
    // Done after the loop, when both the clip and any explicit "loop" are known.
    if (!loopGiven && state.clip) state.loop = state.clip->loop;
    return true;
}

// The controller must already hold all its states, since names are resolved here. It is not const
// because a new trigger name is added to it.
bool ReadTransition(AnimatorController& c, const Json& t, AnimatorTransition& tr, std::string& why) {
    if (!t.is_object()) {
        why = "not an object";
        return false;
    }
    bool toGiven = false;
    for (auto it = t.begin(); it != t.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if ((key == "from" || key == "to") && v.is_string()) {
            std::string name = v.get<std::string>();
            int index = key == "from" && name == "*" ? AnimatorTransition::kAnyState : c.FindState(name);
            // kAnyState is -1, the same value FindState returns for an unknown name, so the
            // wildcard has to be excluded or "*" would be refused. It counts only in "from"; in
            // "to" it is looked up as an ordinary state name.
            if (index < 0 && !(key == "from" && name == "*")) {
                why = "\"" + key + "\": no state called \"" + name + "\"";
                return false;
            }
            if (key == "from") {
                tr.from = index;
            } else {
                tr.to = index;
                toGiven = true;
            }
        } else if (key == "trigger" && v.is_string()) {
            // Triggers are numbered in the order transitions first use them: "happy", "sad",
            // "happy" gives 0, 1, 0.
            tr.trigger = c.AddTrigger(v.get<std::string>());
        } else if (key == "fade" && ReadFiniteFloat(v, tr.fade) && tr.fade >= 0.0f) {
        } else {
            why = "\"" + key + "\": unknown field or wrong type of value";
            return false;
        }
    }
    // The default target is 0, a valid index, so without this check a forgotten "to" would lead to
    // the first state. A missing "from" means any state, and a missing "trigger" means the clip's
    // end.
    if (!toGiven) {
        why = "\"to\" is missing";
        return false;
    }
    return true;
}

std::shared_ptr<const void> LoadController(Resources& resources, const std::string& path, std::string& error) {
    std::string file = resources.FilePath(path, ".json");
    std::string text;
    if (!ReadTextFile(file, text)) {
        error = "cannot open " + file;
        return nullptr;
    }
    return AnimatorController::Parse(resources, file, text, error);
}

const bool kControllerLoaderRegistered = [] {
    Resources::RegisterLoader(typeid(AnimatorController), LoadController);
    Resources::RegisterContentFolder("Animators", typeid(AnimatorController));
    return true;
}();

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::Parse(Resources& resources, const std::string& fileName,
                                                              const std::string& text, std::string& error) {
    Json root;
    if (!ContentJson::ParseObject(fileName, text, root, error)) return nullptr;
    // The lookups below ask for fields by name and would not notice a misspelt one, so unknown
    // names are caught here first.
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& key = it.key();
        if (key != "version" && key != "defaultState" && key != "states" && key != "transitions") {
            error = fileName + ": field \"" + key + "\": unknown field";
            return nullptr;
        }
    }
    // contains comes first because indexing a non-const JSON object with an absent key would
    // insert a null member.
    if (!root.contains("version") || root["version"] != 1) {
        error = fileName + ": \"version\" must be 1";
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    // Looked up in place: a copy of a hostile document would cost as much as the document.
    static const Json kNoStates;
    const auto found = root.find("states");
    // A missing "states" becomes a null value, which is not an array and so gets the same message
    // as a wrong type. The fallback is static so the reference stays valid.
    const Json& states = found != root.end() ? *found : kNoStates;
    if (!states.is_array() || states.empty()) {
        error = fileName + ": \"states\" must list at least one state";
        return nullptr;
    }
    for (size_t i = 0; i < states.size(); ++i) {
        AnimatorState state;
        std::string why;
        if (!ReadState(resources, states[i], state, why)) {
            error = fileName + ": states[" + std::to_string(i) + "]: " + why;
            return nullptr;
        }
        // Lookups return the first match, so a second state of the same name could never be
        // reached by name.
        if (c->FindState(state.name) >= 0) {
            error = fileName + ": states[" + std::to_string(i) + "]: a second state called \"" + state.name + "\"";
            return nullptr;
        }
        c->states.push_back(std::move(state));
    }
    if (root.contains("transitions")) {
        const Json& transitions = root["transitions"];
        if (!transitions.is_array()) {
            error = fileName + ": \"transitions\" must be a list";
            return nullptr;
        }
        for (size_t i = 0; i < transitions.size(); ++i) {
            AnimatorTransition tr;
            std::string why;
            if (!ReadTransition(*c, transitions[i], tr, why)) {
                error = fileName + ": transitions[" + std::to_string(i) + "]: " + why;
                return nullptr;
            }
            c->transitions.push_back(tr);
        }
    }
    if (root.contains("defaultState")) {
        const Json& d = root["defaultState"];
        // A value that is not text gives -1, just like an unknown name. Without the field the
        // index stays 0, the first state, which exists because an empty list was refused above.
        // The animator indexes states with this value unchecked.
        c->defaultState = d.is_string() ? c->FindState(d.get<std::string>()) : -1;
        if (c->defaultState < 0) {
            error = fileName + ": \"defaultState\" names no state";
            return nullptr;
        }
    }
    return c;
}

}  // namespace Engine
