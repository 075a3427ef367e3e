#pragma once

#include "platform/math/Vec2.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"

namespace OrvekGames::UI {

/// The on-screen joystick picture: the base jumps to where the finger goes down and the knob follows the
/// finger within `radius` of the base's centre. Presses the UI takes are not followed. It only draws;
/// steering is the touch input's business.
class PlayerControllUI : public Engine::Component {
public:
    Engine::Ref<Engine::Image> back;  // the base
    Engine::Ref<Engine::Image> knob;  // a child of the base
    bool isDowned = false;
    float radius = 0.0f;  // layout units, measured by Init

    /// Starts following presses: measures `radius` as the knob's distance from the base's centre and
    /// puts the knob at the centre.
    void Init();
    /// Shows or hides both pictures; the node stays active.
    void Trigger(bool isOn);
    void Hide() { Trigger(false); }
    /// Switches the joystick's node off.
    void ForceHide();

    /// Where the knob goes for a pointer `offset` from the base (layout units): the offset, shortened to
    /// `radius` when longer.
    Engine::Vec2 KnobOffset(Engine::Vec2 offset) const;

    static void DescribeFields(Engine::TypeBuilder<PlayerControllUI>& t);

protected:
    void OnUpdate() override;

private:
    void MoveBaseTo(Engine::Vec2 screen);
    Engine::Vec2 ScreenToBaseOffset(Engine::Vec2 screen) const;
};

}  // namespace OrvekGames::UI
