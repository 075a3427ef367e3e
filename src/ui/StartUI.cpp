/*
 * Routes the start screen's button clicks and the settings panel's signals into its own signals,
 * so listeners need to know only this screen. Creation puts the settings panel and joystick into
 * their hidden state, and the start step does the wiring. Init, called with the level and the
 * record, fills in what they show.
 */
#include "ui/StartUI.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(StartUI, "StartUI");

void StartUI::DescribeFields(Engine::TypeBuilder<StartUI>& t) {
    t.Field("startButton", &StartUI::startButton)
        .Field("storeButton", &StartUI::storeButton)
        .Field("levelsButton", &StartUI::levelsButton)
        .Field("settingsButton", &StartUI::settingsButton)
        .Field("leaderboardButton", &StartUI::leaderboardButton)
        .Field("levelText", &StartUI::levelText)
        .Field("playerControllUI", &StartUI::playerControllUI)
        .Field("settingsUI", &StartUI::settingsUI);
}

void StartUI::OnCreate() {
    if (settingsUI) settingsUI->Close();
    if (playerControllUI) playerControllUI->Trigger(false);
}

// At start every screen exists, so the wiring can reach them all.
void StartUI::OnStart() {
    // The joystick's component stays disabled until the start button calls its Init, which enables
    // it again.
    if (playerControllUI) playerControllUI->SetEnabled(false);
    if (startButton) {
        startButton->OnClick().Subscribe([this] {
            // The joystick is prepared before the signal, so it is already enabled when listeners
            // begin the game.
            if (playerControllUI) playerControllUI->Init();
            OnStartGame.Raise();
        });
    }
    Wire(storeButton, OnStore);
    Wire(levelsButton, OnLevels);
    Wire(leaderboardButton, OnLeaderboardButton);
    if (settingsUI) {
        settingsUI->OnCloseButton.Subscribe([this] { settingsUI->Close(); });
        settingsUI->OnPrivacyPolicyButton.Subscribe([this] { OnPrivacyPolicyButton.Raise(); });
        settingsUI->OnNiknameChanged.Subscribe([this](const std::string& nikname) { OnNiknameChanged.Raise(nikname); });
        settingsUI->OnResetProgress.Subscribe([this] { OnResetProgress.Raise(); });
    }
    if (settingsButton) {
        settingsButton->OnClick().Subscribe([this] {
            // A toggle change reaches listeners through this callback, which Open stores anew each
            // time the panel is opened.
            if (settingsUI) settingsUI->Open([this] { OnSettingsDataChanged.Raise(); });
        });
    }
}

void StartUI::Wire(const Engine::Ref<Engine::Button>& button, Engine::Signal<>& signal) {
    // The signal is captured by reference, so it must live as long as the button's subscription;
    // the callers pass members of this screen, not locals.
    if (button) button->OnClick().Subscribe([&signal] { signal.Raise(); });
}

void StartUI::Init(int32_t level, Settings::SettingsData& settingsData, const GameConfig& gameConfig) {
    if (levelText) levelText->SetText(kLevelPrefix + std::to_string(level));
    if (settingsUI) settingsUI->Init(settingsData, gameConfig);
}

void StartUI::Open() { Node().SetActive(true); }

void StartUI::Close() { Node().SetActive(false); }

void StartUI::HidePlayerControl() {
    // Needs its own call because Close switches off only this screen's node, and the joystick
    // lives outside it.
    if (playerControllUI) playerControllUI->ForceHide();
}

}  // namespace OrvekGames::UI
