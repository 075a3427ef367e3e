#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"

namespace OrvekGames {
class GameConfig;
}
namespace OrvekGames::Data {
class LevelData;
class PlayerData;
}  // namespace OrvekGames::Data
namespace OrvekGames::GamePlay {
struct LevelResult;
}
namespace OrvekGames::Settings {
class SettingsData;
}

namespace OrvekGames::UI {

/// The UI facade through which the game flow talks to every screen: it relays the screens' buttons as
/// its signals and carries out the flow's requests. GloobMainUI is the game's implementation.
class IMainUI : public Engine::Component {
public:
    virtual Engine::Signal<>& OnStartGame() = 0;
    virtual Engine::Signal<>& OnBackStart() = 0;            // the player left the store
    virtual Engine::Signal<int32_t>& OnLevelClicked() = 0;  // a room chosen on the level-select panel
    virtual Engine::Signal<>& OnSettingsDataChanged() = 0;
    virtual Engine::Signal<>& OnPrivacyPolicyButton() = 0;
    virtual Engine::Signal<const std::string&>& OnUserDataChanged() = 0;  // the new nickname
    virtual Engine::Signal<>& OnWin() = 0;
    virtual Engine::Signal<>& OnOpenLeaderboard() = 0;
    /// The player left a room in play from the pause panel: to play it again at once, or to go back
    /// to its start screen. Either way the game flow loads the same room anew.
    virtual Engine::Signal<>& OnRestartRoom() = 0;
    virtual Engine::Signal<>& OnGoHome() = 0;

    /// Stores the four records the screens read later; the records outlive the scene's screens.
    virtual void Init(Data::LevelData& levelData, Data::PlayerData& playerData, const GameConfig& gameConfig,
                      Settings::SettingsData& settingsData);
    /// Switches the joystick off for good.
    virtual void HidePlayerControl() = 0;
    /// Redraws the HUD with the profile, the room's stars and the full health.
    virtual void SetPlayerData(Data::PlayerData& playerData, int32_t stars, int32_t maxHealth) = 0;
    virtual void SetLevelResult(GamePlay::LevelResult& levelResult) = 0;
    /// Runs the level end: on a win raises OnWin at once, then after a pause calls `endShow` (when given)
    /// and opens the victory screen; on a loss opens the defeat screen. `onNextLevel` is called when the
    /// player leaves the screen.
    virtual void OpenLevelEnd(GamePlay::LevelResult& levelResult, Data::LevelData& levelData,
                              Data::PlayerData& playerData, std::function<void()> endShow,
                              std::function<void()> onNextLevel) = 0;
    /// A short flash over the screen: the character was hurt. Screens without one show nothing.
    virtual void ShowDamageFlash() {}
    /// Plays the leaderboard; `onComplete` is called after it has closed itself.
    virtual void ShowLeaderboard(Data::PlayerData& playerData, Settings::SettingsData& settingsData,
                                 std::function<void()> onComplete) = 0;

protected:
    IMainUI() = default;

    Data::LevelData* levelData = nullptr;
    Data::PlayerData* playerData = nullptr;
    const GameConfig* gameConfig = nullptr;
    Settings::SettingsData* settingsData = nullptr;
};

}  // namespace OrvekGames::UI
