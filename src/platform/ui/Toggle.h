#pragma once

#include "platform/object/Ref.h"
#include "platform/tasks/Signal.h"
#include "platform/ui/Selectable.h"

namespace Engine {

class SceneNode;

/// An on/off control: a click flips it; exactly one of its two pictures is shown (the "on" picture when
/// on, the "off" picture when off; either may be absent), and OnValueChanged reports the new state.
class Toggle : public Selectable {
public:
    bool GetIsOn() const { return isOn; }
    /// Sets the state and shows the matching picture; raises OnValueChanged when the state changes.
    void SetIsOn(bool value);
    /// Sets the state and the picture without raising anything.
    void SetIsOnWithoutNotify(bool value);
    Signal<bool>& OnValueChanged() { return onValueChanged_; }

    void OnPointerClick(const PointerInfo&) override;

    static void DescribeFields(TypeBuilder<Toggle>& t);

protected:
    void OnCreate() override { ShowPictures(); }

private:
    void ShowPictures();

    bool isOn = true;
    Ref<SceneNode> onPicture;
    Ref<SceneNode> offPicture;
    Signal<bool> onValueChanged_;
};

}  // namespace Engine
