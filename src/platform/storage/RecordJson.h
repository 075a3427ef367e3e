#pragma once

// Plain records (saved profiles, settings, progress) to and from compact JSON through their
// field tables: one object, no whitespace, fields in declared order, every field always written.
// Reading fills an existing record: missing fields keep their values, unknown keys are ignored,
// and text that is not valid JSON is reported as a failure, never a crash. Text is UTF-8 both ways:
// invalid bytes are written and read as U+FFFD.

#include <string>
#include <vector>

#include "platform/reflect/Reflect.h"

namespace Engine {
namespace RecordJson {

std::string WriteErased(const TypeInfo& type, const void* record);
bool ReadErased(const TypeInfo& type, const std::string& text, void* record, std::string* error);
bool ReadWhatReadsErased(const TypeInfo& type, const std::string& text, void* record, std::vector<std::string>& unread);

/// The record as compact JSON. Floats use the shortest text that reads back to the same float,
/// and integral floats keep a trailing ".0".
template <class T>
std::string Write(const T& record) {
    return WriteErased(TypeInfoOf<T>(), &record);
}

/// Fills `record` from `text`; false (with the reason in `error`) when the text is not a JSON
/// object or a present field has the wrong type. On failure the record is left untouched.
template <class T>
bool Read(const std::string& text, T& record, std::string* error = nullptr) {
    return ReadErased(TypeInfoOf<T>(), text, &record, error);
}

/// For repairing a damaged record: fills `record` with each of its fields that `text` holds in a
/// readable form and leaves the others as they are; `unread` gets, in declared order, the names of
/// the fields that were missing or damaged. False when the text is not a JSON object at all (then
/// every field is unread and the record untouched).
template <class T>
bool ReadWhatReads(const std::string& text, T& record, std::vector<std::string>& unread) {
    return ReadWhatReadsErased(TypeInfoOf<T>(), text, &record, unread);
}

}  // namespace RecordJson
}  // namespace Engine
