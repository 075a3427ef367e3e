#pragma once

#include <functional>
#include <string>

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/tasks/Signal.h"
#include "platform/tasks/TimedTask.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "ui/SettingsToggleUI.h"

namespace OrvekGames {
class GameConfig;
}
namespace OrvekGames::Settings {
class SettingsData;
}

namespace OrvekGames::UI {

/// The settings panel of the start screen: vibration, sound and music switches, the nickname, the
/// player's flag, the privacy policy and a guarded "Reset progress" control. Choices go straight into
/// the shared settings record and are announced; saving is the game flow's business.
class SettingUI : public Engine::Component {
public:
    static constexpr const char* kResetText = "Reset progress";
    static constexpr const char* kConfirmText = "Sure?";
    static constexpr float kConfirmSeconds = 3.0f;  // how long the "Sure?" state waits for the second tap

    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::SceneNode> openedContent;
    Engine::Ref<Engine::SceneNode> closedContent;
    Engine::Ref<Engine::Button> privacyPolicyButton;  // optional
    Engine::Ref<SettingsToggleUI> vibrationToggle;
    Engine::Ref<SettingsToggleUI> soundToggle;
    Engine::Ref<SettingsToggleUI> musicToggle;
    Engine::Ref<SettingsToggleUI> aimGuideToggle;  // optional: kept apart from the settings record
    Engine::Ref<SettingsToggleUI> ghostToggle;     // optional: best-run ghosts, kept apart too
    Engine::Ref<Engine::InputField> niknameInputField;
    Engine::Ref<Engine::Image> flafImage;
    Engine::Ref<Engine::Button> resetButton;  // optional: wipes the saved progress after a second tap
    Engine::Ref<Engine::Text> resetText;      // the reset control's label

    Settings::SettingsData* settingsData = nullptr;  // set by Init
    std::function<void()> onChanged;                 // set by Open

    Engine::Signal<> OnCloseButton;
    Engine::Signal<> OnPrivacyPolicyButton;
    Engine::Signal<const std::string&> OnNiknameChanged;
    Engine::Signal<> OnResetProgress;  // the reset was confirmed
    Engine::Signal<bool> OnAimGuideChanged;
    Engine::Signal<bool> OnGhostChanged;

    /// The aim guide's state the switch shows (it is saved with the help record, not the settings).
    void SetAimGuide(bool isOn);
    bool GetAimGuide() const { return aimGuideIsOn; }
    /// The best-run ghost switch's state (saved with the ghosts' record).
    void SetGhost(bool isOn);
    bool GetGhost() const { return ghostIsOn; }

    /// Binds the panel to the settings record: toggles write their field and call `onChanged`, the
    /// saved nickname fills the field, and the record's country shows its flag (the laid-out flag stays
    /// when the country is empty).
    void Init(Settings::SettingsData& settingsData, const GameConfig& gameConfig);
    /// Opens the panel with the toggles showing the record's current values.
    void Open(std::function<void()> onChanged);
    /// Hides the open body and shows the closed one; a pending reset confirmation is dropped.
    void Close();

    static void DescribeFields(Engine::TypeBuilder<SettingUI>& t);

protected:
    void OnCreate() override;

private:
    void BindToggle(SettingsToggleUI* toggle, bool Settings::SettingsData::*field);
    void EndNicknameEdit(const std::string& text);
    void PressReset();
    void DisarmReset();
    Engine::TimedTask ConfirmWindow();

    bool resetArmed = false;
    void BindApartToggle(SettingsToggleUI* toggle, bool& state, Engine::Signal<bool>& changed);

    bool aimGuideIsOn = false;
    bool ghostIsOn = true;
    Engine::TimedTask confirmWindow;
};

}  // namespace OrvekGames::UI
