/*
 * Passes text entry on to SDL and detects when the on-screen keyboard goes away. Start and Stop
 * clear a shared flag that KeyboardDismissed sets on seeing the keyboard, so it must be polled
 * while the keyboard is up.
 */
#include "platform/ui/detail/TextInputBackend.h"

#include <SDL.h>

#include <cmath>

namespace Engine::detail {

namespace {

bool keyboardSeen = false;

bool VideoRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

void TextInputBackend::Start(const UiRect& fieldPixels, int screenHeight) {
    keyboardSeen = false;
    if (!VideoRunning()) return;
    SDL_Rect area;
    area.x = static_cast<int>(std::lround(fieldPixels.x));
    // SDL measures y down from the top, so the field's upper edge is flipped: a screen height of
    // 1000 and YMax of 300 give 700.
    area.y = static_cast<int>(std::lround(static_cast<float>(screenHeight) - fieldPixels.YMax()));
    area.w = static_cast<int>(std::lround(fieldPixels.width));
    area.h = static_cast<int>(std::lround(fieldPixels.height));
    SDL_SetTextInputRect(&area);
    SDL_StartTextInput();
}

void TextInputBackend::Stop() {
    keyboardSeen = false;
    if (!VideoRunning()) return;
    // Desktop SDL keeps text input on from the start; leave it on there so other keys behave as before.
    if (SDL_HasScreenKeyboardSupport()) SDL_StopTextInput();
}

bool TextInputBackend::KeyboardDismissed() {
    if (!VideoRunning() || !SDL_HasScreenKeyboardSupport()) return false;
    SDL_Window* window = SDL_GetKeyboardFocus();
    if (!window) return false;
    const bool shown = SDL_IsScreenKeyboardShown(window) == SDL_TRUE;
    if (shown) keyboardSeen = true;
    // Until the keyboard has been seen, not shown may just mean still opening.
    return keyboardSeen && !shown;
}

}  // namespace Engine::detail
