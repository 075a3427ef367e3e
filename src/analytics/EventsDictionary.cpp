#include "analytics/EventsDictionary.h"

#include "platform/device/Log.h"

namespace OrvekGames::Analytics {

const EventValue* EventsDictionary::Find(const std::string& name) const {
    for (const auto& entry : entries) {
        if (entry.first == name) return &entry.second;
    }
    return nullptr;
}

bool EventsDictionary::Put(const std::string& name, EventValue value) {
    // An event-specific map that reuses a default name would send two values under one name;
    // the first one is the event's own, so it wins.
    if (Contains(name)) {
        Engine::Log::Error("Analytics event parameter added twice: " + name);
        return false;
    }
    entries.emplace_back(name, std::move(value));
    return true;
}

}  // namespace OrvekGames::Analytics
