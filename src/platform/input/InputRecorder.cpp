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
    if (!input.TextThisFrame().empty()) {
        script.events.push_back({frame, InputScriptEvent::Type::Text, {}, input.TextThisFrame(), 0});
    }
    for (int key : input.KeysThisFrame()) script.events.push_back({frame, InputScriptEvent::Type::Key, {}, {}, key});
    ++frame;
}

}  // namespace Engine
