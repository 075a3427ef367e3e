/*
 * Picks a state from the interactable flag, the canvas groups and the two pointer flags, and tints
 * the target graphic with that state's colour. OnEnable sets the colour at once, OnUpdate then
 * works out the state afresh and moves the tint toward its colour, and OnDisable puts the tint
 * back to white. The fade fields carry one transition from update to update.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Runtime.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/CanvasGroup.h"

namespace Engine {

void Selectable::DescribeFields(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("targetGraphic", &Selectable::targetGraphic);
    t.Field("normalColor", &Selectable::normalColor);
    t.Field("pressedColor", &Selectable::pressedColor);
    t.Field("disabledColor", &Selectable::disabledColor);
    t.Field("fadeDuration", &Selectable::fadeDuration);
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::InteractableAt(Node()); }

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_ && pointerInside_) return State::Pressed;
    return State::Normal;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* set = targetGraphic.Get()) return set;
    return Node().GetComponent<Graphic>();
}

Rgba Selectable::StateColor(State state) const {
    switch (state) {
        case State::Pressed: return pressedColor;
        case State::Disabled: return disabledColor;
        case State::Normal: break;
    }
    return normalColor;
}

void Selectable::OnEnable() {
    // Appear in the right state at once; only later changes fade.
    fadeStarted_ = false;
    if (Graphic* graphic = TargetGraphic()) graphic->SetStateTint(StateColor(CurrentState()));
}

// Drops both pointer flags, so a control disabled while held down does not come back as Pressed.
void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    if (Graphic* graphic = TargetGraphic()) graphic->SetStateTint(Rgba::White());
}

void Selectable::OnUpdate() {
    Graphic* graphic = TargetGraphic();
    if (!graphic) return;
    const Rgba target = StateColor(CurrentState());
    if (!fadeStarted_ || !(target == fadeTo_)) {
        // A change in mid-fade starts from the tint now shown, so the colour does not jump. The
        // first update after enabling fades from the target to itself.
        fadeFrom_ = fadeStarted_ ? graphic->GetStateTint() : target;
        fadeTo_ = target;
        fadeElapsed_ = 0.0f;
        fadeStarted_ = true;
    }
    fadeElapsed_ += GetRuntime().Clock().UnscaledDeltaTime();
    // A duration of zero or less finishes at once and avoids the division.
    const float t = fadeDuration > 0.0f ? Mathf::Clamp01(fadeElapsed_ / fadeDuration) : 1.0f;
    graphic->SetStateTint(Rgba::Lerp(fadeFrom_, fadeTo_, t));
}

}  // namespace Engine
