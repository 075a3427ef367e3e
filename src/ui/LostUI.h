#pragma once

#include <functional>

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"

namespace OrvekGames::UI {

/// The defeat screen: its button leads on (the room is played again after the scene reload).
class LostUI : public Engine::Component {
public:
    Engine::Ref<Engine::Button> checkpointBtn;
    Engine::Ref<Engine::Button> revivetBtn;  // part of the layout; it carries no behaviour
    std::function<void()> onNextLevel;

    /// Shows the screen; `onNextLevel` is called when the player presses its button.
    void Open(std::function<void()> onNextLevel);
    void Close();

    static void DescribeFields(Engine::TypeBuilder<LostUI>& t);

protected:
    void OnCreate() override;
};

}  // namespace OrvekGames::UI
