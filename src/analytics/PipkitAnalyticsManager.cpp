/*
 * Connects the game's room events to the journal it owns. OnCreate opens that journal with the
 * runtime's save store and device, and the two event methods then forward their arguments.
 */
#include "analytics/PipkitAnalyticsManager.h"

#include "platform/core/Runtime.h"
#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::Analytics {

void PipkitAnalyticsManager::OnCreate() {
    // Has to precede the first room event: until Open runs, lines get no time and no file, and
    // Open clears them.
    pipkit.Open(Pipkit::DataFolderOf(GetRuntime().Prefs()), GetRuntime().GetDevice());
}

void PipkitAnalyticsManager::OnGameStarted(const std::string& levelNumber) { pipkit.OnGameStarted(levelNumber); }

void PipkitAnalyticsManager::OnGameFinished(bool isUserCompleteLevel, float score, const std::string& levelNumber) {
    pipkit.OnGameFinished(isUserCompleteLevel, score, levelNumber);
}

}  // namespace OrvekGames::Analytics

JELLY_COMPONENT(OrvekGames::Analytics::PipkitAnalyticsManager, "PipkitAnalyticsManager");
