/*
 * Each lap is the difference between two process CPU readings taken after glFinish, so Start must
 * come before the first Lap.
 */
#include "platform/render/detail/PassClock.h"

#include <epoxy/gl.h>

#include "platform/device/Clock.h"

namespace Engine::detail {

void PassClock::Start() {
    if (!on_) return;
    glFinish();
    last_ = ProcessCpuSeconds();
}

void PassClock::Lap(double& into) {
    if (!on_) return;
    glFinish();
    const double now = ProcessCpuSeconds();
    into += (now - last_) * 1000.0;
    last_ = now;
}

}  // namespace Engine::detail
