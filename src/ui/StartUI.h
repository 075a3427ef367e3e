#pragma once

#include <cstdint>
#include <string>

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/PlayerControllUI.h"
#include "ui/SettingUI.h"

namespace OrvekGames {
class GameConfig;
}
namespace OrvekGames::Settings {
class SettingsData;
}

namespace OrvekGames::UI {

/// The screen over a loaded room waiting for the player: the level number and the start, store, levels,
/// settings and leaderboard buttons, turned into signals the facade relays. It holds the settings panel
/// and drives the joystick picture, which lives outside it so that it keeps working during play.
class StartUI : public Engine::Component {
public:
    static constexpr const char* kLevelPrefix = "Level ";

    Engine::Ref<Engine::Button> startButton;
    Engine::Ref<Engine::Button> storeButton;
    Engine::Ref<Engine::Button> levelsButton;
    Engine::Ref<Engine::Button> settingsButton;
    Engine::Ref<Engine::Button> leaderboardButton;
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<PlayerControllUI> playerControllUI;
    Engine::Ref<SettingUI> settingsUI;

    Engine::Signal<> OnStartGame;
    Engine::Signal<> OnStore;
    Engine::Signal<> OnLevels;
    Engine::Signal<> OnSettingsDataChanged;
    Engine::Signal<> OnPrivacyPolicyButton;
    Engine::Signal<> OnLeaderboardButton;
    Engine::Signal<const std::string&> OnNiknameChanged;
    Engine::Signal<> OnResetProgress;  // the settings panel's reset was confirmed

    /// Writes "Level " and the number, then binds the settings panel to the record.
    void Init(int32_t level, Settings::SettingsData& settingsData, const GameConfig& gameConfig);
    void Open();
    void Close();
    /// Switches the joystick off for good (the room has ended).
    void HidePlayerControl();

    static void DescribeFields(Engine::TypeBuilder<StartUI>& t);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void Wire(const Engine::Ref<Engine::Button>& button, Engine::Signal<>& signal);
};

}  // namespace OrvekGames::UI
