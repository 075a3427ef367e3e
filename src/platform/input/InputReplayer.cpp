#include "platform/input/InputReplayer.h"

#include <utility>

#include "platform/input/Input.h"

namespace Engine {

InputReplayer::InputReplayer(InputScript replayed) : script(std::move(replayed)) {}

void InputReplayer::QueueFrame(Input& input) {
    using Type = InputScriptEvent::Type;
    for (; next < script.events.size() && script.events[next].frame <= frame; ++next) {
        const InputScriptEvent& e = script.events[next];
        switch (e.type) {
            case Type::Down: input.QueuePointerDown(e.position); break;
            case Type::Move: input.QueuePointerMove(e.position); break;
            case Type::Up: input.QueuePointerUp(e.position); break;
            case Type::Text: input.QueueText(e.text); break;
            case Type::Key: input.QueueKey(e.key); break;
        }
    }
    ++frame;
}

}  // namespace Engine
