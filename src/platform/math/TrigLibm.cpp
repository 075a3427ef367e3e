// Bullet, as Debian builds it, turns its bodies and measures its joints through the C library's
// sinf, cosf, sincosf, atan2f, asinf and acosf, which round some results differently in glibc and
// in the browser build's library (and, in glibc, on processors with fused multiply-add). These
// definitions give every program of the game the same ones, Trig's: a function the program defines
// takes precedence over the shared C library's for every library it loads, and the browser
// build's linker takes it instead of its C library's. The platform library is linked whole, so no
// program goes without them. <cmath> is not included: one C library marks its declarations
// noexcept and the other does not, so one of them would clash with these.
#include "platform/math/Trig.h"

extern "C" {

float sinf(float radians) { return Engine::Trig::Sin(radians); }
float cosf(float radians) { return Engine::Trig::Cos(radians); }
void sincosf(float radians, float* sine, float* cosine) { Engine::Trig::SinCos(radians, *sine, *cosine); }
float atan2f(float y, float x) { return Engine::Trig::Atan2(y, x); }
float asinf(float v) { return Engine::Trig::Asin(v); }
float acosf(float v) { return Engine::Trig::Acos(v); }

}  // extern "C"
