#pragma once

#include "analytics/IAnalyticsProvider.h"

namespace OrvekGames::Analytics {

/// The seat of the analytics service. No service is bound in this game, so events end here.
class MetricsProvider : public IAnalyticsProvider {
public:
    /// Nothing to prepare while no service is bound.
    void Init() override {}
    /// Drops the event: this is where the service would be called.
    void SendEvents(const std::string& /*eventName*/, const EventsDictionary& /*eventsDictionary*/) override {}
};

}  // namespace OrvekGames::Analytics
