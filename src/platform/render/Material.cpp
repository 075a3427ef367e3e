/*
 * Turns JSON text into materials and registers that loader with Resources. LoadMaterial reads the
 * file and passes its text to Material::Parse, which walks the top-level keys and gives each to
 * ReadField, where the key picks a typed reader. One field that does not fit discards the whole
 * material, so a caller gets either a complete one or null with a message.
 */
#include "platform/render/Material.h"

#include <nlohmann/json.hpp>

#include <typeinfo>
#include "platform/reflect/ContentJson.h"
#include "platform/reflect/detail/FieldCodec.h"

#include "platform/reflect/Resources.h"

namespace Engine {

std::shared_ptr<Material> Material::Colored(Rgba color, bool lit) {
    auto material = std::make_shared<Material>();
    material->color = color;
    material->lit = lit;
    return material;
}

namespace {

using Json = nlohmann::json;

// Accepts a hex string or an array of three or four numbers; `out` is written only once the whole
// value has been read.
bool ReadColor(const Json& value, Rgba& out) {
    if (value.is_string()) {
        auto parsed = Rgba::FromHex(value.get<std::string>());
        if (!parsed) return false;
        out = *parsed;
        return true;
    }
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return false;
    // Alpha starts at 1, so [1, 0.5, 0] becomes an opaque {1, 0.5, 0, 1}.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!ReadFiniteFloat(value[i], c[i])) return false;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool ReadFloat(const Json& value, float& out) { return ReadFiniteFloat(value, out); }

bool ReadBool(const Json& value, bool& out) {
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
}

bool ReadVec2(const Json& value, Vec2& out) {
    // Both numbers land in locals first, so a bad second one leaves `out` as it was.
    float x = 0.0f, y = 0.0f;
    if (!value.is_array() || value.size() != 2 || !ReadFiniteFloat(value[0], x) || !ReadFiniteFloat(value[1], y)) {
        return false;
    }
    out = {x, y};
    return true;
}

bool ReadBlend(const Json& value, BlendMode& out) {
    if (!value.is_string()) return false;
    // The match is exact and case-sensitive: "Opaque" is refused.
    const std::string name = value.get<std::string>();
    if (name == "opaque") {
        out = BlendMode::Opaque;
    } else if (name == "transparent") {
        out = BlendMode::Transparent;
    } else if (name == "additive") {
        out = BlendMode::Additive;
    } else {
        return false;
    }
    return true;
}

// Reads one field; false with a reason when its value does not fit.
bool ReadField(Resources& resources, const std::string& key, const Json& value, Material& m, std::string& why) {
    bool ok = true;
    if (key == "version") {
        int64_t version = 0;
        // The range 1 to 1 admits a single version; the number is checked but not stored in the
        // material.
        ok = ReadIntegerInRange(value, 1, 1, version);
        if (!ok) why = "only version 1 is known";
        return ok;
    } else if (key == "color") {
        ok = ReadColor(value, m.color);
    } else if (key == "emissive") {
        ok = ReadColor(value, m.emissive);
    } else if (key == "rimColor") {
        ok = ReadColor(value, m.rimColor);
    } else if (key == "rim") {
        ok = ReadFloat(value, m.rim);
    } else if (key == "wrap") {
        ok = ReadFloat(value, m.wrap);
    } else if (key == "gloss") {
        ok = ReadFloat(value, m.gloss);
    } else if (key == "lit") {
        ok = ReadBool(value, m.lit);
    } else if (key == "doubleSided") {
        ok = ReadBool(value, m.doubleSided);
    } else if (key == "textureScale") {
        ok = ReadVec2(value, m.textureScale);
    } else if (key == "blend") {
        ok = ReadBlend(value, m.blend);
        if (!ok) why = "expected \"opaque\", \"transparent\" or \"additive\"";
        // Returns here because the shared check at the end would replace this message with the
        // general one.
        return ok;
    } else if (key == "texture") {
        if (!value.is_string()) {
            why = "expected a resource path";
            return false;
        }
        std::string reason;
        // Parsing a material loads its texture too, and a texture that fails to load fails the
        // material.
        m.texture = resources.Load<Texture>(value.get<std::string>(), &reason);
        if (!m.texture) {
            why = "texture " + value.get<std::string>() + " cannot be loaded: " + reason;
            return false;
        }
        return true;
    } else {
        why = "unknown field";
        return false;
    }
    // Serves the branches that only set `ok`; the others have already returned with their own
    // reason.
    if (!ok) why = "wrong type of value";
    return ok;
}

// Has the type-erased form that RegisterLoader takes: the material goes back as const void, and
// the typeid given at registration says what it is.
std::shared_ptr<const void> LoadMaterial(Resources& resources, const std::string& path, std::string& error) {
    std::string file = resources.FilePath(path, ".json");
    std::string text;
    if (!ReadTextFile(file, text)) {
        error = "cannot open " + file;
        return nullptr;
    }
    return Material::Parse(resources, file, text, error);
}

// The lambda runs while this constant is initialised, so registering needs no explicit call.
const bool kMaterialLoaderRegistered = [] {
    Resources::RegisterLoader(typeid(Material), LoadMaterial);
    Resources::RegisterContentFolder("Materials", typeid(Material));
    return true;
}();

}  // namespace

std::shared_ptr<Material> Material::Parse(Resources& resources, const std::string& fileName, const std::string& text,
                                          std::string& error) {
    Json root;
    if (!ContentJson::ParseObject(fileName, text, root, error)) return nullptr;
    // ReadField can judge a version only if the key is there, so its absence is caught separately.
    if (!root.contains("version")) {
        error = fileName + ": \"version\" is missing";
        return nullptr;
    }
    // Starts from the defaults in the class, which stay in place for every field the file leaves
    // out.
    auto material = std::make_shared<Material>();
    for (auto it = root.begin(); it != root.end(); ++it) {
        std::string why;
        // The first failing key ends the load; a misspelt name counts as unknown and is reported,
        // not ignored.
        if (!ReadField(resources, it.key(), it.value(), *material, why)) {
            error = fileName + ": field \"" + it.key() + "\": " + why;
            return nullptr;
        }
    }
    return material;
}

}  // namespace Engine
