#pragma once

// Placeholder until the input module lands.

namespace Engine {

/// The primary pointer and text input of the current frame.
class Input {
public:
    /// Phase 1 of the frame: this frame's pointer and keyboard events become current.
    void BeginFrame() {}
};

}  // namespace Engine
