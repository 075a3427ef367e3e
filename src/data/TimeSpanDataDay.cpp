/*
 * Copies a UTC reading into a record that can be saved field by field, and back, without
 * converting time zones or checking ranges.
 */
#include "data/TimeSpanDataDay.h"

namespace OrvekGames::Data {

TimeSpanDataDay TimeSpanDataDay::From(const Engine::UtcDateTime& time) {
    TimeSpanDataDay data;
    data.year = time.year;
    data.month = time.month;
    data.day = time.day;
    data.hour = time.hour;
    data.minute = time.minute;
    data.second = time.second;
    return data;
}

Engine::UtcDateTime TimeSpanDataDay::ToDateTime() const {
    // Values go in by position, so this order must follow UtcDateTime's members; two swapped
    // integers would still compile.
    return Engine::UtcDateTime{year, month, day, hour, minute, second};
}

void TimeSpanDataDay::DescribeFields(Engine::TypeBuilder<TimeSpanDataDay>& t) {
    t.Field("year", &TimeSpanDataDay::year)
        .Field("month", &TimeSpanDataDay::month)
        .Field("day", &TimeSpanDataDay::day)
        .Field("hour", &TimeSpanDataDay::hour)
        .Field("minute", &TimeSpanDataDay::minute)
        .Field("second", &TimeSpanDataDay::second);
}

}  // namespace OrvekGames::Data
