#pragma once

// Reading reflected values from JSON and writing them as compact text. Shared by content files
// (strict: unknown fields are errors, references are resolved) and saved records (lenient).

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/reflect/TypeInfo.h"

namespace Engine {

class Resources;

/// How a read treats what a record or content file may hold.
struct FieldReadContext {
    /// Content files refuse unknown fields; saved records ignore them.
    bool strict = true;
    /// Loads assets named by resource path; null leaves asset fields empty (records never hold any).
    Resources* resources = nullptr;
    /// Receives node and component references to resolve once the whole tree exists.
    /// The third argument is the reference as written, the fourth the field holding it ("target", "items[2]").
    std::function<void(const FieldType& type, void* field, const std::string& path, const std::string& fieldName)> deferReference;
    /// The field being read, for messages and references (kept up to date by the reader).
    std::string currentField;
};

/// Checks `value` against `type` and writes it into `field` (null only checks). Returns false with
/// a reason naming the nested field ("items[2].name: expected a number").
bool ReadFieldValue(const FieldType& type, const nlohmann::json& value, void* field, FieldReadContext& context,
                    std::string& error);

/// Reads the fields of a record object into `record` (null only checks).
bool ReadRecordFields(const TypeInfo& type, const nlohmann::json& object, void* record, FieldReadContext& context,
                      std::string& error);

/// Reads an integer of `value` that lies in [minimum, maximum]; false for anything else (also for
/// unsigned numbers past the signed range, which must not wrap to negatives).
bool ReadIntegerInRange(const nlohmann::json& value, int64_t minimum, int64_t maximum, int64_t& out);

/// A float from a JSON number; false for a number past a float's range (it would silently become
/// infinity) or for anything else.
bool ReadFiniteFloat(const nlohmann::json& value, float& out);

/// A short description of a value for messages: scalars as written, containers by kind.
std::string DescribeJsonValue(const nlohmann::json& value);

/// The longest list a content file or a record may hold.
constexpr size_t kMaxListLength = 4096;

/// Appends the value as compact JSON text.
void WriteFieldValue(const FieldType& type, const void* field, std::string& out);
void WriteRecordFields(const TypeInfo& type, const void* record, std::string& out);

/// Shortest decimal text that reads back to the same float; integral values keep ".0".
std::string FormatFloat(float value);
std::string FormatDouble(double value);

}  // namespace Engine
