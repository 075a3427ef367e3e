/*
 * Passes a vibration length to the device within the range it accepts.
 */
#include "audio/Vibration.h"

#include <limits>

#include "platform/device/Device.h"

namespace OrvekGames::Audio {

void Vibration::Vibrate(Engine::Device& device, int64_t milliseconds) {
    if (milliseconds <= 0) return;
    constexpr int64_t kLongest = std::numeric_limits<int>::max();
    // Limited before the cast: with a 32-bit int, 3000000000 becomes 2147483647 instead of
    // wrapping.
    device.Vibrate(static_cast<int>(milliseconds < kLongest ? milliseconds : kLongest));
}

}  // namespace OrvekGames::Audio
