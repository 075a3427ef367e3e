/*
 * Connects the settings panel's widgets to two kinds of state: the shared settings record, reached
 * through a pointer that Init stores, and two flags the panel keeps itself. OnCreate subscribes
 * the buttons, the nickname field and the two self-kept switches, while Init binds the three
 * switches backed by the record. Open copies the current state into the switches and swaps the
 * closed body for the open one; Close swaps them back. The reset control is a two-tap state
 * machine built from resetArmed and the confirmWindow task. Results leave through signals and
 * through the callback handed to Open.
 */
#include "ui/SettingUI.h"

#include "config/GameConfig.h"
#include "config/UserConfig.h"
#include "data/SettingsData.h"
#include "platform/core/Runtime.h"
#include "platform/device/Log.h"
#include "platform/reflect/Resources.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Sprite.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(SettingUI, "SettingUI");

void SettingUI::DescribeFields(Engine::TypeBuilder<SettingUI>& t) {
    t.Field("closeButton", &SettingUI::closeButton)
        .Field("openedContent", &SettingUI::openedContent)
        .Field("closedContent", &SettingUI::closedContent)
        .Field("privacyPolicyButton", &SettingUI::privacyPolicyButton)
        .Field("vibrationToggle", &SettingUI::vibrationToggle)
        .Field("soundToggle", &SettingUI::soundToggle)
        .Field("musicToggle", &SettingUI::musicToggle)
        .Field("aimGuideToggle", &SettingUI::aimGuideToggle)
        .Field("ghostToggle", &SettingUI::ghostToggle)
        .Field("niknameInputField", &SettingUI::niknameInputField)
        .Field("flafImage", &SettingUI::flafImage)
        .Field("resetButton", &SettingUI::resetButton)
        .Field("resetText", &SettingUI::resetText);
}

void SettingUI::OnCreate() {
    if (closeButton) closeButton->OnClick().Subscribe([this] { OnCloseButton.Raise(); });
    if (privacyPolicyButton) privacyPolicyButton->OnClick().Subscribe([this] { OnPrivacyPolicyButton.Raise(); });
    if (niknameInputField) {
        niknameInputField->OnEndEdit().Subscribe([this](const std::string& text) { EndNicknameEdit(text); });
    }
    if (resetButton) resetButton->OnClick().Subscribe([this] { PressReset(); });
    if (resetText) resetText->SetText(kResetText);
    BindApartToggle(aimGuideToggle.Get(), aimGuideIsOn, OnAimGuideChanged);
    BindApartToggle(ghostToggle.Get(), ghostIsOn, OnGhostChanged);
}

// A switch saved with a record of its own: the panel keeps its state and announces each change.
void SettingUI::BindApartToggle(SettingsToggleUI* toggle, bool& state, Engine::Signal<bool>& changed) {
    // The handler keeps references to the flag and the signal, not copies, so both must live as
    // long as the subscription; OnCreate passes members of this panel. The flag is written before
    // the signal is raised, so a listener that calls GetAimGuide or GetGhost already reads the new
    // value.
    if (!toggle) return;
    toggle->SetIsOnOf(state);
    toggle->OnClicked.Subscribe([&state, &changed](bool isOn) {
        state = isOn;
        changed.Raise(isOn);
    });
}

// Setting the switch from code does not raise OnAimGuideChanged, because SetIsOnOf leaves
// OnClicked silent. The flag is stored even without a toggle, and OnCreate and Open show it later.
void SettingUI::SetAimGuide(bool isOn) {
    aimGuideIsOn = isOn;
    if (aimGuideToggle) aimGuideToggle->SetIsOnOf(isOn);
}

void SettingUI::SetGhost(bool isOn) {
    ghostIsOn = isOn;
    if (ghostToggle) ghostToggle->SetIsOnOf(isOn);
}

void SettingUI::Init(Settings::SettingsData& settings, const GameConfig& gameConfig) {
    // Only the address is kept, so the record must outlive the panel's use of it.
    settingsData = &settings;
    BindToggle(vibrationToggle.Get(), &Settings::SettingsData::vibrationIsOn);
    BindToggle(soundToggle.Get(), &Settings::SettingsData::soundIsOn);
    BindToggle(musicToggle.Get(), &Settings::SettingsData::musicIsOn);
    if (!settings.nikname.empty() && niknameInputField) niknameInputField->SetText(settings.nikname);
    if (!settings.countryName.empty() && flafImage) {
        const std::string& flag = gameConfig.GetUserConfig().GetFlag(settings.countryName);
        std::string reason;
        Engine::Asset<Engine::Sprite> picture = GetRuntime().GetResources().Load<Engine::Sprite>(flag, &reason);
        if (picture) {
            flafImage->SetSprite(std::move(picture));
        } else {
            // A failed load is only logged, and the image keeps the picture it had.
            Engine::Log::Warning("SettingUI: no flag picture for \"" + settings.countryName + "\": " + reason);
        }
    }
}

// The member pointer lets one handler serve all three switches. The record and onChanged are
// looked up at click time, so a callback given to a later Open takes effect without binding again.
// Until the first Open, a click just writes the record.
void SettingUI::BindToggle(SettingsToggleUI* toggle, bool Settings::SettingsData::*field) {
    if (!toggle) return;
    toggle->OnClicked.Subscribe([this, field](bool isOn) {
        if (settingsData) settingsData->*field = isOn;
        if (onChanged) onChanged();
    });
}

void SettingUI::Open(std::function<void()> changed) {
    onChanged = std::move(changed);
    if (settingsData) {
        if (vibrationToggle) vibrationToggle->SetIsOnOf(settingsData->vibrationIsOn);
        if (soundToggle) soundToggle->SetIsOnOf(settingsData->soundIsOn);
        if (musicToggle) musicToggle->SetIsOnOf(settingsData->musicIsOn);
    }
    if (aimGuideToggle) aimGuideToggle->SetIsOnOf(aimGuideIsOn);
    if (ghostToggle) ghostToggle->SetIsOnOf(ghostIsOn);
    if (openedContent) openedContent->SetActive(true);
    if (closedContent) closedContent->SetActive(false);
}

void SettingUI::Close() {
    DisarmReset();
    if (openedContent) openedContent->SetActive(false);
    if (closedContent) closedContent->SetActive(true);
}

// Taken as typed: no trimming and no length limit; an empty entry keeps the old name.
void SettingUI::EndNicknameEdit(const std::string& text) {
    if (text.empty()) return;
    if (settingsData) settingsData->nikname = text;
    OnNiknameChanged.Raise(text);
}

// The first tap only asks; a second tap within the confirmation window wipes the progress.
void SettingUI::PressReset() {
    // The control is disarmed before the signal goes out, so listeners find it idle with its first
    // label back. With a 3 second window, taps at 0 s and 2 s confirm; taps at 0 s and 4 s do not,
    // since the second one merely arms it again.
    if (resetArmed) {
        DisarmReset();
        OnResetProgress.Raise();
        return;
    }
    resetArmed = true;
    if (resetText) resetText->SetText(kConfirmText);
    // Stopping the earlier countdown before replacing it keeps an old one from disarming the new
    // confirmation too soon.
    if (confirmWindow) confirmWindow.Stop();
    confirmWindow = StartTask(ConfirmWindow());
}

void SettingUI::DisarmReset() {
    resetArmed = false;
    if (confirmWindow) confirmWindow.Stop();
    if (resetText) resetText->SetText(kResetText);
}

// Runs out the confirmation window. It repeats the two resets instead of calling DisarmReset,
// which would stop the very task that is running.
Engine::TimedTask SettingUI::ConfirmWindow() {
    co_await Engine::WaitSeconds(kConfirmSeconds);
    resetArmed = false;
    if (resetText) resetText->SetText(kResetText);
}

}  // namespace OrvekGames::UI
