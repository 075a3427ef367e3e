/*
 * Keeps an on/off state and its two pictures in step. A click goes through SetIsOn, which updates
 * the pictures through SetIsOnWithoutNotify before raising the signal, so listeners already see
 * the new state.
 */
#include "platform/ui/Toggle.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"

namespace Engine {

JELLY_COMPONENT(Toggle, "Toggle");

void Toggle::DescribeFields(TypeBuilder<Toggle>& t) {
    t.Inherit<Selectable>();
    t.Field("isOn", &Toggle::isOn);
    t.Field("onPicture", &Toggle::onPicture);
    t.Field("offPicture", &Toggle::offPicture);
}

void Toggle::ShowPictures() {
    if (SceneNode* on = onPicture.Get()) on->SetActive(isOn);
    if (SceneNode* off = offPicture.Get()) off->SetActive(!isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowPictures();
}

void Toggle::SetIsOn(bool value) {
    // Compared before the call below overwrites `isOn`; afterwards the two would always be equal.
    const bool changed = value != isOn;
    SetIsOnWithoutNotify(value);
    if (changed) onValueChanged_.Raise(isOn);
}

void Toggle::OnPointerClick(const PointerInfo&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

}  // namespace Engine
