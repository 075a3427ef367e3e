/*
 * Logs a failed assertion's place, reason and condition as an error, then aborts the process.
 */
#include "platform/device/Assert.h"

#include <cstdlib>

#include "platform/device/Log.h"

namespace Engine::detail {

void AssertFailed(const char* condition, const char* why, const char* file, int line) {
    Log::Errorf("%s:%d: %s (%s does not hold)", file, line, why, condition);
    std::abort();
}

}  // namespace Engine::detail
