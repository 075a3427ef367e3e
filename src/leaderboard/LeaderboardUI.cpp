/*
 * Shows the leaderboard screen around one run of its board. Show switches the node on, loads the
 * flag by its path and hands scores, name and flag to the board together with a callback. When the
 * board calls back, the node goes off and the caller's onComplete runs.
 */
#include "leaderboard/LeaderboardUI.h"

#include "platform/core/Runtime.h"
#include "platform/device/Log.h"
#include "platform/reflect/Resources.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/Sprite.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(LeaderboardUI, "LeaderboardUI");

void LeaderboardUI::DescribeFields(Engine::TypeBuilder<LeaderboardUI>& t) {
    t.Field("leaderboard", &LeaderboardUI::leaderboard);
}

// The screen shows first: the board's showing runs as a task of the board, which needs its screen on.
void LeaderboardUI::Show(int32_t previousScore, int32_t newScore, const std::string& playerName,
                         const std::string& playerFlag, std::function<void()> onComplete) {
    Node().SetActive(true);
    if (!leaderboard) {
        Engine::Log::Error("LeaderboardUI: no board is set");
        return;
    }
    Engine::Asset<Engine::Sprite> flag;
    if (!playerFlag.empty()) {
        std::string reason;
        flag = GetRuntime().GetResources().Load<Engine::Sprite>(playerFlag, &reason);
        // A flag that cannot be loaded does not stop the showing: the board then gets an empty
        // asset, as it does for an empty path, which logs nothing.
        if (!flag) Engine::Log::Warning("LeaderboardUI: no flag picture \"" + playerFlag + "\": " + reason);
    }
    leaderboard->Show(previousScore, newScore, playerName, flag, [this, onComplete = std::move(onComplete)] {
        // Hidden before onComplete runs, so a callback that shows the screen again is not undone.
        Node().SetActive(false);
        if (onComplete) onComplete();
    });
}

void LeaderboardUI::Close() { Node().SetActive(false); }

}  // namespace OrvekGames::UI
