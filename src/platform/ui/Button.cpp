/*
 * Counts a click before raising it, so handlers already see the new count.
 */
#include "platform/ui/Button.h"

#include "platform/reflect/TypeRegistry.h"

namespace Engine {

JELLY_COMPONENT(Button, "Button");

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    ++clickCount_;
    onClick_.Raise();
}

}  // namespace Engine
