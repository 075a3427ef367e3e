#pragma once

#include "platform/tasks/Signal.h"
#include "platform/ui/Selectable.h"

namespace Engine {

/// A control that raises its click list when clicked: pressed and released over it with the primary
/// pointer, while it is active and interactable. The click list is a Signal: screens clear it and add
/// handlers at run time.
class Button : public Selectable {
public:
    /// The click list.
    Signal<>& OnClick() { return onClick_; }
    /// Clicks the button as a press and release would: raises the click list when the button is active
    /// and interactable (keyboard submit, tests, tools).
    void Press();
    /// Clicks raised since the button was created.
    int ClickCount() const { return clickCount_; }

    void OnPointerClick(const PointerInfo&) override { Press(); }

    static void DescribeFields(TypeBuilder<Button>& t) { t.Inherit<Selectable>(); }

private:
    Signal<> onClick_;
    int clickCount_ = 0;
};

}  // namespace Engine
