#pragma once

// The five-field time pattern of a scheduled job: minute, hour, day of month, month and weekday,
// separated by single spaces (fields after the fifth are ignored, fewer than five never match).
//
// A field that is exactly "*" matches every value; any other field is a comma-separated list of items:
//   "*/s"     every value from the field's first by s up to its last;
//   "a-b/s"   a, a+s, ... up to b ("/s" absent: s is 1; a greater than b: nothing);
//   anything else: one number.
// Numbers read as text-to-integer conversions read them: leading blanks and a sign, digits up to the
// first other character, no number giving 0 (so "05" is 5, a "*" inside a list is 0 and "-5" is the
// range 0-5); numbers past the integer range saturate. A step that is not positive matches nothing.
// Matching is arithmetic (no value list is built), so any range or step costs the same.

#include <string_view>

namespace scheduler {

// A minute of local time; weekday is the day's position in the locale's week, 0 for its first day.
struct ScheduleTime
{
    int minute = 0;
    int hour = 0;
    int day = 0;
    int month = 0;
    int weekday = 0;
};

bool TimePatternMatches(std::string_view pattern, const ScheduleTime &time);

// The position of a day in a week that begins on firstDay: 0 for that day itself. Days are numbered 1
// (Monday) to 7 (Sunday), as the locale answers its first day of the week.
constexpr int WeekdayPosition(int dayOfWeek, int firstDay)
{
    return ((dayOfWeek - firstDay) % 7 + 7) % 7;
}

} // namespace scheduler
