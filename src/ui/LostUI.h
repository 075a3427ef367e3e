#pragma once

#include <functional>

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/tasks/Signal.h"
#include "platform/ui/Button.h"

namespace OrvekGames::UI {

/// The defeat screen: its button leads on (the room is played again after the scene reload). When
/// offered, "Show me" leads on the same way with OnShowMe raised first, so the room comes back with
/// its line shown.
class LostUI : public Engine::Component {
public:
    Engine::Ref<Engine::Button> checkpointBtn;
    Engine::Ref<Engine::Button> revivetBtn;  // part of the layout; it carries no behaviour
    Engine::Ref<Engine::Button> showMeBtn;   // optional: hidden until offered
    std::function<void()> onNextLevel;

    Engine::Signal<> OnShowMe;

    /// Shows the screen; `onNextLevel` is called when the player presses its button.
    void Open(std::function<void()> onNextLevel);
    void Close();
    /// Shows or hides "Show me" (hidden until offered).
    void OfferShowMe(bool offer);
    bool ShowMeOffered() const { return showMeOffered; }

    static void DescribeFields(Engine::TypeBuilder<LostUI>& t);

protected:
    void OnCreate() override;

private:
    void LeadOn();

    bool showMeOffered = false;
};

}  // namespace OrvekGames::UI
