#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace OrvekGames::Analytics {

/// The room layer: told of each room's start and finish by the game flow.
class SimpleAnalyticsManager : public Engine::Component {
public:
    /// A room was loaded; `levelNumber` is the room number with at least two digits ("07").
    virtual void OnGameStarted(const std::string& levelNumber) = 0;
    /// A room ended: won or not, the player's coin total after it, and the same room number text.
    virtual void OnGameFinished(bool isUserCompleteLevel, float score, const std::string& levelNumber) = 0;
};

}  // namespace OrvekGames::Analytics
