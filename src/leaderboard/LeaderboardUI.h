#pragma once

#include "leaderboard/LeaderboardLayoutView.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "ui/ILeaderboardScreen.h"

namespace OrvekGames::UI {

/// The leaderboard screen: shows itself, lets its board play the climb, hides itself when the board has
/// closed and then reports completion.
class LeaderboardUI : public ILeaderboardScreen {
public:
    Engine::Ref<Zandro::Meta::LeaderboardLayoutView> leaderboard;

    void Show(int32_t previousScore, int32_t newScore, const std::string& playerName, const std::string& playerFlag,
              std::function<void()> onComplete) override;
    void Close() override;

    static void DescribeFields(Engine::TypeBuilder<LeaderboardUI>& t);
};

}  // namespace OrvekGames::UI
