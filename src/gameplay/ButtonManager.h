#pragma once

#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/render/Animation.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/tasks/Signal.h"
#include "platform/tasks/TimedTask.h"

namespace OrvekGames::GamePlay {

/// A button pressed by shooting an arm at it, once: its pressed look replaces the unpressed one,
/// its clip plays and it tells its gate. A button that draws shots as a priority target stops doing
/// so once pressed.
class ButtonManager : public Engine::Component {
public:
    Engine::Ref<Engine::SceneNode> red;        // the unpressed look (set in the editor)
    Engine::Ref<Engine::SceneNode> green;      // the pressed look (set in the editor)
    Engine::Ref<Engine::Animation> animation;  // its default clip plays when pressed (optional)

    /// Raised at the first press.
    Engine::Signal<> OnClicked;

    /// Presses the button; a pressed button ignores further presses.
    void Click();
    bool IsClicked() const { return isClicked; }

    static void DescribeFields(Engine::TypeBuilder<ButtonManager>& t);

protected:
    void OnCreate() override;

private:
    Engine::TimedTask SwitchMaterial();

    bool isClicked = false;
    Engine::TimedTask switchMaterial;
};

}  // namespace OrvekGames::GamePlay
