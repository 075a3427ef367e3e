#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/Component.h"

namespace OrvekGames::UI {

/// What the UI facade needs of the leaderboard screen.
class ILeaderboardScreen : public Engine::Component {
public:
    /// Plays the climb from `previousScore` to `newScore`; `onComplete` after it has closed itself.
    /// `playerFlag` is the flag picture's resource path.
    virtual void Show(int32_t previousScore, int32_t newScore, const std::string& playerName,
                      const std::string& playerFlag, std::function<void()> onComplete) = 0;
    virtual void Close() = 0;

protected:
    ILeaderboardScreen() = default;
};

}  // namespace OrvekGames::UI
