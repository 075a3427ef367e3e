#pragma once

#include <string>

#include "platform/input/InputScript.h"

namespace Engine {

class Input;

/// Writes down what Input saw, frame by frame, as an input script that replays to the same frames.
/// Call CaptureFrame once every frame after Input::BeginFrame (any time before the next one).
class InputRecorder {
public:
    explicit InputRecorder(double frameTime = InputScript::kDefaultFrameTime);

    /// The screen the positions are on, in pixels (1080 × 1920 until set); written into the script.
    void SetScreenSize(Vec2 size) { script.screen = size; }
    /// Appends this frame's pointer events, text and keys under the current frame number, then counts
    /// the frame.
    void CaptureFrame(const Input& input);
    /// Frames captured so far (the number the next capture is filed under).
    int64_t FrameCount() const { return frame; }
    const InputScript& Script() const { return script; }
    /// Writes the script; false with the reason when the file cannot be written.
    bool Save(const std::string& filePath, std::string& error) const { return script.Save(filePath, error); }

private:
    InputScript script;
    int64_t frame = 0;
};

}  // namespace Engine
