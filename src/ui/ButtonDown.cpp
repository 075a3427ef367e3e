/*
 * A press sets the hold flag and fires OnDown; each update with the flag set fires OnStay.
 */
#include "ui/ButtonDown.h"

#include "platform/reflect/TypeRegistry.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(ButtonDown, "ButtonDown");

void ButtonDown::OnPointerDown(const Engine::PointerInfo&) {
    update = true;
    if (OnDown) OnDown();
}

void ButtonDown::OnUpdate() {
    if (update && OnStay) OnStay();
}

}  // namespace OrvekGames::UI
