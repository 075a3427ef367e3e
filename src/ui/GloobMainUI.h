#pragma once

#include <functional>
#include <string>

#include "config/LevelResult.h"
#include "data/LevelData.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/SceneNode.h"
#include "platform/tasks/Signal.h"
#include "platform/tasks/TimedTask.h"
#include "ui/DamageFlash.h"
#include "ui/ILeaderboardScreen.h"
#include "ui/ILevelsPanelScreen.h"
#include "ui/IMainUI.h"
#include "ui/IStoreScreen.h"
#include "ui/LostUI.h"
#include "ui/PauseUI.h"
#include "ui/PlayerUI.h"
#include "ui/StartUI.h"
#include "ui/VictoryUI.h"

namespace OrvekGames::UI {

/// The game's UI facade. On creation it wires the screens to each other (start screen, store,
/// level-select panel), relays their buttons as the facade's signals, and carries out the game flow's
/// requests: the HUD refresh, the timed level end with confetti, the leaderboard with the score of its
/// previous showing, and the guarded reset of the saved progress. The store, the level-select panel and
/// the leaderboard are optional: while one is missing its button does nothing.
class GloobMainUI : public IMainUI {
public:
    static constexpr float kLevelEndWait = 2.0f;
    /// How far in front of the camera the confetti falls, in world units.
    static constexpr float kConfettiDistance = 12.0f;

    Engine::Ref<StartUI> startUI;
    Engine::Ref<IStoreScreen> storeUI;
    Engine::Ref<VictoryUI> victoryUI;
    Engine::Ref<LostUI> lostUI;
    Engine::Ref<PlayerUI> playerUI;
    Engine::Ref<Engine::SceneNode> confettiGroup;
    Engine::Ref<ILevelsPanelScreen> levelsPanelUI;
    Engine::Ref<ILeaderboardScreen> leaderboardUI;  // may be absent
    Engine::Ref<PauseUI> pauseUI;                   // may be absent: no pause during play
    Engine::Ref<DamageFlash> damageFlash;           // may be absent: no flash on a hit
    bool isRessetd = false;

    Engine::Signal<>& OnStartGame() override { return onStartGame; }
    Engine::Signal<>& OnBackStart() override { return onBackStart; }
    Engine::Signal<int32_t>& OnLevelClicked() override { return onLevelClicked; }
    Engine::Signal<>& OnSettingsDataChanged() override { return onSettingsDataChanged; }
    Engine::Signal<>& OnPrivacyPolicyButton() override { return onPrivacyPolicyButton; }
    Engine::Signal<const std::string&>& OnUserDataChanged() override { return onUserDataChanged; }
    Engine::Signal<>& OnWin() override { return onWin; }
    Engine::Signal<>& OnOpenLeaderboard() override { return onOpenLeaderboard; }
    Engine::Signal<>& OnRestartRoom() override { return onRestartRoom; }
    Engine::Signal<>& OnGoHome() override { return onGoHome; }

    /// Keeps the records, then shows the level number and binds the settings panel.
    void Init(Data::LevelData& levelData, Data::PlayerData& playerData, const GameConfig& gameConfig,
              Settings::SettingsData& settingsData) override;
    void HidePlayerControl() override;
    void SetPlayerData(Data::PlayerData& playerData, int32_t stars, int32_t maxHealth) override;
    void SetLevelResult(GamePlay::LevelResult& levelResult) override;
    /// On a win raises OnWin and shows the confetti at once; 2 seconds later calls `endShow` (when given)
    /// and opens the victory screen, or on a loss opens the defeat screen.
    void OpenLevelEnd(GamePlay::LevelResult& levelResult, Data::LevelData& levelData, Data::PlayerData& playerData,
                      std::function<void()> endShow, std::function<void()> onNextLevel) override;
    /// Plays the leaderboard from the score of its previous showing ("OldScore") to the profile's score,
    /// remembering the new one at once. Without a leaderboard screen nothing happens.
    void ShowLeaderboard(Data::PlayerData& playerData, Settings::SettingsData& settingsData,
                         std::function<void()> onComplete) override;
    void ShowDamageFlash() override;
    /// Wipes every saved record and reloads the scene; at most once per scene.
    void ResetGame();
    void CloseLeaderboard();

    PlayerUI* GetPlayerUI() const { return playerUI.Get(); }

    static void DescribeFields(Engine::TypeBuilder<GloobMainUI>& t);

protected:
    void OnCreate() override;

private:
    void WireStartScreen();
    void WirePause();
    void AskToShowLine();
    Engine::TimedTask PlayAtOnce();
    void OpenLevels();
    void OpenStore();
    void BackFromStore();
    void ShowConfetti();
    Engine::TimedTask WaitAndOpen(GamePlay::LevelResult levelResult, Data::LevelData levelData,
                                  std::function<void()> endShow, std::function<void()> onNextLevel);

    Engine::Signal<> onStartGame;
    Engine::Signal<> onBackStart;
    Engine::Signal<int32_t> onLevelClicked;
    Engine::Signal<> onSettingsDataChanged;
    Engine::Signal<> onPrivacyPolicyButton;
    Engine::Signal<const std::string&> onUserDataChanged;
    Engine::Signal<> onWin;
    Engine::Signal<> onOpenLeaderboard;
    Engine::Signal<> onRestartRoom;
    Engine::Signal<> onGoHome;

    Engine::TimedTask levelEnd;
    Engine::TimedTask reloadLevel;
    Engine::TimedTask playAtOnce;
};

}  // namespace OrvekGames::UI
