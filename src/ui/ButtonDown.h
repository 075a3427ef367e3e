#pragma once

#include <functional>

#include "platform/reflect/Reflect.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerTarget.h"

namespace OrvekGames::UI {

/// A press-and-hold button: `OnDown` when its element is pressed, `OnStay` every frame while it is held;
/// releasing the pointer, or dragging it off the element, ends the hold.
class ButtonDown : public Engine::Component, public Engine::PointerTarget {
public:
    std::function<void()> OnDown;
    std::function<void()> OnStay;
    bool update = false;  // the element is held

    uint32_t PointerEvents() const override { return kDown | kUp | kExit; }
    void OnPointerDown(const Engine::PointerInfo&) override;
    void OnPointerUp(const Engine::PointerInfo&) override { update = false; }
    void OnPointerExit(const Engine::PointerInfo&) override { update = false; }

    static void DescribeFields(Engine::TypeBuilder<ButtonDown>&) {}

protected:
    void OnUpdate() override;
};

}  // namespace OrvekGames::UI
