/*
 * Checks the conversion between Unix seconds and UTC calendar fields in both directions against a
 * table of fixed dates, then the two live clocks. The live UTC time is turned back into seconds
 * with the same conversion, so an error there can also fail the system clock test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/device/Clock.h"
#include "support/CaseNames.h"

namespace Engine {
namespace {

struct CalendarCase {
    int64_t seconds;
    UtcDateTime time;
};

class UtcCalendar : public ::testing::TestWithParam<CalendarCase> {};

TEST_P(UtcCalendar, ConvertsBothWays) {
    const CalendarCase c = GetParam();
    EXPECT_EQ(UtcFromUnixSeconds(c.seconds), c.time);
    EXPECT_EQ(UnixSecondsFromUtc(c.time), c.seconds);
}

// The case of -1 needs rounding downwards: one second before the epoch belongs to the previous
// day, while plain integer division would give day zero and a negative time.
INSTANTIATE_TEST_SUITE_P(Dates, UtcCalendar,
                         ::testing::Values(CalendarCase{0, {1970, 1, 1, 0, 0, 0}},
                                           CalendarCase{951782400, {2000, 2, 29, 0, 0, 0}},  // leap century
                                           CalendarCase{1709251199, {2024, 2, 29, 23, 59, 59}},
                                           CalendarCase{1735689599, {2024, 12, 31, 23, 59, 59}},
                                           CalendarCase{2147483648, {2038, 1, 19, 3, 14, 8}},  // past int32
                                           CalendarCase{4107542400, {2100, 3, 1, 0, 0, 0}},    // 2100 not leap
                                           CalendarCase{-1, {1969, 12, 31, 23, 59, 59}}),
                         [](const auto& info) {
                             // Gives names such as 20000229T000000, without the dashes and colons
                             // that test names may not contain.
                             const UtcDateTime& t = info.param.time;
                             char name[32];
                             std::snprintf(name, sizeof name, "%04d%02d%02dT%02d%02d%02d", t.year, t.month, t.day, t.hour,
                                           t.minute, t.second);
                             return std::string(name);
                         });

TEST(Clock, UtcNowMatchesTheSystemClock) {
    const std::time_t before = std::time(nullptr);
    // Read between two calls of time, so the result must lie in their range even if a second ticks
    // over meanwhile.
    const UtcDateTime now = UtcNow();
    const std::time_t after = std::time(nullptr);
    const int64_t seconds = UnixSecondsFromUtc(now);
    EXPECT_GE(seconds, static_cast<int64_t>(before));
    EXPECT_LE(seconds, static_cast<int64_t>(after));
}

TEST(Clock, RealTimeSinceStartupNeverGoesBack) {
    const double first = RealTimeSinceStartup();
    EXPECT_GE(first, 0.0);
    double previous = first;
    for (int i = 0; i < 1000; ++i) {
        const double next = RealTimeSinceStartup();
        // Equal readings are allowed, because two calls may fall within one tick of the clock.
        ASSERT_GE(next, previous);
        previous = next;
    }
}

}  // namespace
}  // namespace Engine
