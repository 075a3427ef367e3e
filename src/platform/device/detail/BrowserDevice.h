#pragma once

#ifdef __EMSCRIPTEN__

#include "platform/device/Device.h"

namespace Engine::detail {

/// The part of a `pixelWidth` x `pixelHeight` canvas that notches and system bars leave free, from the
/// page's CSS safe-area insets at the device pixel ratio (WebAssembly builds only).
PixelRect BrowserSafeArea(int pixelWidth, int pixelHeight);

/// Copies the save folder to the browser's IndexedDB (asynchronously; a copy asked for while one runs
/// follows it). The page's own file system lives in memory, so a save is kept only once copied.
void PersistSavesToBrowser();

}  // namespace Engine::detail

#endif
