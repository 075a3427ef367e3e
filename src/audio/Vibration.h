#pragma once

#include <cstdint>

namespace Engine {
class Device;
}

namespace OrvekGames::Audio {

/// The phone's vibrator. Devices without one record the request and stay still.
class Vibration {
public:
    Vibration() = delete;

    /// Vibrates for `milliseconds`; lengths of 0 or less do nothing, lengths past the device's
    /// range are held to it.
    static void Vibrate(Engine::Device& device, int64_t milliseconds);
};

}  // namespace OrvekGames::Audio
