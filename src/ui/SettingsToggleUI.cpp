/*
 * Keeps one on/off state and mirrors it in two pictures. A click flips the state, redraws and then
 * reports it, while SetIsOnOf takes the same redraw path silently.
 */
#include "ui/SettingsToggleUI.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(SettingsToggleUI, "SettingsToggleUI");

void SettingsToggleUI::DescribeFields(Engine::TypeBuilder<SettingsToggleUI>& t) {
    t.Field("button", &SettingsToggleUI::button)
        .Field("toggleOn_Image", &SettingsToggleUI::toggleOn_Image)
        .Field("toggleOff_Image", &SettingsToggleUI::toggleOff_Image);
}

void SettingsToggleUI::OnCreate() {
    if (!button) return;
    button->OnClick().Subscribe([this] {
        isOn = !isOn;
        ShowPictures();
        // Raised last, so listeners find both the state and the pictures already updated.
        OnClicked.Raise(isOn);
    });
}

void SettingsToggleUI::SetIsOnOf(bool value) {
    isOn = value;
    ShowPictures();
}

void SettingsToggleUI::ShowPictures() {
    if (toggleOn_Image) toggleOn_Image->Node().SetActive(isOn);
    if (toggleOff_Image) toggleOff_Image->Node().SetActive(!isOn);
}

}  // namespace OrvekGames::UI
