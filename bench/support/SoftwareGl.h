#pragma once

// Drawing benchmarks run on Mesa's software renderer pinned to one core, so that their figures
// mean the same on every machine that runs them.

#include <sched.h>

#include <cstdio>
#include <cstdlib>

namespace BenchSupport {

/// Selects software GL with one worker, the offscreen video driver and the dummy sound driver (unless
/// set), and pins the process to the first core it may use; `benchName` labels the line saying which.
inline void PinToOneCoreWithSoftwareGl(const char* benchName) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("LP_NUM_THREADS", "1", 0);  // llvmpipe's own workers would only share the one core
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Without a sound device the game falls back to SDL's dummy driver, and leaving the system's
    // driver joins its device-watching thread, which sleeps a tenth of a second at a time: start-up
    // would then take 0-100 ms more by chance. The benchmarks start on the dummy driver (unless told).
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed)) continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        if (sched_setaffinity(0, sizeof one, &one) == 0) std::fprintf(stderr, "%s: pinned to cpu %d\n", benchName, cpu);
        return;
    }
}

}  // namespace BenchSupport
