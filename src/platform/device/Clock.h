#pragma once

#include <cstdint>

namespace Engine {

/// A calendar reading in UTC: month 1..12, day 1..31, hour 0..23, minute and second 0..59.
struct UtcDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const UtcDateTime&) const = default;
};

/// Unscaled seconds since the process started, from a steady clock: it never goes back, keeps running
/// while the game is paused or in the background, and two calls in a row may return the same value.
double RealTimeSinceStartup();

/// Seconds of CPU the whole process has spent, every thread summed (a software GPU's rasterizer
/// threads included): what a frame costs the device's cores, whoever else shares them. Where the
/// platform has no such clock (the browser) it reads RealTimeSinceStartup.
double ProcessCpuSeconds();

/// The system clock as a UTC calendar reading. Game code reads "now" through Device::UtcNow, which tests
/// can fix; this function always reads the real clock.
UtcDateTime UtcNow();

/// The UTC calendar reading of a count of seconds since 1970-01-01 00:00:00 (negative counts work too).
UtcDateTime UtcFromUnixSeconds(int64_t seconds);

/// The inverse of UtcFromUnixSeconds for a valid reading.
int64_t UnixSecondsFromUtc(const UtcDateTime& time);

}  // namespace Engine
