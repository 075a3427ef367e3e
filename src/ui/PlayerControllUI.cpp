/*
 * Polls the pointer each update and turns it into positions for the joystick's base and knob. A
 * press no UI element has claimed moves the base under the pointer and shows both pictures; while
 * isDowned holds, the knob follows, and a release hides them. Init must run first, because the
 * knob's reach comes from its laid-out position.
 */
#include "ui/PlayerControllUI.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/RectTransform.h"

namespace OrvekGames::UI {

JELLY_COMPONENT(PlayerControllUI, "PlayerControllUI");

void PlayerControllUI::DescribeFields(Engine::TypeBuilder<PlayerControllUI>& t) {
    t.Field("back", &PlayerControllUI::back).Field("knob", &PlayerControllUI::knob).Field("radius", &PlayerControllUI::radius);
}

void PlayerControllUI::Init() {
    SetEnabled(true);
    if (!knob) return;
    auto* knobRect = knob->Node().GetComponent<Engine::RectTransform>();
    if (!knobRect) return;
    // Read before the knob is centred below, since centring erases the distance being measured.
    radius = std::sqrt(knobRect->anchoredPosition.x * knobRect->anchoredPosition.x +
                       knobRect->anchoredPosition.y * knobRect->anchoredPosition.y);
    knobRect->anchoredPosition = {0.0f, 0.0f};
}

void PlayerControllUI::Trigger(bool isOn) {
    if (back) back->SetEnabled(isOn);
    if (knob) knob->SetEnabled(isOn);
}

void PlayerControllUI::ForceHide() { Node().SetActive(false); }

Engine::Vec2 PlayerControllUI::KnobOffset(Engine::Vec2 offset) const {
    const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // With a radius of 50, an offset of (60, 80) has length 100 and is halved to (30, 40). The
    // zero-length test keeps the division below valid whatever the radius.
    if (length <= radius || length <= 0.0f) return offset;
    return offset * (radius / length);
}

void PlayerControllUI::OnUpdate() {
    const Engine::Input& input = GetRuntime().GetInput();
    // A press and its release in one frame: the press wins and the release waits for the next one seen.
    // A press the UI took (the start button itself, a pause button) is no steering.
    if (input.PointerWentDown() && !input.PointerClaimed()) {
        isDowned = true;
        MoveBaseTo(input.PointerPosition());
        Trigger(true);
    } else if (input.PointerWentUp()) {
        isDowned = false;
        Trigger(false);
    }
    // This also runs in the frame of the press, after the base has moved, so the knob is placed
    // against the base's new position.
    if (!isDowned || !knob) return;
    if (auto* knobRect = knob->Node().GetComponent<Engine::RectTransform>()) {
        knobRect->anchoredPosition = KnobOffset(ScreenToBaseOffset(input.PointerPosition()));
    }
}

void PlayerControllUI::MoveBaseTo(Engine::Vec2 screen) {
    if (!back) return;
    auto* baseRect = back->Node().GetComponent<Engine::RectTransform>();
    if (!baseRect) return;
    const Engine::Vec2 offset = ScreenToBaseOffset(screen);
    // Adding the difference moves the base without having to know where its anchor lies on the
    // screen.
    baseRect->anchoredPosition = baseRect->anchoredPosition + offset;
}

// The pointer's offset from the base's centre in layout units.
Engine::Vec2 PlayerControllUI::ScreenToBaseOffset(Engine::Vec2 screen) const {
    if (!back) return {};
    const auto* baseRect = back->Node().GetComponent<Engine::RectTransform>();
    if (!baseRect) return {};
    const float pixelsPerUnit = Engine::RectTransform::PixelsPerUnit(back->Node());
    const Engine::Vec2 centre = baseRect->ScreenRect().Center();
    // At 2 pixels per unit, 30 pixels become 15 units. A scale of 0 or less leaves the pixel
    // distance unconverted.
    return (screen - centre) * (pixelsPerUnit > 0.0f ? 1.0f / pixelsPerUnit : 1.0f);
}

}  // namespace OrvekGames::UI
