#include "platform/ui/detail/TextInputBackend.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cmath>

namespace Engine::detail {

namespace {

bool keyboardSeen = false;

bool VideoRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

void TextInputBackend::Start(const UiRect& fieldPixels, int screenHeight, [[maybe_unused]] const std::string& text) {
    keyboardSeen = false;
    if (!VideoRunning()) return;
    SDL_Rect area;
    area.x = static_cast<int>(std::lround(fieldPixels.x));
    area.y = static_cast<int>(std::lround(static_cast<float>(screenHeight) - fieldPixels.YMax()));
    area.w = static_cast<int>(std::lround(fieldPixels.width));
    area.h = static_cast<int>(std::lround(fieldPixels.height));
#ifdef __EMSCRIPTEN__
    // The page's input (web/jellyarms-pre.js) ends the edit itself on Enter or when it is left.
    EM_ASM({ if (Module.jellyStartTyping) Module.jellyStartTyping($0, $1, $2, $3, UTF8ToString($4)); }, area.x, area.y,
           area.w, area.h, text.c_str());
#else
    SDL_SetTextInputRect(&area);
    SDL_StartTextInput();
#endif
}

void TextInputBackend::Stop() {
    keyboardSeen = false;
    if (!VideoRunning()) return;
#ifdef __EMSCRIPTEN__
    EM_ASM({ if (Module.jellyStopTyping) Module.jellyStopTyping(); });
#else
    // Desktop SDL keeps text input on from the start; leave it on there so other keys behave as before.
    if (SDL_HasScreenKeyboardSupport()) SDL_StopTextInput();
#endif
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
