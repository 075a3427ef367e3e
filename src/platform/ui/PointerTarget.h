#pragma once

#include <cstdint>

#include "platform/math/Vec2.h"

namespace Engine {

/// The pointer as a UI event reports it, in screen pixels with the origin at the bottom-left.
struct PointerInfo {
    Vec2 position;       // where the pointer is now
    Vec2 pressPosition;  // where the current press went down
    Vec2 delta;          // movement since the last event (drags)
};

/// The UI's pointer events. A component that also derives from PointerTarget receives them for its node.
/// The UI finds the topmost raycast target under the pointer, then the nearest node at or above it that
/// has a target for the event, and calls every active and enabled target on that node:
///  - enter / exit as the pointer comes over and leaves the node's rect (a press, a drag, a release);
///  - down on the press, up on its release (wherever it is), click when it is released over the same node;
///  - drag start / drag / drag end once the pointer has moved beyond the drag threshold; a press whose
///    drag is taken by another node (a scroll list under a button) gets its up at once and no click.
class PointerTarget {
public:
    enum Events : uint32_t {
        kEnter = 1u << 0,
        kExit = 1u << 1,
        kDown = 1u << 2,
        kUp = 1u << 3,
        kClick = 1u << 4,
        kDrag = 1u << 5,
    };

    virtual ~PointerTarget() = default;

    /// The events this target takes (Events bits).
    virtual uint32_t PointerEvents() const = 0;

    virtual void OnPointerEnter(const PointerInfo&) {}
    virtual void OnPointerExit(const PointerInfo&) {}
    virtual void OnPointerDown(const PointerInfo&) {}
    virtual void OnPointerUp(const PointerInfo&) {}
    virtual void OnPointerClick(const PointerInfo&) {}
    /// A press went down inside a drag target's subtree: a scroll list stops gliding.
    virtual void OnDragCandidate(const PointerInfo&) {}
    virtual void OnDragStart(const PointerInfo&) {}
    virtual void OnDrag(const PointerInfo&) {}
    virtual void OnDragEnd(const PointerInfo&) {}
};

}  // namespace Engine
