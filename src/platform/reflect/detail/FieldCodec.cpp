/*
 * Converts between JSON and C++ objects described by TypeInfo tables. Reading runs from
 * ReadRecordFields, which looks up each key in the table, to ReadFieldValue, which checks the
 * value by its kind and recurses into lists and records. A null target makes the same walk check
 * without storing. The first failure stops the walk, and each level puts its field name or index
 * in front of the message on the way out. One context is shared by the whole walk and carries the
 * resources, the strictness, the reference callback and the path of the current field. Writing
 * walks the same tables and appends to one string.
 */
#include "platform/reflect/detail/FieldCodec.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/curves/KeyCurve.h"
#include "platform/device/Utf8.h"
#include "platform/math/Quat.h"
#include "platform/math/Rgba.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/object/Layers.h"
#include "platform/reflect/Resources.h"

namespace Engine {

using nlohmann::json;

namespace {

// Returns false so that a check can report and leave in one statement. It replaces the message,
// which lets an outer level put a broader one over an inner one.
bool Fail(std::string& error, const std::string& message) {
    error = message;
    return false;
}

// On failure `out` may be partly filled, which is why the callers read into local arrays and copy
// to the field only after success.
bool ReadNumbers(const json& value, float* out, size_t count, std::string& error) {
    if (!value.is_array() || value.size() != count) {
        return Fail(error, "expected an array of " + std::to_string(count) + " numbers");
    }
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) return Fail(error, "expected an array of " + std::to_string(count) + " numbers");
        if (!ReadFiniteFloat(value[i], out[i])) return Fail(error, "number " + value[i].dump() + " is out of range");
    }
    return true;
}

std::string FormatBound(double bound) {
    // Whole bounds read as "256" rather than "256.0". Beyond 1e15 the double format takes over:
    // the default bound of 1e300 does not fit a long long and is shown as 1e+300.
    return std::floor(bound) == bound && std::fabs(bound) < 1e15 ? std::to_string(static_cast<long long>(bound))
                                                                 : FormatDouble(bound);
}

/// The field's own bounds (a mesh's segment count, a particle count).
bool CheckBounds(const FieldType& type, double number, std::string& error) {
    // Both ends are inclusive.
    if (number >= type.minimum && number <= type.maximum) return true;
    return Fail(error, "value " + FormatBound(number) + " is outside " + FormatBound(type.minimum) + " to " +
                           FormatBound(type.maximum));
}

/// Each number of a vector against the field's bounds, named by its place ("[1]: value 0 is outside ...").
bool CheckVectorBounds(const FieldType& type, const float* numbers, size_t count, std::string& error) {
    for (size_t i = 0; i < count; ++i) {
        if (numbers[i] >= type.minimum && numbers[i] <= type.maximum) continue;
        std::string written = FormatFloat(numbers[i]);  // as the file wrote it, not widened to double
        // Drops the ".0" that FormatFloat puts on whole values, so the number looks like the
        // bounds beside it: "-1.0" becomes "-1".
        if (written.size() > 2 && written.compare(written.size() - 2, 2, ".0") == 0) written.resize(written.size() - 2);
        return Fail(error, "[" + std::to_string(i) + "]: value " + written + " is outside " + FormatBound(type.minimum) +
                               " to " + FormatBound(type.maximum));
    }
    return true;
}

bool ReadBoundedInteger(const FieldType& type, const json& value, int64_t lowest, int64_t highest, int64_t& out,
                        std::string& error) {
    // 3.0 is refused as well: the JSON library keeps a number with a decimal point as a float,
    // even when its value is whole.
    if (!value.is_number_integer()) return Fail(error, "expected an integer");
    if (!ReadIntegerInRange(value, lowest, highest, out)) return Fail(error, "integer " + value.dump() + " out of range");
    // The range of the C++ type comes first, then the field's own bounds, so a count can be
    // limited further than its type.
    return CheckBounds(type, static_cast<double>(out), error);
}

bool ReadColour(const json& value, Rgba& out, std::string& error) {
    if (value.is_string()) {
        auto parsed = Rgba::FromHex(value.get<std::string>());
        if (!parsed) return Fail(error, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        out = *parsed;
        return true;
    }
    // Alpha starts at 1, so three numbers give an opaque colour. Components are not held to 0 to 1
    // here, nor are the field's bounds applied to them.
    float c[4] = {1, 1, 1, 1};
    if (value.is_array() && value.size() == 3) {
        if (!ReadNumbers(value, c, 3, error)) return false;
    } else if (!ReadNumbers(value, c, 4, error)) {
        // Anything that is neither a text nor a list of three ends up here when it fails, so the
        // message about four numbers is replaced by one that lists the accepted forms.
        return Fail(error, "expected a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB\"");
    }
    out = Rgba{c[0], c[1], c[2], c[3]};
    return true;
}

// Fills a key from one of the two forms a curve file may use. `smooth` tells ReadCurve that the
// key came without tangents; the object form leaves it false even when it names none.
bool ReadKey(const json& value, Keyframe& key, bool& smooth, std::string& error) {
    smooth = false;
    if (value.is_array()) {
        float k[6] = {0, 0, 0, 0, 0, 0};
        const size_t n = value.size();
        if (n != 2 && n != 4 && n != 6) return Fail(error, "a key is [time, value], [time, value, in, out] or [time, value, in, out, inWeight, outWeight]");
        if (!ReadNumbers(value, k, n, error)) return false;
        key.time = k[0];
        key.value = k[1];
        key.inTangent = k[2];
        key.outTangent = k[3];
        key.inWeight = k[4];
        key.outWeight = k[5];
        // Weights count only when they were written: [0, 1, 2, 2] leaves both at zero and the mode
        // at None, while six numbers switch on both sides.
        key.weightedMode = n == 6 ? WeightedMode::Both : WeightedMode::None;
        // A pair says nothing about tangents, so ReadCurve calls the AddKey overload that takes
        // time and value alone instead of passing on the zeros held in `k`.
        smooth = n == 2;
        return true;
    }
    if (!value.is_object()) return Fail(error, "a key is an array or an object");
    static const char* const kNames[] = {"time", "value", "inTangent", "outTangent", "inWeight", "outWeight"};
    // Paired by index with kNames, so a new field needs an entry at the same place in both arrays
    // and a higher loop bound. A field the object leaves out keeps the value a new Keyframe has.
    float* slots[] = {&key.time, &key.value, &key.inTangent, &key.outTangent, &key.inWeight, &key.outWeight};
    for (auto it = value.begin(); it != value.end(); ++it) {
        bool known = false;
        for (int i = 0; i < 6; ++i) {
            if (it.key() == kNames[i]) {
                if (!ReadFiniteFloat(*it, *slots[i])) return Fail(error, std::string("key field '") + kNames[i] + "' must be a number a float holds");
                known = true;
            }
        }
        if (it.key() == "weightedMode") {
            int64_t mode = 0;
            // The range is checked before the cast to the enum. A text or a fraction fails the
            // same call and so gets the same message.
            if (!ReadIntegerInRange(*it, 0, 3, mode)) return Fail(error, "weightedMode is 0 to 3");
            key.weightedMode = static_cast<WeightedMode>(mode);
            known = true;
        }
        if (!known) return Fail(error, "unknown key field '" + it.key() + "'");
    }
    return true;
}

// The curve is built aside and moved into the field only once every key has passed, so a bad key
// leaves the field's old curve in place. With a null `out` the keys go through the same checks,
// duplicate times included.
bool ReadCurve(const json& value, KeyCurve* out, std::string& error) {
    if (!value.is_array()) return Fail(error, "expected a curve: an array of keys");
    // Checked before any key is read, so an oversized list costs no work.
    if (value.size() > kMaxListLength) return Fail(error, "more than " + std::to_string(kMaxListLength) + " keys");
    KeyCurve curve;
    for (size_t i = 0; i < value.size(); ++i) {
        Keyframe key;
        bool smooth = false;
        std::string keyError;
        if (!ReadKey(value[i], key, smooth, keyError)) return Fail(error, "key " + std::to_string(i) + ": " + keyError);
        const int at = smooth ? curve.AddKey(key.time, key.value) : curve.AddKey(key);
        if (at < 0) return Fail(error, "key " + std::to_string(i) + ": two keys at the same time");
    }
    if (out) *out = std::move(curve);
    return true;
}

// Takes a number or, when the type lists names, one of those names. Without names any 32-bit
// integer is accepted; with them a number must equal a listed value. The result goes through
// enumSet because the enum's C++ type is not known here.
bool ReadEnum(const FieldType& type, const json& value, void* field, std::string& error) {
    int number = 0;
    if (value.is_number_integer()) {
        int64_t wide = 0;
        if (!ReadIntegerInRange(value, INT32_MIN, INT32_MAX, wide)) return Fail(error, "no such value " + value.dump());
        number = static_cast<int>(wide);
        if (!type.enumNames.empty()) {
            bool known = false;
            for (const EnumName& n : type.enumNames) known = known || n.value == number;
            if (!known) return Fail(error, "no such value " + std::to_string(number));
        }
    } else if (value.is_string() && !type.enumNames.empty()) {
        const std::string name = value.get<std::string>();
        bool known = false;
        for (const EnumName& n : type.enumNames) {
            if (n.name == name) {
                number = n.value;
                known = true;
            }
        }
        if (!known) {
            std::string names;
            // The message lists every accepted name, so a misspelt one can be corrected from the
            // message alone.
            for (const EnumName& n : type.enumNames) names += (names.empty() ? "" : ", ") + n.name;
            return Fail(error, "unknown value \"" + name + "\" (one of: " + names + ")");
        }
    } else {
        return Fail(error, type.enumNames.empty() ? "expected an integer" : "expected a name or an integer");
    }
    if (field) type.enumSet(field, number);
    return true;
}

/// A text that names a resource: its form always, its file when the reader checks content.
bool CheckNamedResource(const FieldType& type, const std::string& path, FieldReadContext& context, std::string& error) {
    // An empty text names no resource and passes.
    if (path.empty()) return true;
    if (!Resources::IsResourcePath(path)) return Fail(error, NotAResourcePath(path));
    if (!context.resources || !context.resources->LoadsNamedResources()) return true;
    std::string reason;
    // The returned object is not kept here, but it stays in the cache, so other fields naming the
    // same file do not load it again.
    if (!context.resources->LoadErased(type.namesResource, path, reason)) {
        return Fail(error, "cannot load \"" + PrintablePath(path) + "\": " + reason);
    }
    return true;
}

}  // namespace

// `field` must point to an object of the C++ type that the kind stands for, as the casts check
// nothing; null asks for the checks alone. A single value is stored only after it has passed. A
// list or record is filled as it is read, so after a failure the parts before the bad one are
// already changed.
bool ReadFieldValue(const FieldType& type, const json& value, void* field, FieldReadContext& context,
                    std::string& error) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (!value.is_boolean()) return Fail(error, "expected true or false");
            if (field) *static_cast<bool*>(field) = value.get<bool>();
            return true;
        case FieldKind::Int: {
            int64_t number = 0;
            // The 32-bit limits given here are what make the narrowing cast below exact.
            if (!ReadBoundedInteger(type, value, INT32_MIN, INT32_MAX, number, error)) return false;
            if (field) *static_cast<int32_t*>(field) = static_cast<int32_t>(number);
            return true;
        }
        case FieldKind::Int64: {
            int64_t number = 0;
            if (!ReadBoundedInteger(type, value, INT64_MIN, INT64_MAX, number, error)) return false;
            if (field) *static_cast<int64_t*>(field) = number;
            return true;
        }
        case FieldKind::Float: {
            // Whole numbers pass too, so a file may write 3 for 3.0.
            if (!value.is_number()) return Fail(error, "expected a number");
            float number = 0;
            if (!ReadFiniteFloat(value, number)) return Fail(error, "number " + value.dump() + " is out of range");
            if (!CheckBounds(type, number, error)) return false;
            if (field) *static_cast<float*>(field) = number;
            return true;
        }
        case FieldKind::Double: {
            if (!value.is_number()) return Fail(error, "expected a number");
            const double number = value.get<double>();
            if (!std::isfinite(number)) return Fail(error, "number out of range");
            if (!CheckBounds(type, number, error)) return false;
            if (field) *static_cast<double*>(field) = number;
            return true;
        }
        case FieldKind::String:
            if (!value.is_string()) return Fail(error, "expected a text");
            // typeid(void) is the default and marks a text that names no resource; such text is
            // stored without further checks.
            if (type.namesResource != typeid(void) && !CheckNamedResource(type, value.get<std::string>(), context, error)) {
                return false;
            }
            if (field) *static_cast<std::string*>(field) = value.get<std::string>();
            return true;
        case FieldKind::Vec2: {
            float v[2];
            if (!ReadNumbers(value, v, 2, error) || !CheckVectorBounds(type, v, 2, error)) return false;
            if (field) *static_cast<Vec2*>(field) = Vec2{v[0], v[1]};
            return true;
        }
        case FieldKind::Vec3: {
            float v[3];
            if (!ReadNumbers(value, v, 3, error) || !CheckVectorBounds(type, v, 3, error)) return false;
            if (field) *static_cast<Vec3*>(field) = Vec3{v[0], v[1], v[2]};
            return true;
        }
        case FieldKind::Quat: {
            float v[4];
            // The length tells the two forms apart: three numbers are Euler angles, four a
            // quaternion. WriteFieldValue writes four, so a saved rotation comes back through the
            // second form.
            if (value.is_array() && value.size() == 3) {
                if (!ReadNumbers(value, v, 3, error)) return false;
                if (field) *static_cast<Quat*>(field) = Quat::Euler(v[0], v[1], v[2]);
                return true;
            }
            if (!ReadNumbers(value, v, 4, error)) return Fail(error, "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
            // Numbers typed by hand or rounded seldom have length one, so the quaternion is
            // normalised before it is stored: [0, 0, 0, 2] is the same rotation as [0, 0, 0, 1].
            if (field) *static_cast<Quat*>(field) = Quat::Normalize(Quat{v[0], v[1], v[2], v[3]});
            return true;
        }
        case FieldKind::Rgba: {
            Rgba c;
            if (!ReadColour(value, c, error)) return false;
            if (field) *static_cast<Rgba*>(field) = c;
            return true;
        }
        case FieldKind::Curve:
            return ReadCurve(value, static_cast<KeyCurve*>(field), error);
        case FieldKind::LayerMask: {
            LayerMask mask;
            if (value.is_number_integer()) {
                int64_t bits = 0;
                if (!ReadIntegerInRange(value, 0, UINT32_MAX, bits)) return Fail(error, "a layer mask is 0 to 4294967295");
                mask.bits = static_cast<uint32_t>(bits);
            } else if (value.is_array()) {
                // The mask has 32 bits, one for each layer, so a longer list cannot be right.
                if (value.size() > 32) return Fail(error, "more layers than there are");
                for (const json& name : value) {
                    // An entry that is not a text becomes -1 and shares the error for an unknown
                    // name.
                    const int layer = name.is_string() ? Layers::NameToLayer(name.get<std::string>()) : -1;
                    if (layer < 0) return Fail(error, "unknown layer " + DescribeJsonValue(name));
                    // Layers 0 and 3 contribute 1 and 8. Naming a layer twice changes nothing, as
                    // the bit is already set.
                    mask.bits |= 1u << layer;
                }
            } else {
                return Fail(error, "expected a list of layer names or a number");
            }
            if (field) *static_cast<LayerMask*>(field) = mask;
            return true;
        }
        case FieldKind::Enum:
            return ReadEnum(type, value, field, error);
        case FieldKind::List: {
            if (!value.is_array()) return Fail(error, "expected an array");
            // The limit is tested before listResize, so an oversized array never causes an
            // allocation.
            if (value.size() > kMaxListLength) {
                return Fail(error, std::to_string(value.size()) + " entries, at most " + std::to_string(kMaxListLength));
            }
            // Resized once, before any element is read. An element's address handed to
            // deferReference is therefore not moved by this list growing further.
            if (field) type.listResize(field, value.size());
            const std::string listField = context.currentField;
            for (size_t i = 0; i < value.size(); ++i) {
                std::string inner;
                void* element = field ? type.listAt(field, i) : nullptr;
                // References report the path of their place, such as "Items[2]". It is put back
                // after each element, whether or not that succeeded, so the next one starts from
                // the list's own path.
                context.currentField = listField + "[" + std::to_string(i) + "]";
                const bool ok = ReadFieldValue(*type.element, value[i], element, context, inner);
                context.currentField = listField;
                if (!ok) {
                    // An inner message that starts with an index or a dot is joined directly, any
                    // other after a colon: "[2][0]: expected a number", but "[2]: 'Speed':
                    // expected a number".
                    return Fail(error, "[" + std::to_string(i) + "]" + (inner.rfind('.', 0) == 0 || inner.rfind('[', 0) == 0 ? "" : ": ") + inner);
                }
            }
            return true;
        }
        case FieldKind::Record:
            if (!value.is_object()) return Fail(error, "expected an object");
            return ReadRecordFields(*type.record, value, field, context, error);
        case FieldKind::NodeRef:
        case FieldKind::ComponentRef:
            if (value.is_null()) {
                // A null clears the reference at once, with nothing to look up.
                if (field) type.refSet(field, nullptr);
                return true;
            }
            if (!value.is_string()) return Fail(error, "expected a node path (text) or null");
            // The text is only handed over here, with the field's address and path; nothing is
            // stored and the target is not looked for. The callback also runs in a check without
            // storing, and then gets a null `field`.
            if (context.deferReference) context.deferReference(type, field, value.get<std::string>(), context.currentField);
            return true;
        case FieldKind::Asset: {
            // A null or empty text leaves the field as it was, unlike a null reference above,
            // which clears it.
            if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) return true;
            if (!value.is_string()) return Fail(error, "expected a resource path (text) or null");
            if (!context.resources) return Fail(error, "resource references are not allowed here");
            const std::string path = value.get<std::string>();
            if (!Resources::IsResourcePath(path)) return Fail(error, NotAResourcePath(path));
            std::string reason;
            // Runs even when nothing is to be stored, so checking a file also proves that the
            // assets it refers to load.
            auto object = context.resources->LoadErased(type.assetType, path, reason);
            if (!object) return Fail(error, "cannot load \"" + PrintablePath(path) + "\": " + reason);
            // The setter gets the path as the file spelt it; LoadErased normalises its own copy
            // for the cache.
            if (field) type.assetSet(field, object, path);
            return true;
        }
    }
    // Each kind returns from its own case, so this is reached only by a value outside the enum.
    // Leaving out a default lets the compiler warn when a new kind has no case.
    return Fail(error, "unsupported field kind");
}

bool ReadFiniteFloat(const json& value, float& out) {
    if (!value.is_number()) return false;
    const double wide = value.get<double>();
    // Tested as a double, because converting a value too large for a float is undefined: 1e39 is
    // refused, since the largest float is about 3.4e38. `out` is left alone on failure.
    if (!std::isfinite(wide) || std::fabs(wide) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(wide);
    return true;
}

bool ReadIntegerInRange(const json& value, int64_t minimum, int64_t maximum, int64_t& out) {
    // Unsigned numbers must be tried first: the library also calls them integers, and reading 2^63
    // as int64_t would turn it negative.
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(INT64_MAX)) return false;
        out = static_cast<int64_t>(number);
    } else if (value.is_number_integer()) {
        out = value.get<int64_t>();
    } else {
        return false;
    }
    // `out` is already written when the range test fails, so its value counts only after a true
    // result.
    return out >= minimum && out <= maximum;
}

std::string DescribeJsonValue(const json& value) {
    if (value.is_object()) return "(an object)";
    if (value.is_array()) return "(an array)";
    // With the default handler dump throws on invalid UTF-8; replacing the bad bytes keeps an
    // error message from raising an error of its own.
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    // 37 bytes and three dots make 40, the longest text left uncut.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Walks the keys of the JSON, not the fields of the type: a field the file leaves out keeps the
// value it had, and FieldInfo's `required` flag is not looked at here. `object` must already be
// known to be a JSON object, as ReadFieldValue makes sure for nested records.
bool ReadRecordFields(const TypeInfo& type, const json& object, void* record, FieldReadContext& context,
                      std::string& error) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const FieldInfo* info = type.FindField(it.key());
        if (!info) {
            // Outside strict mode an unknown key is skipped, so data with fields this type lacks
            // still loads.
            if (context.strict) return Fail(error, "'" + it.key() + "': no such field in " + (type.name.empty() ? "this record" : type.name));
            continue;
        }
        std::string inner;
        void* field = record ? info->access(record) : nullptr;
        const std::string outerField = context.currentField;
        // Grows the path step by step: "Items", then "Items[2]", then "Items[2].Speed". It is
        // restored after the field, so its neighbours do not inherit it.
        context.currentField = outerField.empty() ? info->name : outerField + "." + info->name;
        const bool ok = ReadFieldValue(info->type, *it, field, context, inner);
        context.currentField = outerField;
        if (!ok) {
            const bool nested = inner.rfind('[', 0) == 0 || inner.rfind('.', 0) == 0 || inner.rfind('\'', 0) == 0;
            // Joins the levels into one path: "'Motion'.'Speed': expected a number" for a record
            // inside a record, "'Items'[2]: expected a number" for a list. A plain reason is set
            // off by a colon.
            return Fail(error, "'" + info->name + "'" + (nested ? (inner[0] == '\'' ? "." + inner : inner) : ": " + inner));
        }
    }
    return true;
}

// --- writing

namespace {

/// The shortest %g text that reads back exactly, written out in plain decimals for everyday
/// magnitudes ("1250.0", not "1.25e+03"), with ".0" on integral values.
template <class Real>
std::string FormatShortest(Real value, int maxPrecision, Real (*parse)(const char*, char**)) {
    if (std::isnan(value) || std::isinf(value)) return "0.0";  // JSON has no such numbers
    char buffer[64];
    int precision = 1;
    // Tries one digit more each time until the text parses back to the same value. The callers
    // pass limits that are enough for any finite value, so the loop ends by the break and
    // `precision` is the count that matched, on which the decimals below depend.
    for (; precision <= maxPrecision; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
        if (parse(buffer, nullptr) == value) break;
    }
    std::string text = buffer;
    const size_t e = text.find('e');
    if (e != std::string::npos) {
        const int exponent = std::atoi(text.c_str() + e + 1);
        if (exponent >= -5 && exponent < 16) {
            // Keeps the same significant digits without the exponent. 1250 matched as "1.25e+03"
            // with precision 3, so 3 - 1 - 3 is negative and no decimals are printed: "1250".
            // 0.00001 matched as "1e-05", and 1 - 1 + 5 gives five decimals.
            const int decimals = precision - 1 - exponent;
            std::snprintf(buffer, sizeof buffer, "%.*f", decimals > 0 ? decimals : 0, static_cast<double>(value));
            text = buffer;
        }
    }
    // Marks a whole value as a real number: "1250" becomes "1250.0". A text that kept its
    // exponent, such as "1e+16", already reads as one.
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
}

float ParseFloat(const char* text, char** end) { return std::strtof(text, end); }
double ParseDouble(const char* text, char** end) { return std::strtod(text, end); }

}  // namespace

// Nine significant digits identify any float, as seventeen do any double below.
std::string FormatFloat(float value) { return FormatShortest<float>(value, 9, ParseFloat); }

std::string FormatDouble(double value) { return FormatShortest<double>(value, 17, ParseDouble); }

namespace {

void WriteString(const std::string& rawText, std::string& out) {
    // Invalid bytes would make the whole record unreadable at the next start: they become U+FFFD.
    const std::string text = Utf8::Repaired(rawText);
    out += '"';
    // The loop variable is unsigned so that the bytes of UTF-8 characters compare above 0x20 and
    // are copied as they are.
    for (unsigned char ch : text) {
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                // JSON allows no raw character below 0x20 inside a string; those without a short
                // escape are written as four hex digits.
                if (ch < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", ch);
                    out += escaped;
                } else {
                    out += static_cast<char>(ch);
                }
        }
    }
    out += '"';
}

void WriteFloats(const float* values, size_t count, std::string& out) {
    out += '[';
    for (size_t i = 0; i < count; ++i) {
        if (i) out += ',';
        out += FormatFloat(values[i]);
    }
    out += ']';
}

}  // namespace

// Appends the value in a form ReadFieldValue accepts for the same kind, apart from references,
// which are not kept. `field` must not be null here, unlike in the reader.
void WriteFieldValue(const FieldType& type, const void* field, std::string& out) {
    switch (type.kind) {
        case FieldKind::Bool: out += *static_cast<const bool*>(field) ? "true" : "false"; return;
        case FieldKind::Int: out += std::to_string(*static_cast<const int32_t*>(field)); return;
        case FieldKind::Int64: out += std::to_string(*static_cast<const int64_t*>(field)); return;
        case FieldKind::Float: out += FormatFloat(*static_cast<const float*>(field)); return;
        case FieldKind::Double: out += FormatDouble(*static_cast<const double*>(field)); return;
        case FieldKind::String: WriteString(*static_cast<const std::string*>(field), out); return;
        case FieldKind::Vec2: {
            const Vec2& v = *static_cast<const Vec2*>(field);
            const float f[2] = {v.x, v.y};
            WriteFloats(f, 2, out);
            return;
        }
        case FieldKind::Vec3: {
            const Vec3& v = *static_cast<const Vec3*>(field);
            const float f[3] = {v.x, v.y, v.z};
            WriteFloats(f, 3, out);
            return;
        }
        case FieldKind::Quat: {
            const Quat& q = *static_cast<const Quat*>(field);
            const float f[4] = {q.x, q.y, q.z, q.w};
            WriteFloats(f, 4, out);
            return;
        }
        case FieldKind::Rgba: {
            const Rgba& c = *static_cast<const Rgba*>(field);
            const float f[4] = {c.r, c.g, c.b, c.a};
            WriteFloats(f, 4, out);
            return;
        }
        case FieldKind::Curve: {
            const KeyCurve& curve = *static_cast<const KeyCurve*>(field);
            out += '[';
            bool first = true;
            for (const Keyframe& k : curve.Keys()) {
                if (!first) out += ',';
                first = false;
                const float f[6] = {k.time, k.value, k.inTangent, k.outTangent, k.inWeight, k.outWeight};
                // Without weights four numbers are enough. The two-number form is not used even
                // for plain keys, because reading it back would lose the tangents.
                WriteFloats(f, k.weightedMode == WeightedMode::None ? 4 : 6, out);
            }
            out += ']';
            return;
        }
        case FieldKind::LayerMask: out += std::to_string(static_cast<const LayerMask*>(field)->bits); return;
        // Written as a number, so renaming an entry in enumNames does not affect saved data.
        case FieldKind::Enum: out += std::to_string(type.enumGet(field)); return;
        case FieldKind::List: {
            out += '[';
            // listAt serves the reader as well and so takes a non-const list; the elements are
            // only read here.
            void* list = const_cast<void*>(field);
            const size_t n = type.listSize(field);
            for (size_t i = 0; i < n; ++i) {
                if (i) out += ',';
                WriteFieldValue(*type.element, type.listAt(list, i), out);
            }
            out += ']';
            return;
        }
        case FieldKind::Record: WriteRecordFields(*type.record, field, out); return;
        case FieldKind::NodeRef:
        case FieldKind::ComponentRef: out += "null"; return;  // references are content-only
        case FieldKind::Asset: {
            const std::string& path = type.assetPath(field);
            // An asset without a path becomes null, which the reader takes as nothing to load.
            if (path.empty()) out += "null";
            else WriteString(path, out);
            return;
        }
    }
}

// Writes every field in table order, those still at their defaults included, so a saved record
// does not depend on later changes to the defaults.
void WriteRecordFields(const TypeInfo& type, const void* record, std::string& out) {
    out += '{';
    bool first = true;
    for (const FieldInfo& f : type.fields) {
        if (!first) out += ',';
        first = false;
        WriteString(f.name, out);
        out += ':';
        // The accessor takes a non-const object because the reader stores through it; the cast
        // serves only to reach the field.
        WriteFieldValue(f.type, f.access(const_cast<void*>(record)), out);
    }
    out += '}';
}

}  // namespace Engine
