#pragma once

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace OrvekGames::UI {

/// An on/off switch of the settings panel: a click flips it, exactly one of its two pictures shows, and
/// `OnClicked` reports the new state.
class SettingsToggleUI : public Engine::Component {
public:
    Engine::Ref<Engine::Button> button;  // optional: without it the toggle never flips by itself
    Engine::Ref<Engine::Image> toggleOn_Image;
    Engine::Ref<Engine::Image> toggleOff_Image;
    Engine::Signal<bool> OnClicked;

    bool IsOn() const { return isOn; }
    /// Sets the state and shows its picture without raising `OnClicked`.
    void SetIsOnOf(bool value);

    static void DescribeFields(Engine::TypeBuilder<SettingsToggleUI>& t);

protected:
    void OnCreate() override;

private:
    void ShowPictures();

    bool isOn = true;
};

}  // namespace OrvekGames::UI
