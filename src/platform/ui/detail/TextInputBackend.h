#pragma once

#include <string>

#include "platform/ui/UiRect.h"

namespace Engine::detail {

/// The system's text entry for input fields: SDL's text input, which opens the on-screen keyboard on
/// touch devices. Does nothing when no SDL video is running (headless runs and tests).
class TextInputBackend {
public:
    TextInputBackend() = delete;

    /// Starts text input; `fieldPixels` (screen pixels, origin bottom-left, in a screen `screenHeight`
    /// high) tells the system where the field is so the keyboard and candidate windows avoid it. In
    /// a browser a real text input goes over the field, holding `text` (a phone opens its keyboard
    /// only for one), and its edits come back as typing.
    static void Start(const UiRect& fieldPixels, int screenHeight, const std::string& text);
    static void Stop();
    /// True once an on-screen keyboard that was shown since Start has been closed by the player.
    static bool KeyboardDismissed();
};

}  // namespace Engine::detail
