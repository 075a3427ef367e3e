#pragma once

#include "platform/math/Rgba.h"
#include "platform/object/Ref.h"
#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerTarget.h"

namespace Engine {

/// The common part of controls (buttons, toggles, input fields): the interactable flag and the colour
/// of the target graphic (the node's own graphic unless another is set) by state: normal, pressed (held
/// down with the pointer over it), disabled. Colours fade over `fadeDuration` seconds of real time.
/// A control is interactable when its flag is set and no canvas group above it says otherwise.
class Selectable : public Component, public PointerTarget {
public:
    enum class State { Normal,
                       Pressed,
                       Disabled };

    void SetInteractable(bool value) { interactable = value; }
    /// The flag, and every canvas group above allowing interaction.
    bool IsInteractable() const;
    State CurrentState() const;
    /// The graphic that shows the state (resolved on every call).
    Graphic* TargetGraphic() const;

    uint32_t PointerEvents() const override { return kEnter | kExit | kDown | kUp | kClick; }
    void OnPointerEnter(const PointerInfo&) override { pointerInside_ = true; }
    void OnPointerExit(const PointerInfo&) override { pointerInside_ = false; }
    void OnPointerDown(const PointerInfo&) override { pointerDown_ = true; }
    void OnPointerUp(const PointerInfo&) override { pointerDown_ = false; }

    static void DescribeFields(TypeBuilder<Selectable>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Rgba normalColor = Rgba::White();
    Rgba pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Rgba disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;

private:
    Rgba StateColor(State state) const;

    bool pointerInside_ = false;
    bool pointerDown_ = false;
    Rgba fadeFrom_ = Rgba::White();
    Rgba fadeTo_ = Rgba::White();
    float fadeElapsed_ = 0.0f;
    bool fadeStarted_ = false;
};

}  // namespace Engine
