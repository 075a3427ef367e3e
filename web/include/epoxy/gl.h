#pragma once
// The browser build's stand-in for libepoxy: WebGL 2 is GL ES 3.0, whose functions emscripten
// links directly, so the engine's GL code compiles unchanged against the ES 3.0 headers.
//
// The order matters: gl3.h defines GLenum and the other base types that gl2ext.h uses without
// including anything itself. Include sorting is off here so a format pass cannot swap them.
// clang-format off
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
// clang-format on

static inline int epoxy_gl_version(void) { return 30; }
static inline int epoxy_is_desktop_gl(void) { return 0; }
