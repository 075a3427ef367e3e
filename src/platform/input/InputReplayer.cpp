/*
 * Plays a script back through a cursor that only moves forward, so it relies on the events being
 * sorted by frame, and maps each position to the target screen on the way.
 */
#include "platform/input/InputReplayer.h"

#include <algorithm>
#include <utility>

#include "platform/input/Input.h"

namespace Engine {

InputReplayer::InputReplayer(InputScript replayed) : script(std::move(replayed)), target(script.screen) {}

void InputReplayer::SetScreenSize(Vec2 size) {
    if (size.x > 0 && size.y > 0) target = size;
}

// x scales about the centre line and y from the bottom edge: from 1080 x 1920 to 2160 x 1920 the
// scale is 1, so x = 0 lands at 540.
Vec2 InputReplayer::MapBetween(Vec2 p, Vec2 from, Vec2 to) {
    const float scale = std::min(to.x / from.x, to.y / from.y);
    return {to.x * 0.5f + (p.x - from.x * 0.5f) * scale, p.y * scale};
}

void InputReplayer::QueueFrame(Input& input) {
    using Type = InputScriptEvent::Type;
    for (; next < script.events.size() && script.events[next].frame <= frame; ++next) {
        const InputScriptEvent& e = script.events[next];
        switch (e.type) {
            case Type::Down: input.QueuePointerDown(MapPosition(e.position)); break;
            case Type::Move: input.QueuePointerMove(MapPosition(e.position)); break;
            case Type::Up: input.QueuePointerUp(MapPosition(e.position)); break;
            case Type::Text: input.QueueText(e.text); break;
            case Type::Key: input.QueueKey(e.key); break;
        }
    }
    ++frame;
}

}  // namespace Engine
