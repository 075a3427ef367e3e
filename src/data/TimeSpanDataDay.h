#pragma once

#include <cstdint>

#include "platform/device/Clock.h"
#include "platform/reflect/Reflect.h"

namespace OrvekGames::Data {

/// A UTC calendar reading saved by the named timers under "DateTime_" + the timer's name.
class TimeSpanDataDay {
public:
    int32_t year = 1970;
    int32_t month = 1;
    int32_t day = 1;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;

    static TimeSpanDataDay From(const Engine::UtcDateTime& time);
    Engine::UtcDateTime ToDateTime() const;

    static void DescribeFields(Engine::TypeBuilder<TimeSpanDataDay>& t);
};

}  // namespace OrvekGames::Data
