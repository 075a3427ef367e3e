#pragma once

// Placeholder until the audio module lands.

namespace Engine {

/// The audio device (or the null device headless).
class AudioSystem {
public:
    void Pause() {}
    void Resume() {}
};

}  // namespace Engine
