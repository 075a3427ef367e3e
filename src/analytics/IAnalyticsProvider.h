#pragma once

#include <string>

#include "analytics/EventsDictionary.h"
#include "platform/scene/Component.h"

namespace OrvekGames::Analytics {

/// One analytics service the event layer fans its events out to.
class IAnalyticsProvider : public Engine::Component {
public:
    /// Prepares the service; called once by the manager's Init, before any event.
    virtual void Init() = 0;
    /// Hands one named event with its parameters to the service.
    virtual void SendEvents(const std::string& eventName, const EventsDictionary& eventsDictionary) = 0;
};

}  // namespace OrvekGames::Analytics
