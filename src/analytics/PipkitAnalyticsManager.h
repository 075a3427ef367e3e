#pragma once

#include <string>

#include "analytics/Pipkit.h"
#include "analytics/SimpleAnalyticsManager.h"

namespace OrvekGames::Analytics {

/// The room layer over the publisher's SDK: passes each room start and finish on unchanged.
class PipkitAnalyticsManager : public SimpleAnalyticsManager {
public:
    void OnGameStarted(const std::string& levelNumber) override;
    void OnGameFinished(bool isUserCompleteLevel, float score, const std::string& levelNumber) override;

    /// The SDK this manager reports to (tests read its journal).
    const Pipkit& GetPipkit() const { return pipkit; }

protected:
    void OnCreate() override;

private:
    Pipkit pipkit;
};

}  // namespace OrvekGames::Analytics
