#pragma once

#include <memory>
#include <string>

namespace Engine {

class Device;

/// Drives Device::Vibrate requests into SDL haptics: the first haptic device with rumble, else the first
/// game controller that rumbles. Without either the device keeps recording requests and nothing moves.
/// Bind it in windowed runs only; headless runs and tests record without shaking anything.
class Haptics {
public:
    /// Looks for a rumble device and, when one is found, becomes the device's vibration backend until
    /// destroyed. Never fails: check HasRumble.
    explicit Haptics(Device& device);
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    /// A haptic device or rumbling controller was found and is bound.
    bool HasRumble() const;
    /// Its name as SDL reports it; empty without one.
    const std::string& RumbleName() const { return name; }

private:
    struct Impl;
    void Rumble(int milliseconds);

    Device& device;
    std::unique_ptr<Impl> impl;
    std::string name;
};

}  // namespace Engine
