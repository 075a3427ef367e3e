/*
 * Reads the steady, CPU and system clocks, and converts between Unix seconds and UTC calendar
 * fields with integer arithmetic. Both conversions split time into whole days and a rest within
 * the day, and the two day-number helpers invert each other. The only shared state is the start
 * time, set once and then only read.
 */
#include "platform/device/Clock.h"

#include <time.h>

#include <chrono>

namespace Engine {

namespace {

using SteadyClock = std::chrono::steady_clock;

SteadyClock::time_point StartTime() {
    // Function-local, so it is set on first use even if another file's static initialiser asks for
    // the time before kProcessStart is built.
    static const SteadyClock::time_point start = SteadyClock::now();
    return start;
}

// Touch the start time during static initialisation so it marks the process start, not the first call.
const SteadyClock::time_point kProcessStart = StartTime();

constexpr int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date, and back (the era-based civil calendar algorithm:
// exact for every date, no time-zone or libc involvement).
int64_t DaysFromCivil(int64_t year, int month, int day) {
    // January and February count as months 10 and 11 of the previous year, which puts the leap day
    // last, so no month's offset depends on it. 1970-01-01 becomes year 1969, day 306, and yields
    // 0.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // Leap days are taken out before dividing by 365; the last term keeps day 146096, the leap day
    // ending an era, in year 399 rather than 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

double RealTimeSinceStartup() {
    (void)kProcessStart;
    return std::chrono::duration<double>(SteadyClock::now() - StartTime()).count();
}

double ProcessCpuSeconds() {
#if defined(CLOCK_PROCESS_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
    timespec now{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) == 0) {
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
#endif
    return RealTimeSinceStartup();
}

UtcDateTime UtcFromUnixSeconds(int64_t seconds) {
    int64_t days = seconds / kSecondsPerDay;
    int64_t rest = seconds % kSecondsPerDay;
    // Division truncates toward zero, so a negative rest borrows a day: -1 gives day -1 and rest
    // 86399, which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    UtcDateTime time;
    CivilFromDays(days, time.year, time.month, time.day);
    time.hour = static_cast<int>(rest / 3600);
    time.minute = static_cast<int>(rest / 60 % 60);
    time.second = static_cast<int>(rest % 60);
    return time;
}

int64_t UnixSecondsFromUtc(const UtcDateTime& time) {
    return DaysFromCivil(time.year, time.month, time.day) * kSecondsPerDay + time.hour * 3600 +
           time.minute * 60 + time.second;
}

UtcDateTime UtcNow() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return UtcFromUnixSeconds(std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count());
}

}  // namespace Engine
