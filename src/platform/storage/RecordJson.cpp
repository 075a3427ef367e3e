#include "platform/storage/RecordJson.h"

#include <nlohmann/json.hpp>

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
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    std::string reason;
    if (parsed.is_discarded()) {
        reason = "not valid JSON";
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

}  // namespace RecordJson
}  // namespace Engine
