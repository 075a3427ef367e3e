#include "platform/input/InputRecorder.h"

#include "platform/input/Input.h"

namespace Engine {

namespace {

InputScriptEvent::Type ScriptType(PointerEvent::Type type) {
    switch (type) {
        case PointerEvent::Type::Down: return InputScriptEvent::Type::Down;
        case PointerEvent::Type::Up: return InputScriptEvent::Type::Up;
        case PointerEvent::Type::Move: break;
    }
    return InputScriptEvent::Type::Move;
}

}  // namespace

InputRecorder::InputRecorder(double frameTime) { script.frameTime = frameTime; }

void InputRecorder::CaptureFrame(const Input& input) {
    for (const PointerEvent& e : input.FramePointerEvents()) {
        script.events.push_back({frame, ScriptType(e.type), e.position, {}, 0});
    }
    // Keys and text in the order they were typed, so a replay edits fields exactly as the player did.
    for (const Input::Typed& typed : input.TypedThisFrame()) {
        if (typed.key == 0) {
            script.events.push_back({frame, InputScriptEvent::Type::Text, {}, std::string(input.TypedText(typed)), 0});
        } else {
            script.events.push_back({frame, InputScriptEvent::Type::Key, {}, {}, typed.key});
        }
    }
    ++frame;
}

}  // namespace Engine
