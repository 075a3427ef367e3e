#pragma once

#include "platform/ui/UiRect.h"

namespace Engine::detail {

/// The system's text entry for input fields: SDL's text input, which opens the on-screen keyboard on
/// touch devices. Does nothing when no SDL video is running (headless runs and tests).
class TextInputBackend {
public:
    TextInputBackend() = delete;

    /// Starts text input; `fieldPixels` (screen pixels, origin bottom-left, in a screen `screenHeight`
    /// high) tells the system where the field is so the keyboard and candidate windows avoid it.
    static void Start(const UiRect& fieldPixels, int screenHeight);
    static void Stop();
    /// True once an on-screen keyboard that was shown since Start has been closed by the player.
    static bool KeyboardDismissed();
};

}  // namespace Engine::detail
