#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace OrvekGames::Analytics {

/// A parameter value of an analytics event: a text, a whole number or a switch.
using EventValue = std::variant<std::string, int32_t, bool>;

/// The named parameters of one analytics event, kept in the order they were added. A name may
/// appear once: providers read the map as the event's parameter table.
class EventsDictionary {
public:
    /// Appends a parameter. A name that is already present is refused with a logged error and the
    /// first value stays; returns false then.
    bool Add(const std::string& name, const std::string& value) { return Put(name, EventValue(value)); }
    bool Add(const std::string& name, const char* value) { return Put(name, EventValue(std::string(value))); }
    bool Add(const std::string& name, int32_t value) { return Put(name, EventValue(value)); }
    bool Add(const std::string& name, bool value) { return Put(name, EventValue(value)); }

    bool Contains(const std::string& name) const { return Find(name) != nullptr; }
    /// The value under `name`, or null.
    const EventValue* Find(const std::string& name) const;

    const std::vector<std::pair<std::string, EventValue>>& Entries() const { return entries; }
    size_t Size() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }

private:
    bool Put(const std::string& name, EventValue value);

    std::vector<std::pair<std::string, EventValue>> entries;
};

}  // namespace OrvekGames::Analytics
