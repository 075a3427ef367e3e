#include "ui/GloobMainUI.h"

#include "config/GameConfig.h"
#include "config/LevelResult.h"
#include "config/UserConfig.h"
#include "data/LevelData.h"
#include "data/NextLoad.h"
#include "data/PlayerData.h"
#include "data/PrefKeys.h"
#include "data/SavedDataReset.h"
#include "data/SettingsData.h"
#include "platform/core/Runtime.h"
#include "platform/device/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/storage/PrefStore.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(GloobMainUI, "GloobMainUI");

void GloobMainUI::DescribeFields(Engine::TypeBuilder<GloobMainUI>& t) {
    t.Field("startUI", &GloobMainUI::startUI)
        .Field("storeUI", &GloobMainUI::storeUI)
        .Field("victoryUI", &GloobMainUI::victoryUI)
        .Field("lostUI", &GloobMainUI::lostUI)
        .Field("playerUI", &GloobMainUI::playerUI)
        .Field("confettiGroup", &GloobMainUI::confettiGroup)
        .Field("levelsPanelUI", &GloobMainUI::levelsPanelUI)
        .Field("leaderboardUI", &GloobMainUI::leaderboardUI)
        .Field("pauseUI", &GloobMainUI::pauseUI)
        .Field("damageFlash", &GloobMainUI::damageFlash);
}

void GloobMainUI::OnCreate() {
    if (confettiGroup) confettiGroup->SetActive(false);
    isRessetd = false;
    if (victoryUI) victoryUI->Close();
    if (lostUI) lostUI->Close();
    if (levelsPanelUI) levelsPanelUI->Close();
    if (startUI) startUI->Open();
    // The handlers wired from here on capture this component, so the screens must not raise their
    // events after it is destroyed.
    WireStartScreen();
    WirePause();
    if (levelsPanelUI) {
        // Assigned rather than subscribed, so the panel has a single back handler and a later
        // assignment would replace this one.
        levelsPanelUI->OnBack = [this] {
            if (levelsPanelUI) levelsPanelUI->Close();
            if (startUI) startUI->Open();
        };
    }
    if (storeUI) storeUI->OnBack.Subscribe([this] { BackFromStore(); });
    CloseLeaderboard();
}

void GloobMainUI::WireStartScreen() {
    if (!startUI) {
        Engine::Log::Warning("GloobMainUI: no start screen is set; the room cannot be started from the UI");
        return;
    }
    StartUI& start = *startUI;
    // The start screen closes before the game is told to start; the hand hint, the confetti and
    // the pause controls are updated after the listeners of onStartGame have run.
    start.OnStartGame.Subscribe([this] {
        if (startUI) startUI->Close();
        onStartGame.Raise();
        if (playerUI) playerUI->ShowInfinityHand(true);
        if (confettiGroup) confettiGroup->SetActive(false);
        if (pauseUI) pauseUI->SetPlaying(true);
    });
    start.OnSettingsDataChanged.Subscribe([this] { onSettingsDataChanged.Raise(); });
    start.OnPrivacyPolicyButton.Subscribe([this] { onPrivacyPolicyButton.Raise(); });
    start.OnLeaderboardButton.Subscribe([this] { onOpenLeaderboard.Raise(); });
    start.OnNiknameChanged.Subscribe([this](const std::string& nikname) { onUserDataChanged.Raise(nikname); });
    start.OnLevels.Subscribe([this] { OpenLevels(); });
    start.OnStore.Subscribe([this] { OpenStore(); });
    start.OnResetProgress.Subscribe([this] { ResetGame(); });
    // A screen this game does not have yet leaves its button visibly unavailable.
    if (!storeUI && start.storeButton) start.storeButton->SetInteractable(false);
    // Only the button is disabled; OpenLevels also checks for the panel itself, so the event does
    // nothing without one.
    if (!levelsPanelUI && start.levelsButton) start.levelsButton->SetInteractable(false);
}

void GloobMainUI::WirePause() {
    if (!pauseUI) return;
    pauseUI->SetPlaying(false);
    pauseUI->OnRestart.Subscribe([this] {
        Data::NextLoad::Of(GetScene()).playAtOnce = true;
        onRestartRoom.Raise();
    });
    pauseUI->OnHome.Subscribe([this] { onGoHome.Raise(); });
    pauseUI->OnShowMe.Subscribe([this] {
        AskToShowLine();
        onRestartRoom.Raise();
    });
    // The defeat screen leads on by itself: the room reloads with its line asked for.
    if (lostUI) lostUI->OnShowMe.Subscribe([this] { AskToShowLine(); });
    Data::NextLoad& next = Data::NextLoad::Of(GetScene());
    if (next.playAtOnce) {
        next.playAtOnce = false;
        playAtOnce = StartTask(PlayAtOnce());
    }
}

// The next load plays at once with the room's line shown beside the player.
void GloobMainUI::AskToShowLine() {
    Data::NextLoad& next = Data::NextLoad::Of(GetScene());
    next.playAtOnce = true;
    next.showSolution = true;
    if (levelData) next.chosenRoom = levelData->number;
}

// Once every screen has wired itself, PLAY is pressed for the player, the same way a tap does.
Engine::TimedTask GloobMainUI::PlayAtOnce() {
    // The wait lets the other components finish their setup first. If the start screen is hidden
    // by then, nothing is pressed.
    co_await Engine::NextFrame();
    if (startUI && startUI->startButton && startUI->Node().ActiveInHierarchy()) startUI->startButton->Press();
}

void GloobMainUI::OpenLevels() {
    // Until the config, level and player data have all been supplied, the request is ignored and
    // the start screen stays open.
    if (!levelsPanelUI || !gameConfig || !levelData || !playerData) return;
    levelsPanelUI->Setup(*gameConfig, *levelData, *playerData, [this](int32_t level) { onLevelClicked.Raise(level); });
    if (startUI) startUI->Close();
}

void GloobMainUI::OpenStore() {
    if (!storeUI || !playerData) return;
    // The store gets the player's data before it opens and is asked to show the skin in use; the
    // HUD is then cut down to the coins, which BackFromStore undoes.
    storeUI->Init(*playerData);
    if (startUI) startUI->Close();
    storeUI->Open();
    storeUI->Show(0, playerData->skinNumber);
    if (playerUI) playerUI->ShowOnlyCoins(true);
}

// The game flow saves the profile and refreshes the HUD before the start screen is back.
void GloobMainUI::BackFromStore() {
    onBackStart.Raise();
    if (startUI) startUI->Open();
    if (storeUI) storeUI->Close();
    if (playerUI) playerUI->ShowOnlyCoins(false);
}

void GloobMainUI::Init(Data::LevelData& level, Data::PlayerData& player, const GameConfig& config,
                       Settings::SettingsData& settings) {
    IMainUI::Init(level, player, config, settings);
    if (startUI) startUI->Init(level.number, settings, config);
}

void GloobMainUI::HidePlayerControl() {
    if (startUI) startUI->HidePlayerControl();
    if (pauseUI) pauseUI->SetPlaying(false);
}

void GloobMainUI::SetPlayerData(Data::PlayerData& player, int32_t stars, int32_t maxHealth) {
    if (playerUI) playerUI->SetData(player, stars, static_cast<float>(maxHealth));
    // Only the address is kept, so the player record must outlive its use here by the store and
    // the level list.
    playerData = &player;
}

void GloobMainUI::SetLevelResult(GamePlay::LevelResult& /*levelResult*/) {}

void GloobMainUI::OpenLevelEnd(GamePlay::LevelResult& levelResult, Data::LevelData& level, Data::PlayerData& player,
                               std::function<void()> endShow, std::function<void()> onNextLevel) {
    if (levelEnd) levelEnd.Stop();
    if (pauseUI) pauseUI->SetPlaying(false);
    playerData = &player;
    levelEnd = StartTask(WaitAndOpen(levelResult, level, std::move(endShow), std::move(onNextLevel)));
}

// The confetti is authored in the camera's own space: it rides in front of whichever camera shows
// the room, wherever the character has swung to.
void GloobMainUI::ShowConfetti() {
    Engine::SceneNode* confetti = confettiGroup.Get();
    if (!confetti) return;
    // Without a main camera the confetti is still switched on, at the place it already has.
    if (Engine::Camera* camera = Engine::Camera::Main(GetScene())) {
        confetti->SetParent(&camera->Node(), false);
        confetti->SetLocalPosition({0, 0, kConfettiDistance});
        confetti->SetLocalRotation(Engine::Quat::Identity());
    }
    confetti->SetActive(true);
}

// The result and the room's record are copies taken at the end of the room (the result is fixed
// then); the profile is the one the facade was last given, read after the wait.
Engine::TimedTask GloobMainUI::WaitAndOpen(GamePlay::LevelResult levelResult, Data::LevelData level,
                                           std::function<void()> endShow, std::function<void()> onNextLevel) {
    const bool win = levelResult.win;
    if (win) {
        onWin.Raise();
        ShowConfetti();
    }
    co_await Engine::WaitSeconds(kLevelEndWait);
    if (win) {
        // The HUD's coins rise as the tally counts the room's coins, not before the tally shows.
        if (victoryUI && playerData) {
            victoryUI->onCoinsCount = std::move(endShow);
            victoryUI->Open(levelResult, level, *playerData, std::move(onNextLevel));
        } else if (endShow) {
            endShow();
        }
    } else if (lostUI) {
        lostUI->Open(std::move(onNextLevel));
    }
}

void GloobMainUI::ShowLeaderboard(Data::PlayerData& player, Settings::SettingsData& settings,
                                  std::function<void()> onComplete) {
    if (!leaderboardUI) return;
    Engine::PrefStore& prefs = GetRuntime().Prefs();
    const int32_t previousScore = prefs.GetInt(Data::PrefKeys::kOldScore, 0);
    const int32_t newScore = player.GetScore();
    // Remembered before anything shows, so the next showing starts from here; never from defaults
    // standing in for a damaged profile, which would lose the score shown last.
    if (player.readCleanly) prefs.SetInt(Data::PrefKeys::kOldScore, newScore);
    const std::string flag = gameConfig ? gameConfig->GetUserConfig().GetFlag(settings.countryName) : std::string();
    leaderboardUI->Show(previousScore, newScore, settings.nikname, flag, std::move(onComplete));
}

void GloobMainUI::ShowDamageFlash() {
    if (damageFlash) damageFlash->Flash();
}

void GloobMainUI::ResetGame() {
    // A second press while the reset is running is ignored; the flag is cleared again in OnCreate.
    if (isRessetd) return;
    isRessetd = true;
    reloadLevel = StartTask(Data::SavedDataReset::Run(GetRuntime()));
}

void GloobMainUI::CloseLeaderboard() {
    if (leaderboardUI) leaderboardUI->Close();
}

}  // namespace OrvekGames::UI
