// What the page tells the device layer (WebAssembly builds only; empty on the desktop).
#ifdef __EMSCRIPTEN__

#include "platform/device/detail/BrowserDevice.h"

#include <emscripten.h>

namespace Engine::detail {

PixelRect BrowserSafeArea(int pixelWidth, int pixelHeight) {
    // The page keeps the insets (CSS env(safe-area-inset-*)) in Module.jellySafeArea, in CSS pixels.
    const double ratio = EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; });
    const double top = EM_ASM_DOUBLE({ return Module.jellySafeArea ? Module.jellySafeArea().top : 0; });
    const double right = EM_ASM_DOUBLE({ return Module.jellySafeArea ? Module.jellySafeArea().right : 0; });
    const double bottom = EM_ASM_DOUBLE({ return Module.jellySafeArea ? Module.jellySafeArea().bottom : 0; });
    const double left = EM_ASM_DOUBLE({ return Module.jellySafeArea ? Module.jellySafeArea().left : 0; });
    const float x = static_cast<float>(left * ratio);
    const float y = static_cast<float>(bottom * ratio);  // our origin is the bottom-left corner
    const float width = static_cast<float>(pixelWidth) - x - static_cast<float>(right * ratio);
    const float height = static_cast<float>(pixelHeight) - y - static_cast<float>(top * ratio);
    if (width <= 0.0f || height <= 0.0f) {
        return PixelRect{0.0f, 0.0f, static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)};
    }
    return PixelRect{x, y, width, height};
}

void PersistSavesToBrowser() {
    EM_ASM({
        if (Module.jellyPersist) Module.jellyPersist();
    });
}

}  // namespace Engine::detail

#endif
