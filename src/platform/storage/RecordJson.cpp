#include "platform/storage/RecordJson.h"

#include <nlohmann/json.hpp>

#include "platform/device/Utf8.h"
#include "platform/reflect/ContentJson.h"
#include "platform/reflect/detail/FieldCodec.h"

namespace Engine {
namespace RecordJson {

std::string WriteErased(const TypeInfo& type, const void* record) {
    std::string out;
    out.reserve(64);
    WriteRecordFields(type, record, out);
    return out;
}

bool ReadErased(const TypeInfo& type, const std::string& text, void* record, std::string* error) {
    nlohmann::json parsed;
    std::string reason;
    // A text field with invalid bytes (written by an older version) costs that text its bad bytes,
    // not the whole record.
    if (!ContentJson::Parse(Utf8::Repaired(text), parsed, reason)) {
        // reason already says "not valid JSON" for a syntax error
    } else if (!parsed.is_object()) {
        reason = "not a JSON object";
    } else {
        FieldReadContext context;
        context.strict = false;
        // Check everything first so that a failed read leaves the record as it was.
        if (ReadRecordFields(type, parsed, nullptr, context, reason) &&
            ReadRecordFields(type, parsed, record, context, reason)) {
            return true;
        }
    }
    if (error) *error = reason;
    return false;
}

bool ReadWhatReadsErased(const TypeInfo& type, const std::string& text, void* record, std::vector<std::string>& unread) {
    unread.clear();
    nlohmann::json parsed;
    std::string reason;
    if (!ContentJson::Parse(Utf8::Repaired(text), parsed, reason) || !parsed.is_object()) {
        for (const FieldInfo& field : type.fields) unread.push_back(field.name);
        return false;
    }
    FieldReadContext context;
    context.strict = false;
    for (const FieldInfo& field : type.fields) {
        const auto it = parsed.find(field.name);
        // Checked first, so a field that does not read leaves its value as it was.
        if (it == parsed.end() || !ReadFieldValue(field.type, *it, nullptr, context, reason)) {
            unread.push_back(field.name);
            continue;
        }
        ReadFieldValue(field.type, *it, field.access(record), context, reason);
    }
    return true;
}

}  // namespace RecordJson
}  // namespace Engine
