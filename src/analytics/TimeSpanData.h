#pragma once

#include <cstdint>

#include "platform/reflect/Reflect.h"

namespace OrvekGames::Analytics {

/// The saved form of the user's first day under "UserCreated2": {"year":2024,"month":3,"day":5}.
struct TimeSpanData {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;

    static void DescribeFields(Engine::TypeBuilder<TimeSpanData>& t) {
        t.Field("year", &TimeSpanData::year).Field("month", &TimeSpanData::month).Field("day", &TimeSpanData::day);
    }
};

}  // namespace OrvekGames::Analytics
